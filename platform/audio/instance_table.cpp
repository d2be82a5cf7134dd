/*
 * Hands out generation-checked handles for a fixed set of slots and lets calls use a slot without
 * a lock. A handle goes through claim, retire and release in that order, serialized by the book's
 * mutex, while calls meet retirement only through the slot's atomics. Between retire and release
 * the slot is off the free list, so its interface can be closed before the slot is reused.
 */
#include "platform/audio/instance_table.h"

#include <mutex>
#include <thread>
#include <vector>

namespace vorlano::platform {

namespace {

// Handle layout: bits 0-15 the slot index, bits 16-47 the generation (never 0, so no handle is null).
constexpr unsigned kSlotBits = 16;
// A larger index would spill into the generation bits.
static_assert(kAudioComponentMaxInstances <= (1u << kSlotBits));

InstanceSlot gSlots[kAudioComponentMaxInstances];

struct SlotBook {
  std::mutex mutex;
  std::vector<uint32_t> freeSlots;
  uint32_t nextGeneration[kAudioComponentMaxInstances];
  SlotBook() {
    // Filled from the top down because claims pop from the back, so slot 0 goes out first.
    for (uint32_t i = kAudioComponentMaxInstances; i-- > 0;) {
      freeSlots.push_back(i);
      nextGeneration[i] = 1;
    }
  }
};

SlotBook& book() {
  static SlotBook b;
  return b;
}

// Slot 5 with generation 3 becomes 0x30005.
AudioComponentInstance encode(uint32_t slot, uint32_t generation) {
  return reinterpret_cast<AudioComponentInstance>(
      (uintptr_t(generation) << kSlotBits) | uintptr_t(slot));
}

// The slot and generation of a handle; false for values no handle can have.
bool decode(AudioComponentInstance instance, uint32_t& slot, uint32_t& generation) noexcept {
  const uintptr_t bits = reinterpret_cast<uintptr_t>(instance);
  slot = uint32_t(bits & ((uintptr_t(1) << kSlotBits) - 1));
  const uintptr_t high = bits >> kSlotBits;
  generation = uint32_t(high);
  // The last test rejects values with bits set above bit 47, which the narrowing to 32 bits would
  // otherwise drop unnoticed.
  return slot < kAudioComponentMaxInstances && generation != 0 && high == generation;
}

}  // namespace

InstanceCall::InstanceCall(AudioComponentInstance instance) noexcept {
  uint32_t slot, generation;
  if (!decode(instance, slot, generation)) return;
  InstanceSlot& s = gSlots[slot];
  // Counting in before reading the generation pairs with retire's store-then-wait: either this call
  // sees the retired generation, or retire sees this call in flight and waits for it.
  s.inFlight.fetch_add(1, std::memory_order_seq_cst);
  if (s.liveGeneration.load(std::memory_order_seq_cst) != generation) {
    // Counts out here because slot_ stays null, so the destructor will not.
    s.inFlight.fetch_sub(1, std::memory_order_release);
    return;
  }
  slot_ = &s;
  iface_ = s.iface.load(std::memory_order_acquire);
  component_ = s.component.load(std::memory_order_acquire);
}

InstanceCall::~InstanceCall() {
  if (slot_) slot_->inFlight.fetch_sub(1, std::memory_order_release);
}

AudioComponentInstance claimInstanceSlot(AudioComponent component,
                                         AudioComponentPlugInInterface* iface) {
  SlotBook& b = book();
  std::lock_guard lock(b.mutex);
  if (b.freeSlots.empty()) return nullptr;
  const uint32_t slot = b.freeSlots.back();
  b.freeSlots.pop_back();
  const uint32_t generation = b.nextGeneration[slot];
  // Skips 0 on wrap, since 0 marks a slot with no live instance.
  b.nextGeneration[slot] = generation == UINT32_MAX ? 1 : generation + 1;
  InstanceSlot& s = gSlots[slot];
  // Relaxed stores suffice: the generation store below publishes both, so a call that sees the new
  // generation sees them too.
  s.iface.store(iface, std::memory_order_relaxed);
  s.component.store(component, std::memory_order_relaxed);
  s.liveGeneration.store(generation, std::memory_order_seq_cst);
  return encode(slot, generation);
}

AudioComponentPlugInInterface* retireInstanceSlot(AudioComponentInstance instance) {
  uint32_t slot, generation;
  if (!decode(instance, slot, generation)) return nullptr;
  InstanceSlot& s = gSlots[slot];
  {
    std::lock_guard lock(book().mutex);  // one retirement of a handle wins
    if (s.liveGeneration.load(std::memory_order_relaxed) != generation) return nullptr;
    // The wait that follows runs outside the mutex, so a long call in flight does not hold up
    // claims and releases of other slots.
    s.liveGeneration.store(0, std::memory_order_seq_cst);
  }
  while (s.inFlight.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
  return s.iface.load(std::memory_order_acquire);
}

// Call once, after a successful retire; the generation is not compared here.
void releaseInstanceSlot(AudioComponentInstance instance) {
  uint32_t slot, generation;
  if (!decode(instance, slot, generation)) return;
  InstanceSlot& s = gSlots[slot];
  SlotBook& b = book();
  std::lock_guard lock(b.mutex);
  s.iface.store(nullptr, std::memory_order_relaxed);
  s.component.store(nullptr, std::memory_order_relaxed);
  // The next claim takes this slot first. If 0x30005 was just released, it gets 0x40005, and the
  // old handle fails the generation check.
  b.freeSlots.push_back(slot);
}

}  // namespace vorlano::platform
