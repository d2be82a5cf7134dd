// The parameter events a component instance sends (value changes and the begins and ends of
// gestures) as a host's listener receives them: every event of the unit's parameters 0 … count-1,
// delivered on the main queue without coalescing. For editor tests that drive a panel on a live
// component in this program. Main thread; the unit must outlive the recorder.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/audio_toolbox.h"
#include "platform/dispatch.h"

namespace vorlano::test {

// Runs what is queued on the main queue, until nothing is left (the listener delivers there).
inline void drainMainQueue() {
  while (platformDrainMainQueue() > 0) {
  }
}

constexpr AudioUnitEventType kBegin = kAudioUnitEvent_BeginParameterChangeGesture;
constexpr AudioUnitEventType kSet = kAudioUnitEvent_ParameterValueChange;
constexpr AudioUnitEventType kEnd = kAudioUnitEvent_EndParameterChangeGesture;

// One event: its kind (kSet, kBegin, kEnd), parameter and value.
struct Edit {
  AudioUnitEventType kind;
  AudioUnitParameterID id;
  float value;
  friend bool operator==(const Edit&, const Edit&) = default;
  friend void PrintTo(const Edit& e, std::ostream* os) {
    *os << (e.kind == kBegin ? "begin " : e.kind == kEnd ? "end " : "set ") << e.id << " " << e.value;
  }
};

class EditRecorder {
 public:
  EditRecorder(AudioUnit au, AudioUnitParameterID count) {
    EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(
                  &listener_, 0, 0, dispatch_get_main_queue(),
                  [this](void*, const AudioUnitEvent* e, UInt64, AudioUnitParameterValue v) {
                    sent_.push_back({e->mEventType, e->mArgument.mParameter.mParameterID, v});
                  }),
              noErr);
    for (AudioUnitParameterID id = 0; id < count; ++id) {
      for (AudioUnitEventType kind : {kBegin, kSet, kEnd}) {
        AudioUnitEvent e{};
        e.mEventType = kind;
        e.mArgument.mParameter = {au, id, kAudioUnitScope_Global, 0};
        EXPECT_EQ(AUEventListenerAddEventType(listener_, nullptr, &e), noErr);
      }
    }
  }
  ~EditRecorder() {
    drainMainQueue();
    AUListenerDispose(listener_);
  }
  EditRecorder(const EditRecorder&) = delete;
  EditRecorder& operator=(const EditRecorder&) = delete;

  // What was sent so far (the main queue is drained first).
  const std::vector<Edit>& sent() {
    drainMainQueue();
    return sent_;
  }
  // What was sent since the last take or clear.
  std::vector<Edit> take() {
    drainMainQueue();
    std::vector<Edit> out;
    out.swap(sent_);
    return out;
  }
  void clear() { take(); }
  int count(AudioUnitEventType kind) {
    int n = 0;
    for (const Edit& e : sent()) n += e.kind == kind;
    return n;
  }

 private:
  AUEventListenerRef listener_ = nullptr;
  std::vector<Edit> sent_;
};

}  // namespace vorlano::test
