#include "framework/effects/Flanger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/effects/LineMath.h"

namespace {

// Feedback below this is dropped: the loop's gain of up to 0.8 would otherwise leave the lines
// circulating the smallest subnormal floats forever once the input falls silent.
constexpr double kFlush = 1e-15;

// One channel: read the swept tap, store input plus saturated feedback, mix in place.
inline void flangeChannel(std::vector<float>& line, uint32_t writePos, double delay, double& x,
                          double amount) noexcept {
  const double w = fx::readBehind(line.data(), line.size(), writePos, delay);
  line[writePos] = fx::storableFlushed(std::tanh(0.8 * amount * w + x), kFlush);
  x = x * (1.0 - 0.35 * amount) + 0.75 * amount * w;
}

}  // namespace

double flangerDelaySamples(double phase, double sampleRate) noexcept {
  return (0.0005 + 0.0065 * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase))) * sampleRate;
}

void Flanger::prepare(double rate) {
  lineL.assign(flangerLineLength(rate), 0.0f);
  lineR.assign(flangerLineLength(rate), 0.0f);
  writePos = 0;
  phase = 0.0;
  sampleRate = rate;
}

void Flanger::clear() noexcept {
  std::fill(lineL.begin(), lineL.end(), 0.0f);
  std::fill(lineR.begin(), lineR.end(), 0.0f);
  writePos = 0;
  phase = 0.0;
}

void Flanger::run(double& L, double& R, double amount, double rateHz) noexcept {
  const std::size_t size = lineL.size();
  if (size < 2 || lineR.size() != size) return;
  if (writePos >= size) writePos = 0;
  phase = fx::wrapUnit(phase + rateHz / sampleRate);
  // The owner sets both the rate and the line length; a sweep longer than the line is held
  // inside it.
  const double maxDelay = static_cast<double>(size - 2);
  const double dL = std::fmin(std::fmax(flangerDelaySamples(phase, sampleRate), 0.0), maxDelay);
  const double dR =
      std::fmin(std::fmax(flangerDelaySamples(phase + 0.25, sampleRate), 0.0), maxDelay);
  flangeChannel(lineL, writePos, dL, L, amount);
  flangeChannel(lineR, writePos, dR, R, amount);
  if (++writePos == size) writePos = 0;
}
