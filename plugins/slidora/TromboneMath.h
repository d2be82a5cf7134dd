// The arithmetic of the Trombone engine as plain functions: the shared random generator, the
// recordings' interpolation, the voices' per-chunk rates and coefficients, and the master
// chain's amounts, modulations, wah tuning, drive shaper and soft clipper.
//
// No state, no allocation; any thread. The engine calls these once per chunk of at most 16
// frames (rates, coefficients, modulations) or once per frame (interpolation, shaper, clipper);
// the tests hold them against their formulas directly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace slidora {

inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One draw of the engine's linear congruential generator: advances `seed` and gives a value in
// [0, 1).
inline double nextRandom(uint32_t& seed) noexcept {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<double>(seed) * 0x1p-32;
}

// Catmull-Rom interpolation through s[-1], s[0], s[1], s[2] at fraction t of the way from s[0]
// to s[1].
inline double catmullRom(double sm1, double s0, double s1, double s2, double t) noexcept {
  return s0 + 0.5 * t *
                  ((s1 - sm1) + t * ((2.0 * sm1 - 5.0 * s0 + 4.0 * s1 - s2) +
                                     t * (3.0 * (s0 - s1) + s2 - sm1)));
}

// A recording read at `position` (≥ 0, with two samples after it), full scale 1. The sample
// before the first is taken as 0.
inline double cubicAt(const int16_t* s, double position) noexcept {
  const auto i = static_cast<int32_t>(position);
  const double t = position - static_cast<double>(i);
  const double before = i > 0 ? static_cast<double>(s[i - 1]) : 0.0;
  return catmullRom(before, s[i], s[i + 1], s[i + 2], t) * (1.0 / 32768.0);
}

// Read increment of a voice whose sounding pitch (pitch, bend, wobble, vibrato and drift summed)
// is `pitch` on a recording of pitch `root`, in recording samples per output sample; at most 16.
inline double voiceReadRate(double pitch, double root, double sampleRate) noexcept {
  return std::min(16.0, std::exp2((pitch - root) / 12.0) * 48000.0 / sampleRate);
}

// Glide time constant in seconds: 12 ms for the slide voice, else 1 ms to 221 ms by "Vara".
inline double glideSeconds(double glide, bool slideVoice) noexcept {
  return slideVoice ? 0.012 : 0.22 * glide * glide + 0.001;
}

// Cut-off of a voice's brightness filters in Hz: louder notes and more "Brilho" open it.
inline double brightnessCutoff(double velocity, double brightness, double sampleRate) noexcept {
  return std::min((0.45 + 0.55 * velocity) * 500.0 * std::pow(36.0, brightness), 0.45 * sampleRate);
}

// Coefficient of a one-pole filter at `hz`.
inline double onePoleAt(double hz, double sampleRate) noexcept {
  return 1.0 - std::exp(-kTwoPi * hz / sampleRate);
}

// Per-sample coefficient of an exponential approach with time constant `seconds`.
inline double approachCoefficient(double seconds, double sampleRate) noexcept {
  return 1.0 - std::exp(-1.0 / (seconds * sampleRate));
}

// How far "Viagem" (trip) pushes each stage, from the smoothed wah W, flanger F, delay mix M,
// reverb mix R and trip P.
struct ChainAmounts {
  double wah;
  double flanger;
  double delayReturn;
  double delayFeedback;
  double reverbSend;
};

inline ChainAmounts chainAmounts(double W, double F, double M, double R, double P) noexcept {
  return {std::min(1.0, W + 0.3 * P), std::min(1.0, F + 0.5 * P), std::min(1.0, M + 0.35 * P),
          std::min(0.88, 0.25 + 0.5 * M + 0.2 * P), 2.6 * std::pow(std::min(1.0, R + 0.3 * P), 1.4)};
}

// Flanger sweep rate in Hz from "Velocidade do flanger" 0..1: 0.05 to 6 Hz.
inline double flangerRateHz(double speed) noexcept { return 0.05 * std::pow(120.0, speed); }

// The trip's slow two-sine pitch wobble in semitones (voices and eye sounds).
inline double tripWobble(double trip, double clock) noexcept {
  return trip * trip *
         (0.8 * std::sin(kTwoPi * 0.31 * clock) + 0.5 * std::sin(kTwoPi * 1.7 * clock));
}

// The modulation wheel's vibrato in semitones (voices only).
inline double wheelVibrato(double wheel, double clock) noexcept {
  return 0.6 * wheel * std::sin(kTwoPi * 5.6 * clock);
}

// The trip's stereo movement: the left channel is scaled by min(1, 1 - d), the right by
// min(1, 1 + d).
inline double stereoMovement(double trip, double clock) noexcept {
  return 0.7 * trip * std::sin(kTwoPi * 0.23 * clock);
}

// The wah's centre frequency: from 230 Hz up about 2.6 octaves and back once per beat, lifted by
// up to 1.3 octaves more by the playing level, at most a fifth of the rate.
inline double wahHz(double beat, double follower, double sampleRate) noexcept {
  const double octaves = (0.5 - 0.5 * std::cos(kTwoPi * beat)) * 2.6 + std::min(1.0, 4.0 * follower) * 1.3;
  return std::min(230.0 * std::exp2(octaves), 0.2 * sampleRate);
}

// How far the drive folds toward a sine: 0 up to 55 % drive, 0.55 at full drive.
inline double driveFold(double drive) noexcept { return std::max(0.0, drive - 0.55) * 0.55 / 0.45; }

// The drive's shaper: an offset tanh, blended toward sin(1.7 u) by `fold`.
inline double driveShape(double u, double fold) noexcept {
  const double a = std::tanh(u + 0.25) - 0.2449;
  return fold == 0.0 ? a : a + fold * (std::sin(1.7 * u) - a);
}

// The output's soft clipper: linear up to 0.7, then bending toward 0.98.
inline double softClip(double y) noexcept {
  const double m = std::fabs(y);
  if (!(m > 0.7)) return y;
  return std::copysign(0.7 + 0.28 * std::tanh((m - 0.7) / 0.28), y);
}

}  // namespace slidora
