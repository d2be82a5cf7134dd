#include "platform/ui/workspace.h"

#include <random>

namespace ui {

namespace {

bool gReduceMotion = false;
unsigned gBeeps = 0;

struct RandomState {
  uint64_t s;
  bool seeded = false;
};

RandomState& randomState() {
  static RandomState r{0, false};
  if (!r.seeded) {
    std::random_device rd;
    r.s = (uint64_t(rd()) << 32) ^ rd();
    r.seeded = true;
  }
  return r;
}

// splitmix64: small, fast and good enough to pick sounds.
uint64_t next64() {
  uint64_t z = (randomState().s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

bool accessibilityDisplayShouldReduceMotion() { return gReduceMotion; }
void setAccessibilityDisplayShouldReduceMotion(bool reduce) { gReduceMotion = reduce; }

void beep() { ++gBeeps; }
unsigned beepCount() { return gBeeps; }

uint32_t random32() { return uint32_t(next64() >> 32); }

uint32_t randomUniform(uint32_t upper) {
  if (upper < 2) return 0;
  // Reject the low values that would make some results more likely than others.
  const uint32_t floor = uint32_t(-upper) % upper;
  for (;;) {
    const uint32_t r = random32();
    if (r >= floor) return r % upper;
  }
}

void seedRandom(uint64_t seed) {
  RandomState& r = randomState();
  r.s = seed;
  r.seeded = true;
}

}  // namespace ui
