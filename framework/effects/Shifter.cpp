/*
 * Each input sample goes into a circular line that two taps read at drifting delays, and run()
 * adds the faded taps into one output sample.
 */
#include "framework/effects/Shifter.h"

#include <cmath>
#include <numbers>

#include "framework/effects/LineMath.h"

void Shifter::prepare(double sampleRate) {
  window = shifterWindow(fx::usableSampleRate(sampleRate));
  line.assign(static_cast<std::size_t>(window + 8.0), 0.0f);
  writePos = 0;
  phase = 0.0;
}

double Shifter::run(double x, double ratio) noexcept {
  const std::size_t size = line.size();
  if (size < 2) return 0.0;
  if (writePos >= size) writePos = 0;
  line[writePos] = fx::storable(x);
  // At ratio 2 the phase falls by 1/window per sample, so each tap's delay shrinks by one sample.
  phase = fx::wrapUnit(phase + (1.0 - ratio) / window);
  const double p1 = phase;
  const double p0 = fx::wrapUnit(phase + 0.5);
  const double tap0 = fx::readBehind(line.data(), size, writePos, 1.0 + window * p0);
  const double tap1 = fx::readBehind(line.data(), size, writePos, 1.0 + window * p1);
  const double s0 = std::sin(std::numbers::pi * p0);
  const double s1 = std::sin(std::numbers::pi * p1);
  // sin² weights half a phase apart sum to 1.
  const double out = s0 * s0 * tap0 + s1 * s1 * tap1;
  if (++writePos == size) writePos = 0;
  return out;
}
