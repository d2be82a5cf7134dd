// What an owning engine does to the Delay and Flanger blocks it holds by value: the blocks have no
// clear of their own, so their owner sizes the flanger's lines in its prepare and returns both
// blocks to their prepared state on a reset. Called by the owner from its own prepare (allocates)
// and reset (no allocation).
#pragma once

#include <algorithm>

#include "framework/effects/Delay.h"
#include "framework/effects/Flanger.h"

namespace fx {

// The flanger's lines for this rate, zeroed.
inline void sizeFlanger(Flanger& f, double sampleRate) {
  f.lineL.assign(flangerLineLength(sampleRate), 0.0f);
  f.lineR.assign(flangerLineLength(sampleRate), 0.0f);
  f.sampleRate = sampleRate;
}

inline void zeroFlanger(Flanger& f) noexcept {
  std::fill(f.lineL.begin(), f.lineL.end(), 0.0f);
  std::fill(f.lineR.begin(), f.lineR.end(), 0.0f);
  f.writePos = 0;
  f.phase = 0.0;
}

// Both lines, both shifters, the filters and the smoothed time: as right after prepare.
inline void zeroDelay(Delay& d) noexcept {
  std::fill(d.lineA.begin(), d.lineA.end(), 0.0f);
  std::fill(d.lineB.begin(), d.lineB.end(), 0.0f);
  for (Shifter* s : {&d.shifterA, &d.shifterB}) {
    std::fill(s->line.begin(), s->line.end(), 0.0f);
    s->writePos = 0;
    s->phase = 0.0;
  }
  d.writePos = 0;
  d.lowA = d.lowB = d.bassA = d.bassB = 0.0;
  d.delay = 0.0;
}

}  // namespace fx
