// The toolkit driven inside this test program: the test effect's component registered and
// instantiated here, the test panel or single controls in a window of this program's own
// user-interface layer, its run loop moved by the tests, and a listener that records the
// gesture and value events the controls send, as the bridge's listener would see them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dispatch.h"
#include "platform/ui/ui.h"
#include "tests/component/TestPlugins.h"

namespace editortest {

// One event a control sent: kind (0 value, 1 begin, 2 end), parameter and value.
struct Sent {
  AudioUnitEventType kind;
  AudioUnitParameterID id;
  float value;
  friend bool operator==(const Sent&, const Sent&) = default;
};

// Records every parameter event of the unit's parameters 0 … 2, delivered without coalescing.
class EventRecorder {
 public:
  explicit EventRecorder(AudioUnit au) {
    EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(
                  &listener_, 0, 0, dispatch_get_main_queue(),
                  [this](void*, const AudioUnitEvent* e, UInt64, AudioUnitParameterValue v) {
                    sent_.push_back({e->mEventType, e->mArgument.mParameter.mParameterID, v});
                  }),
              noErr);
    for (AudioUnitEventType type : {kAudioUnitEvent_ParameterValueChange, kAudioUnitEvent_BeginParameterChangeGesture,
                                    kAudioUnitEvent_EndParameterChangeGesture}) {
      for (AudioUnitParameterID id = 0; id < 3; ++id) {
        AudioUnitEvent e{};
        e.mEventType = type;
        e.mArgument.mParameter = {au, id, kAudioUnitScope_Global, 0};
        AUEventListenerAddEventType(listener_, nullptr, &e);
      }
    }
  }
  ~EventRecorder() { AUListenerDispose(listener_); }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  // What was sent so far (the main queue is drained first).
  const std::vector<Sent>& sent() {
    while (platformDrainMainQueue() > 0) {
    }
    return sent_;
  }
  int count(AudioUnitEventType kind) {
    int n = 0;
    for (const Sent& s : sent()) n += s.kind == kind;
    return n;
  }
  void clear() {
    sent();
    sent_.clear();
  }

 private:
  AUEventListenerRef listener_ = nullptr;
  std::vector<Sent> sent_;
};

// A test effect instance for the length of a test, with the run loop's timers cleared around it.
struct EffectUnit : testhost::Unit {
  EffectUnit() : testhost::Unit(testhost::effectComponent()) { ui::RunLoop::main().removeAllTimers(); }
  ~EffectUnit() { ui::RunLoop::main().removeAllTimers(); }
};

// A window of `size` with `view` as a subview of its content at the top left.
inline std::unique_ptr<ui::Window> windowWith(const std::shared_ptr<ui::View>& view, ui::Size size) {
  auto w = std::make_unique<ui::Window>(size);
  view->setFrameOrigin({0, size.height - view->frame().height()});
  w->contentView()->addSubview(view);
  return w;
}

}  // namespace editortest
