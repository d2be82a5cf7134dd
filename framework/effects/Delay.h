// Delay: the stereo ping-pong echo of the instrument engines. Two lines of up to 4 s feed each
// other, so the echoes alternate left and right; each feedback path is band-limited to about
// 110 Hz – 4.2 kHz, saturated and, when a pitch ratio other than 1 is asked for, passed through
// a `Shifter` so that every further repeat moves by the same interval.
//
// Owned by value by the percussion and trombone engines, which call `prepare` from their own
// prepare and `run` once per sample on the render thread. `run` does not allocate.
//
// There is no clear operation: an owner's reset zeroes `lineA`, `lineB`, both shifters' lines,
// every `writePos` and `phase`, `lowA`, `lowB`, `bassA`, `bassB` and `delay` itself (the sizes
// and `sampleRate` stay). That is why the fields are public; nothing else should touch them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/effects/Shifter.h"

class Delay {
 public:
  // Stores the rate, sizes both lines (4 s + 8 samples) and both shifters, and zeroes every line,
  // index, phase and filter state and the smoothed time. Allocates.
  void prepare(double sampleRate);

  // One stereo sample. `seconds` is the echo time, `feedback` the loop gain (0…1), `ratio` the
  // pitch ratio of each repeat (1 = none). Gives the left and right echo taps, which the owner
  // mixes with its dry signal. Before prepare both taps are 0.
  void run(double inL, double inR, double seconds, double feedback, double ratio, double& outL,
           double& outR) noexcept;

  std::vector<float> lineA;  // left tap; 4 · sampleRate + 8 samples
  std::vector<float> lineB;  // right tap; same length
  Shifter shifterA;          // in the A→B path
  Shifter shifterB;          // in the B→A path
  double lowA = 0.0;         // 4200 Hz one-pole low-pass states of the two paths
  double lowB = 0.0;
  double bassA = 0.0;        // 110 Hz one-pole states following lowA, lowB
  double bassB = 0.0;
  double delay = 0.0;        // smoothed time in samples; 0 = no time set yet
  double sampleRate = 48000.0;
  int32_t writePos = 0;      // shared by both lines
};

// The echo time that `seconds` asks for at `sampleRate`, in samples: 60 ms to 4 s (a NaN gives
// the shortest).
double delayTargetSamples(double seconds, double sampleRate) noexcept;

// Whether `ratio` moves the pitch at all; closer to 1 than 10^-6 counts as no shift.
inline bool delayShifts(double ratio) noexcept { return std::fabs(ratio - 1.0) > 1e-6; }
