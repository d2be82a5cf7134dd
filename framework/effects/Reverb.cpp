/*
 * Computes the wet signal by passing each side through a pre-delay and two allpasses into eight
 * recirculating lines, whose damped outputs are both tapped for the stereo output and mixed back
 * into the lines. prepare sizes the buffers and setSize derives the gains and coefficients from
 * the current rate, so a change of rate needs setSize again after prepare. Each buffer is a ring
 * read at its index just before that slot is overwritten, which makes its delay equal to its
 * length.
 */
#include "framework/effects/Reverb.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/effects/LineMath.h"

namespace {

// Every state below this is zero: decaying tails end in exact zeros, never in subnormals.
constexpr double kFlush = 1e-15;
constexpr double kAllpassGain = 0.6;
constexpr double kHadamardScale = 0.35355339;  // 1/√8

// One Schroeder allpass step on `buffer` at `index`.
inline double allpass(std::vector<float>& buffer, int32_t& index, double x) noexcept {
  const double d = buffer[index];
  const double v = x - kAllpassGain * d;
  buffer[index] = fx::storableFlushed(v, kFlush);
  if (++index == static_cast<int32_t>(buffer.size())) index = 0;
  // A single input of 1 comes out as 0.6 at once and as 0.64 one buffer length later, then keeps
  // decaying by a factor of −0.6 per pass.
  return d + kAllpassGain * v;
}

inline void writeLine(std::vector<float>& line, int32_t& index, double v) noexcept {
  line[index] = fx::storableFlushed(v, kFlush);
  if (++index == static_cast<int32_t>(line.size())) index = 0;
}

}  // namespace

int reverbLength(int length48, double sampleRate) noexcept {
  // At 44.1 kHz the 1433-sample line becomes 1316 (1316.57 truncated).
  return std::max(8, static_cast<int>(length48 * sampleRate / 48000.0));
}

int reverbPreDelayLength(double sampleRate) noexcept {
  return std::max(8, static_cast<int>(0.014 * sampleRate));
}

// Exponential in size, so equal steps multiply the time equally: size 0.5 gives about 1.7 s.
double reverbDecaySeconds(double size) noexcept { return 0.4 * std::pow(2.0, 4.2 * size); }

double reverbOutputGain(double decaySeconds) noexcept {
  // About 0.85 for a 0.4 s decay and about 0.31 for 7.35 s.
  return 0.62 * std::pow(decaySeconds, -0.35);
}

void Reverb::prepare(double rate) {
  sampleRate = fx::usableSampleRate(rate);
  for (std::size_t k = 0; k < lines.size(); ++k)
    lines[k].assign(reverbLength(kReverbLines48[k], sampleRate), 0.0f);
  for (std::size_t k = 0; k < allpasses.size(); ++k)
    allpasses[k].assign(reverbLength(kReverbAllpasses48[k], sampleRate), 0.0f);
  for (auto& pre : preDelay) pre.assign(reverbPreDelayLength(sampleRate), 0.0f);
  // Also returns the indices to 0; after a change to shorter buffers an old index could lie past
  // the end.
  clear();
}

void Reverb::clear() noexcept {
  for (auto& line : lines) std::fill(line.begin(), line.end(), 0.0f);
  for (auto& buffer : allpasses) std::fill(buffer.begin(), buffer.end(), 0.0f);
  for (auto& pre : preDelay) std::fill(pre.begin(), pre.end(), 0.0f);
  lowState.fill(0.0);
  highState.fill(0.0);
  lineIndex.fill(0);
  allpassIndex.fill(0);
  preIndex = 0;
}

double Reverb::setSize(double size) noexcept {
  // NaN is tested first because std::clamp would pass it through into every gain.
  size = std::isnan(size) ? 0.0 : std::clamp(size, 0.0, 1.0);
  const double t60 = reverbDecaySeconds(size);
  for (std::size_t k = 0; k < lineGain.size(); ++k) {
    // The length the line has (or will have) at this rate, so a size set before prepare decays.
    const double length = reverbLength(kReverbLines48[k], sampleRate);
    // A signal passes a line sampleRate × t60 / length times in t60 seconds, so each pass takes
    // its share of the 60 dB. For 2399 samples at 48 kHz and t60 = 1 s the gain is about 0.71, or
    // 3 dB per pass.
    lineGain[k] = std::pow(10.0, -3.0 * length / (sampleRate * t60));
  }
  damping = 1.0 - std::exp(-2.0 * std::numbers::pi * 5200.0 / sampleRate);
  highPass = 1.0 - std::exp(-2.0 * std::numbers::pi * 160.0 / sampleRate);
  gain = reverbOutputGain(t60);
  return gain;
}

void Reverb::run(double inL, double inR, double& outL, double& outR) noexcept {
  if (preDelay[0].empty()) {
    outL = outR = 0.0;
    return;
  }
  // Pre-delay: read the oldest sample before storing the new one.
  double xL = preDelay[0][preIndex];
  double xR = preDelay[1][preIndex];
  preDelay[0][preIndex] = fx::storableFlushed(inL, kFlush);
  preDelay[1][preIndex] = fx::storableFlushed(inR, kFlush);
  if (++preIndex == static_cast<int32_t>(preDelay[0].size())) preIndex = 0;

  xL = allpass(allpasses[0], allpassIndex[0], xL);
  xL = allpass(allpasses[1], allpassIndex[1], xL);
  xR = allpass(allpasses[2], allpassIndex[2], xR);
  xR = allpass(allpasses[3], allpassIndex[3], xR);
  // Each side enters four lines, so a factor of 0.5 keeps the energy fed in equal to the side's
  // own (4 × 0.25 = 1).
  const double eL = 0.5 * xL;
  const double eR = 0.5 * xR;

  double y[8];
  // All eight lines are read before any is written, because every line's new input depends on all
  // eight outputs.
  for (int k = 0; k < 8; ++k) {
    const double r = lines[k][lineIndex[k]];
    lowState[k] = fx::flushed(lowState[k] + (r - lowState[k]) * damping, kFlush);
    y[k] = lowState[k] * lineGain[k];
  }

  // The output is tapped before the mixing, with alternating signs and a different weighting of
  // the lines per side, so left and right differ.
  const double left = y[0] - y[2] + y[4] - y[6] + 0.5 * (y[1] - y[5]);
  const double right = y[1] - y[3] + y[5] - y[7] + 0.5 * (y[2] - y[6]);

  // Sums and differences of neighbours, shared by the eight rows below. With the scale 1/√8 the
  // matrix is orthogonal and keeps the energy, so the decay comes from lineGain and the damping
  // alone; changing one sign in a row would break that.
  const double s = y[0] + y[1], t = y[2] + y[3], u = y[4] + y[5], w = y[6] + y[7];
  const double s_ = y[0] - y[1], t_ = y[2] - y[3], u_ = y[4] - y[5], w_ = y[6] - y[7];
  constexpr double c = kHadamardScale;
  writeLine(lines[0], lineIndex[0], (s + t + u + w) * c + eL);
  writeLine(lines[1], lineIndex[1], (s_ + t_ + u_ + w_) * c + eR);
  writeLine(lines[2], lineIndex[2], (s - t + u - w) * c + eL);
  writeLine(lines[3], lineIndex[3], (s_ - t_ + u_ - w_) * c + eR);
  writeLine(lines[4], lineIndex[4], (s + t - u - w) * c + eL);
  writeLine(lines[5], lineIndex[5], (s_ + t_ - u_ - w_) * c + eR);
  writeLine(lines[6], lineIndex[6], (s - t - u + w) * c + eL);
  writeLine(lines[7], lineIndex[7], (s_ - t_ - u_ + w_) * c + eR);

  // highState follows the content below about 160 Hz, and subtracting it leaves the high-passed
  // output. This stays outside the loop and does not affect the decay.
  highState[0] = fx::flushed(highState[0] + (left - highState[0]) * highPass, kFlush);
  highState[1] = fx::flushed(highState[1] + (right - highState[1]) * highPass, kFlush);
  outL = (left - highState[0]) * gain;
  outR = (right - highState[1]) * gain;
}
