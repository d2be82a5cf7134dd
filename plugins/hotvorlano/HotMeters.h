// HotMeters: what the amplifier shows its editor of the running engine: the output peak, how open
// the gate and chopper are, the flanger sweep's phase and a counter of render calls.
//
// HotMeterWords is the engine's published copy: the render thread writes each word with an atomic
// exchange after the last chunk of a call; any thread (the component's property 64000, read by the
// editor's timer) copies the four words without a lock, so each word is whole but the four may come
// from two consecutive renders. HotMeters is the plain 16-byte payload of that property.
#pragma once

#include <atomic>

namespace hotvorlano {

struct HotMeters {
  float peak;    // output peak follower, linear
  float open;    // gate gain × chopper gain, 0 to 1
  float phase;   // flanger sweep phase, 0 to 1
  float blocks;  // render calls counted modulo 4096
};
static_assert(sizeof(HotMeters) == 16);

struct HotMeterWords {
  std::atomic<float> peak{0.0f};
  std::atomic<float> open{1.0f};
  std::atomic<float> phase{0.0f};
  std::atomic<float> blocks{0.0f};

  HotMeters read() const noexcept {
    return {peak.load(std::memory_order_relaxed), open.load(std::memory_order_relaxed),
            phase.load(std::memory_order_relaxed), blocks.load(std::memory_order_relaxed)};
  }
};
static_assert(std::atomic<float>::is_always_lock_free);

}  // namespace hotvorlano
