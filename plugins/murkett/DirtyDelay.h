// DirtyDelay: the signal engine of the dirty delay, a delay of up to four seconds whose repeats
// are driven (tanh with first-order antiderivative anti-aliasing), level-matched so they never
// grow, and darkened by a one-pole low-pass, all inside the feedback loop, so every repeat is
// dirtier than the one before.
//
// Owned by value by the component instance record. Threads: prepare() runs in the component's
// Initialize, under its mutex, while no render runs; clear() and process() run on the render
// thread. Only prepare() allocates; clear() and process() allocate nothing, lock nothing and make
// no system call.
#pragma once

#include "plugins/murkett/DelaySettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace murkett {

class DirtyDelay {
public:
  // Highest rate prepare() accepts, so that a nonsense rate from outside cannot ask for an absurd
  // ring (four seconds at this rate are 24 MB per channel).
  static constexpr double kMaxSampleRate = 1536000;

  // Sizes the rings for 4 s at this rate (all zero) and makes the next process() start at its
  // targets. Returns false, and leaves the engine with no channels (process() then does nothing),
  // when the rate is not a finite number in (0, kMaxSampleRate] or channels is below 1.
  bool prepare(double sampleRate, int channels);

  // Forgets every echo and every follower, as a fresh prepare() would, keeping the allocation.
  void clear() noexcept;

  // in and out hold one pointer per prepared channel; out may alias in. frames <= 0 does nothing.
  void process(const float* const* in, float* const* out, int frames,
               const DelaySettings& settings) noexcept;

  // The arithmetic of one sample, plain so that tests can hold it against its formulas.

  // ln cosh v, written so that it cannot overflow for any finite v.
  static double lnCosh(double v) noexcept {
    const double a = std::fabs(v);
    return a + std::log1p(std::exp(-2.0 * a)) - 0.6931471805599453;
  }

  // tanh of the driven signal averaged between the previous and the present driven sample,
  // which keeps the saturation from folding its harmonics back below the Nyquist rate.
  static double saturate(double u, double previous) noexcept {
    const double step = u - previous;
    if (std::fabs(step) < 1e-4) return std::tanh((u + previous) / 2.0);
    return (lnCosh(u) - lnCosh(previous)) / step;
  }

  static double catmullRom(double p0, double p1, double p2, double p3, double t) noexcept {
    return p1 + 0.5 * t *
                    ((p2 - p0) + t * ((2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) +
                                      t * (3.0 * (p1 - p2) + p3 - p0)));
  }

  // Gain that brings the saturated echo back to the loudness of the echo that entered, never
  // above; the small terms hold silence at about 1 / drive.
  static double levelMatch(double msIn, double msOut, double drive) noexcept {
    return std::min(1.0, std::sqrt((msIn + 1e-9) / (msOut + 1e-9 * drive * drive)));
  }

  // One step of a smoothed value toward its target. Within 1e-15 it lands on the target, so a
  // value turned to 0 never decays into subnormal numbers that slow every later sample.
  static double glide(double value, double target, double coef) noexcept {
    value += (target - value) * coef;
    return std::fabs(target - value) < 1e-15 ? target : value;
  }

  // One step of a mean-square follower; below 1e-30 it is silence (same reason as glide).
  static double follow(double meanSquare, double square, double coef) noexcept {
    meanSquare += coef * (square - meanSquare);
    return meanSquare < 1e-30 ? 0.0 : meanSquare;
  }

  // Ring position i modulo size, never negative (a read behind the write index steps below 0).
  static int wrap(int i, int size) noexcept {
    const int r = i % size;
    return r < 0 ? r + size : r;
  }

  // 1 - exp(-1 / (seconds * rate)): the one-pole coefficient of a time constant.
  static double onePole(double seconds, double rate) noexcept {
    return 1.0 - std::exp(-1.0 / (seconds * rate));
  }

private:
  struct Channel {
    std::vector<float> buffer; // the ring, size samples
    double lastDriven = 0;     // previous driven sample, memory of the anti-aliasing
    double lowpass = 0;        // low-pass state, also the last wet sample
    double msIn = 0;           // mean square of the echo before the drive
    double msOut = 0;          // mean square of the saturated echo
  };

  double distort(Channel& ch, double y) noexcept;

  double sampleRate = 44100;
  double delaySamples = 0; // smoothed, fractional
  double feedback = 0;     // smoothed
  double drive = 1;        // smoothed
  double mix = 0;          // smoothed
  double toneCoef = 1;     // smoothed low-pass coefficient
  double rmsCoef = 0;      // 30 ms mean-square follower
  int size = 0;            // ring length, 4 s plus 8 samples
  int writeIndex = 0;      // shared by all channels
  bool first = true;       // the next process() snaps the smoothed values to their targets
  std::vector<Channel> channels;
};

}  // namespace murkett
