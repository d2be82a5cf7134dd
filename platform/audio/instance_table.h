// The live component instances of the module: a fixed table of slots, each with its live
// generation, its count of calls in flight, and the instance's interface and component. Handles
// are slot and generation packed into a pointer-sized value (see audio_toolbox.h); nothing ever
// dereferences them.
//
// InstanceCall is what every AudioUnit call does first: it decodes the handle, counts itself in and
// checks the generation. It is lock-free, allocation-free and makes no system call, so it runs on
// the audio thread. claim/retire/release are for instance creation and disposal (any thread,
// internally locked).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio_toolbox.h"

namespace vorlano::platform {

struct InstanceSlot {
  std::atomic<uint32_t> liveGeneration{0};  // 0 while the slot is free or being disposed
  std::atomic<uint32_t> inFlight{0};
  std::atomic<AudioComponentPlugInInterface*> iface{nullptr};
  std::atomic<AudioComponent> component{nullptr};
};

class InstanceCall {
 public:
  explicit InstanceCall(AudioComponentInstance instance) noexcept;
  ~InstanceCall();
  InstanceCall(const InstanceCall&) = delete;
  InstanceCall& operator=(const InstanceCall&) = delete;

  explicit operator bool() const noexcept { return slot_ != nullptr; }
  AudioComponentPlugInInterface* iface() const noexcept { return iface_; }
  AudioComponent component() const noexcept { return component_; }

 private:
  InstanceSlot* slot_ = nullptr;
  AudioComponentPlugInInterface* iface_ = nullptr;
  AudioComponent component_ = nullptr;
};

// A live handle for the interface, or null when every slot is taken.
AudioComponentInstance claimInstanceSlot(AudioComponent component,
                                         AudioComponentPlugInInterface* iface);
// Makes the handle dead for every new call and waits until calls in flight have left. Returns the
// interface it had, or null when the handle was not live (then nothing happened).
AudioComponentPlugInInterface* retireInstanceSlot(AudioComponentInstance instance);
// Returns a retired slot to the free list.
void releaseInstanceSlot(AudioComponentInstance instance);

}  // namespace vorlano::platform
