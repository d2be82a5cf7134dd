// System services the editors ask for: the accessibility display option to reduce motion, the
// system beep, and random numbers for the randomise buttons.
//
// The reduce-motion option is off until someone (a test, a host stand-in) sets it. beep() only
// counts. The random source is a 64-bit generator seeded from the system at first use unless
// seedRandom fixes the sequence; randomUniform(n) is uniform on 0 … n − 1 without modulo bias
// (0 when n < 2).
//
// Main thread only.
#pragma once

#include <cstdint>

namespace ui {

bool accessibilityDisplayShouldReduceMotion();
void setAccessibilityDisplayShouldReduceMotion(bool reduce);

void beep();
unsigned beepCount();

uint32_t random32();
uint32_t randomUniform(uint32_t upperBound);
void seedRandom(uint64_t seed);

}  // namespace ui
