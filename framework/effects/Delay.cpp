/*
 * Runs two delay lines that feed each other: every sample, each line is read at a smoothed
 * distance, optionally pitch-shifted and band-limited, and written into the other line. prepare
 * has to come first, since it sizes the lines and resets the state that run carries from sample to
 * sample. Both lines share one write position, and all reads are done before either write.
 */
#include "framework/effects/Delay.h"

#include <cmath>
#include <numbers>

#include "framework/effects/LineMath.h"

double delayTargetSamples(double seconds, double sampleRate) noexcept {
  const double d = seconds * sampleRate;
  // fmax returns its other argument for a NaN, so it must be applied before fmin. At 48 kHz, 0.01
  // s is raised to 2880 samples and 10 s is held at 192000.
  return std::fmin(std::fmax(d, 0.06 * sampleRate), 4.0 * sampleRate);
}

void Delay::prepare(double rate) {
  sampleRate = fx::usableSampleRate(rate);
  // The 8 spare samples keep the longest delay below the line length, as readBehind requires:
  // 192000 against 192008 at 48 kHz.
  const auto size = static_cast<std::size_t>(4.0 * sampleRate + 8.0);
  lineA.assign(size, 0.0f);
  lineB.assign(size, 0.0f);
  shifterA.prepare(sampleRate);
  shifterB.prepare(sampleRate);
  lowA = lowB = bassA = bassB = 0.0;
  delay = 0.0;
  writePos = 0;
}

void Delay::run(double inL, double inR, double seconds, double feedback, double ratio,
                double& outL, double& outR) noexcept {
  const std::size_t size = lineA.size();
  if (size < 2 || lineB.size() != size) {
    outL = outR = 0.0;
    return;
  }
  if (writePos < 0 || writePos >= static_cast<int32_t>(size)) writePos = 0;
  const double r = std::exp(-2.0 * std::numbers::pi * 4200.0 / sampleRate);
  const double c = 2.0 * std::numbers::pi * 110.0 / sampleRate;

  const double d = delayTargetSamples(seconds, sampleRate);
  // The first time set is taken at once; later ones are approached with a 0.12 s time constant. At
  // 48 kHz, a target 5760 samples away moves the delay by 1 sample at first.
  delay = delay == 0.0 ? d : delay + (d - delay) / (0.12 * sampleRate);
  const bool shift = delayShifts(ratio);
  const double pos = writePos;

  // The shifter delays by half its window on average; the feedback reads make up for it.
  double x = fx::readBehind(lineA.data(), size, pos, shift ? delay - 0.5 * shifterA.window : delay);
  if (shift) x = shifterA.run(x, ratio);
  lowA += (x - lowA) * (1.0 - r);
  bassA += (lowA - bassA) * c;
  const double a = lowA - bassA;

  x = fx::readBehind(lineB.data(), size, pos, shift ? delay - 0.5 * shifterB.window : delay);
  if (shift) x = shifterB.run(x, ratio);
  lowB += (x - lowB) * (1.0 - r);
  bassB += (lowB - bassB) * c;
  const double b = lowB - bassB;

  // The taps are read at the full delay without the shifter, so the first echo keeps the input's
  // pitch and the shift is heard from the second on.
  outL = fx::readBehind(lineA.data(), size, pos, delay);
  outR = fx::readBehind(lineB.data(), size, pos, delay);

  // The input enters line A only, so the first echo is on the left. The tiny constant keeps the
  // lines off subnormal numbers in silence.
  lineA[writePos] = fx::storable(std::tanh((inL + inR) * 0.5 + b * feedback + 1e-20));
  lineB[writePos] = fx::storable(std::tanh(a * feedback + 1e-20));
  if (++writePos == static_cast<int32_t>(size)) writePos = 0;
}
