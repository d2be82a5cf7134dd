// The Trombone's block loop and master chain: taking the settings, smoothing them per chunk,
// the clocks and modulations, and per frame the auto-wah, the two-point drive, the flanger, the
// stereo movement, the delay, the reverb, the volume and the soft clipper; then the meter and
// the values the editor polls.
#include <algorithm>
#include <cmath>

#include "framework/effects/LineMath.h"
#include "plugins/slidora/Trombone.h"
#include "plugins/slidora/TromboneMath.h"

namespace slidora {

namespace {

// Recirculating states that would otherwise decay into subnormal numbers once the voices are
// silent end at exactly 0 below this.
constexpr double kFlush = 1e-15;

}  // namespace

void Trombone::configure(const TromboneSettings& s) noexcept {
  // Changing between chords and Solo lets every sounding voice fade out.
  if (!first && s.solo != settings.solo) releaseAll();
  settings = s;
  const double values[9] = {s.brightness, s.wah,      s.tuba,      s.drive, s.volume,
                            s.flanger,    s.delayMix, s.reverbMix, s.trip};
  std::copy(std::begin(values), std::end(values), targets);
  if (first) {
    std::copy(std::begin(targets), std::end(targets), smoothed);
    first = 0;
  }
}

void Trombone::process(float* left, float* right, int frames) noexcept {
  if (frames <= 0) return;
  if (section == nullptr) {  // never prepared: nothing to play
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    return;
  }
  if (settings.reverbSize != lastSize) {
    lastSize = settings.reverbSize;
    reverb.setSize(lastSize);
  }
  for (int done = 0; done < frames;) {
    const int n = std::min(kChunk, frames - done);
    chunk(left + done, right + done, n);
    done += n;
  }
  publish();
}

void Trombone::chunk(float* left, float* right, int n) noexcept {
  const double dt = n / sampleRate;
  const double a = 1.0 - std::exp(-dt / 0.02);
  for (int k = 0; k < 9; ++k) smoothed[k] += (targets[k] - smoothed[k]) * a;
  const double D = smoothed[kDrive], V = smoothed[kVolume], P = smoothed[kTrip];
  const slidora::ChainAmounts amount = slidora::chainAmounts(
      smoothed[kWah], smoothed[kFlanger], smoothed[kDelayMix], smoothed[kReverbMix], P);
  const double flangerHz = slidora::flangerRateHz(settings.flangerRate);
  const double ratio = std::exp2(settings.spiral / 12.0);

  clock += dt;
  beat += dt / settings.beatSeconds;
  const double wobble = slidora::tripWobble(P, clock);
  const double vibrato = slidora::wheelVibrato(wheel, clock);
  const double movement = slidora::stereoMovement(P, clock);
  const double keepL = std::min(1.0, 1.0 - movement);
  const double keepR = std::min(1.0, 1.0 + movement);

  std::fill_n(bus[0], n, 0.0);
  std::fill_n(bus[1], n, 0.0);
  mixVoices(n, wobble, vibrato);
  mixEyes(n, wobble);

  const double g = std::tan(std::numbers::pi * slidora::wahHz(beat, follower, sampleRate) / sampleRate);
  const double wahNorm = 1.0 / (1.0 + g * (g + 0.3));
  const double follow = slidora::approachCoefficient(0.02, sampleRate);
  const double G = 1.5 * std::pow(40.0, D);
  const double fold = slidora::driveFold(D);
  const double driveMix = std::min(1.0, 8.0 * D);
  const double driveLevel = 0.42 - 0.14 * D;
  const double lowCoef = slidora::onePoleAt(std::min(0.45 * sampleRate, 7000.0), sampleRate);
  const double highCoef = slidora::kTwoPi * 15.0 / sampleRate;
  const double gainOut = V * 1.15;

  double peak = 0;
  for (int i = 0; i < n; ++i) {
    double x[2] = {bus[0][i], bus[1][i]};
    follower = fx::flushed(follower + (0.5 * (std::fabs(x[0]) + std::fabs(x[1])) - follower) * follow, kFlush);
    for (int c = 0; c < 2; ++c) {
      // Auto-wah: a state-variable filter with damping 0.3.
      const double hp = (x[c] - (g + 0.3) * wahS1[c] - wahS2[c]) * wahNorm;
      const double bp = g * hp + wahS1[c];
      const double lp = g * bp + wahS2[c];
      wahS1[c] = fx::flushed(g * hp + bp, kFlush);
      wahS2[c] = fx::flushed(g * bp + lp, kFlush);
      const double w = x[c] + amount.wah * (1.5 * (0.75 * bp + 0.45 * lp) - x[c]);
      // Drive: the shaper at the midpoint with the previous sample and at this one, which
      // halves its aliasing, then a 7 kHz low-pass and a 15 Hz high-pass.
      const double y = 0.5 * (slidora::driveShape(0.5 * (drivePrevious[c] + w) * G, fold) +
                              slidora::driveShape(w * G, fold));
      drivePrevious[c] = w;
      driveLow[c] += (y - driveLow[c]) * lowCoef;
      driveHigh[c] += (driveLow[c] - driveHigh[c]) * highCoef;
      x[c] = w + driveMix * (driveLevel * (driveLow[c] - driveHigh[c]) - w);
    }
    double L = x[0], R = x[1];
    flanger.run(L, R, amount.flanger, flangerHz);
    L *= keepL;
    R *= keepR;
    double dL, dR;
    delay.run(L, R, settings.delaySeconds, amount.delayFeedback, ratio, dL, dR);
    L += 0.85 * amount.delayReturn * dL;
    R += 0.85 * amount.delayReturn * dR;
    double rL, rR;
    reverb.run(L, R, rL, rR);
    const double yL = slidora::softClip((rL * amount.reverbSend + L) * gainOut);
    const double yR = slidora::softClip((rR * amount.reverbSend + R) * gainOut);
    left[i] = static_cast<float>(yL);
    right[i] = static_cast<float>(yR);
    peak = std::max({peak, std::fabs(yL), std::fabs(yR)});
  }
  meter = std::max(meter * std::exp(-dt / 0.15), peak);
  if (meter < 1e-6) meter = 0;
}

}  // namespace slidora
