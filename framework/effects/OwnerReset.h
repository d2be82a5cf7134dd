// What an owning engine does to the Delay block it holds by value on a reset: the delay has no
// clear of its own, so its owner returns it to its prepared state. Called by the owner from its
// reset (no allocation).
#pragma once

#include <algorithm>

#include "framework/effects/Delay.h"

namespace fx {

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
