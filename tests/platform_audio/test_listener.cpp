// Parameter-event listeners: delivery on the queue, order, coalescing, exclusion of the sender,
// AUParameterSet and dispose.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio_toolbox.h"
#include "platform/dispatch/monotonic_clock.h"
#include "tests/platform_audio/fake_component.h"

namespace {

// Copies of what one call of the block received, so the tests can inspect them after the event
// itself is gone.
struct Seen {
  void* object;
  AudioUnitEventType type;
  AudioUnitParameterID param;
  AudioUnitParameterValue value;
  UInt64 hostTime;
};

// Registration and notification both build their events here, with global scope and element 0, so
// they differ only in type and parameter and match when those do.
AudioUnitEvent parameterEvent(AudioUnitEventType type, AudioUnit unit, AudioUnitParameterID id) {
  AudioUnitEvent e{};
  e.mEventType = type;
  e.mArgument.mParameter = AudioUnitParameter{unit, id, kAudioUnitScope_Global, 0};
  return e;
}

// Each test gets its own fake unit and an empty main queue. Listeners made by `listen` deliver
// only when the test drains that queue, so the test decides when blocks run.
class ParameterListener : public ::testing::Test {
 protected:
  void SetUp() override {
    unit = fake::newInstance();
    ASSERT_NE(unit, nullptr);
    while (platformDrainMainQueue() > 0) {
    }
  }
  void TearDown() override {
    // Listeners go before the unit their registrations name. A test that disposes of a listener
    // itself must take it off this list, or it would be disposed of twice.
    for (AUEventListenerRef l : listeners) AUListenerDispose(l);
    AudioComponentInstanceDispose(unit);
  }

  // A listener on the main queue that records into `into`, registered for the three parameter
  // events of `params` with `object`.
  AUEventListenerRef listen(std::vector<Seen>& into, std::vector<AudioUnitParameterID> params,
                            Float32 interval = 0, Float32 granularity = 0,
                            void* object = nullptr) {
    AUEventListenerRef l = nullptr;
    // The block refers to `into`, which dies with the test body, before TearDown disposes of the
    // listener. That works because nothing drains the main queue between the two.
    EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(
                  &l, interval, granularity, dispatch_get_main_queue(),
                  [&into](void* obj, const AudioUnitEvent* e, UInt64 time, AudioUnitParameterValue v) {
                    into.push_back({obj, e->mEventType, e->mArgument.mParameter.mParameterID, v, time});
                  }),
              noErr);
    for (AudioUnitParameterID id : params) {
      for (AudioUnitEventType t : {kAudioUnitEvent_BeginParameterChangeGesture,
                                   kAudioUnitEvent_ParameterValueChange,
                                   kAudioUnitEvent_EndParameterChangeGesture}) {
        const AudioUnitEvent e = parameterEvent(t, unit, id);
        // One registration per parameter and event type: `{0, 3}` makes six.
        EXPECT_EQ(AUEventListenerAddEventType(l, object, &e), noErr);
      }
    }
    listeners.push_back(l);
    return l;
  }

  // Sends a single event of the given type, kValue included, not a whole gesture. `sender` and
  // `sendingObject` say whose listeners are to be passed over.
  void gesture(AudioUnitEventType type, AudioUnitParameterID id, AUEventListenerRef sender = nullptr,
               void* sendingObject = nullptr) {
    const AudioUnitEvent e = parameterEvent(type, unit, id);
    EXPECT_EQ(AUEventListenerNotify(sender, sendingObject, &e), noErr);
  }

  // AUParameterSet both changes the value and notifies the listeners. The status is returned
  // unchecked because one test expects a refusal.
  OSStatus set(AudioUnitParameterID id, float value, AUEventListenerRef sender = nullptr,
               void* sendingObject = nullptr) {
    const AudioUnitParameter p{unit, id, kAudioUnitScope_Global, 0};
    return AUParameterSet(sender, sendingObject, &p, value, 0);
  }

  AudioComponentInstance unit = nullptr;
  std::vector<AUEventListenerRef> listeners;
};

constexpr auto kBegin = kAudioUnitEvent_BeginParameterChangeGesture;
constexpr auto kValue = kAudioUnitEvent_ParameterValueChange;
constexpr auto kEnd = kAudioUnitEvent_EndParameterChangeGesture;

TEST_F(ParameterListener, DeliversAGestureInOrderOnTheQueueOnly) {
  std::vector<Seen> seen;
  listen(seen, {1});
  gesture(kBegin, 1);
  EXPECT_EQ(set(1, 0.25f), noErr);
  EXPECT_EQ(set(2, 0.5f), noErr);  // not registered
  EXPECT_EQ(set(1, 0.75f), noErr);
  gesture(kEnd, 1);
  EXPECT_TRUE(seen.empty());  // nothing before the queue runs

  platformDrainMainQueue();
  // Begin, two values and end make 4: with a granularity of 0 the values are not merged, and the
  // set of parameter 2 leaves no trace.
  ASSERT_EQ(seen.size(), 4u);
  const AudioUnitEventType types[] = {kBegin, kValue, kValue, kEnd};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(seen[i].type, types[i]) << i;
    EXPECT_EQ(seen[i].param, 1u);
    if (i > 0) {
      // Equal times are allowed, since two sends can fall on the same clock reading.
      EXPECT_GE(seen[i].hostTime, seen[i - 1].hostTime);
    }
  }
  EXPECT_EQ(seen[1].value, 0.25f);
  EXPECT_EQ(seen[2].value, 0.75f);
  EXPECT_GT(seen[0].hostTime, 0u);
}

TEST_F(ParameterListener, CoalescesValuesButNeverAcrossAGesture) {
  std::vector<Seen> seen;
  // The granularity is in seconds; 60 is long enough that a slow run cannot split values that
  // ought to merge.
  listen(seen, {0, 3}, 0, 60);
  set(0, 0.1f);
  set(3, 0.9f);
  set(0, 0.2f);  // merged into the first: only other values stand between
  // The gesture events act as barriers: 0.3 must not merge back into 0.2, nor 0.5 into 0.4.
  gesture(kBegin, 0);
  set(0, 0.3f);
  set(0, 0.4f);
  gesture(kEnd, 0);
  set(0, 0.5f);
  platformDrainMainQueue();

  struct Want {
    AudioUnitEventType type;
    AudioUnitParameterID param;
    float value;
  };
  // Eight sends become six events. 0.2 takes the place of 0.1 and so comes before the 0.9 that was
  // sent earlier, and 0.4 replaces 0.3. Gesture events carry the value 0.
  const std::vector<Want> want = {{kValue, 0, 0.2f}, {kValue, 3, 0.9f}, {kBegin, 0, 0},
                                  {kValue, 0, 0.4f}, {kEnd, 0, 0},      {kValue, 0, 0.5f}};
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].type, want[i].type) << i;
    EXPECT_EQ(seen[i].param, want[i].param) << i;
    EXPECT_EQ(seen[i].value, want[i].value) << i;
  }
}

TEST_F(ParameterListener, TheSenderAndListenersOfTheSendingObjectHearNothingOfTheirOwn) {
  // Only the addresses of these two matter, as identities for the listeners.
  int objectA = 0, objectB = 0;
  std::vector<Seen> seenA, seenB;
  AUEventListenerRef a = listen(seenA, {0}, 0, 0, &objectA);
  listen(seenB, {0}, 0, 0, &objectB);
  set(0, 0.5f, a);
  // The set above skips listener `a` by its reference; this event has no sender and skips the
  // registrations made with `objectB`. So A hears only the gesture and B only the value.
  gesture(kBegin, 0, nullptr, &objectB);
  platformDrainMainQueue();
  ASSERT_EQ(seenA.size(), 1u);
  EXPECT_EQ(seenA[0].type, kBegin);
  EXPECT_EQ(seenA[0].object, &objectA);
  ASSERT_EQ(seenB.size(), 1u);
  EXPECT_EQ(seenB[0].type, kValue);
  EXPECT_EQ(seenB[0].object, &objectB);
}

TEST_F(ParameterListener, EventsCarryTheValueTheComponentHolds) {
  std::vector<Seen> seen;
  // Registering for parameter 9 succeeds although the component has none, so the missing event
  // further down is due to the refused set and not to a missing registration.
  listen(seen, {0, 9});
  EXPECT_EQ(set(0, 7.0f), noErr);  // clamped to 1 by the component
  EXPECT_EQ(set(0, NAN), noErr);   // refused: stays 1
  EXPECT_EQ(set(9, 0.5f), kAudioUnitErr_InvalidParameter);  // no such parameter: no event
  AudioUnitParameterValue held = 0;
  EXPECT_EQ(AudioUnitGetParameter(unit, 0, kAudioUnitScope_Global, 0, &held), noErr);
  EXPECT_EQ(held, 1.0f);
  // A direct set tells the listeners nothing; 0.125 reaches them only through the event sent next.
  EXPECT_EQ(AudioUnitSetParameter(unit, 0, kAudioUnitScope_Global, 0, 0.125f, 0), noErr);
  gesture(kValue, 0);  // a notified value change reads the value now held
  platformDrainMainQueue();
  // The clamped set, the NAN set and the notified change each deliver one event. The NAN set
  // returns noErr and is announced with the value still held, 1.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].value, 1.0f);
  EXPECT_EQ(seen[1].value, 1.0f);
  EXPECT_EQ(seen[2].value, 0.125f);
}

TEST_F(ParameterListener, PropertyEventsReachTheirListeners) {
  std::vector<AudioUnitProperty> seen;
  AUEventListenerRef l = nullptr;
  ASSERT_EQ(AUEventListenerCreateWithDispatchQueue(
                &l, 0, 0, dispatch_get_main_queue(),
                [&seen](void*, const AudioUnitEvent* e, UInt64, AudioUnitParameterValue) {
                  seen.push_back(e->mArgument.mProperty);
                }),
            noErr);
  listeners.push_back(l);
  AudioUnitEvent e{};
  e.mEventType = kAudioUnitEvent_PropertyChange;
  e.mArgument.mProperty = AudioUnitProperty{unit, fake::kFakeProperty, kAudioUnitScope_Global, 0};
  ASSERT_EQ(AUEventListenerAddEventType(l, nullptr, &e), noErr);
  ASSERT_EQ(AUEventListenerNotify(nullptr, nullptr, &e), noErr);
  // Altered while the first event is still queued. Since seen[0] must keep kFakeProperty, the
  // notify call has to copy the event and not hold on to its address.
  e.mArgument.mProperty.mPropertyID = 36;  // not registered
  ASSERT_EQ(AUEventListenerNotify(nullptr, nullptr, &e), noErr);
  platformDrainMainQueue();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].mPropertyID, fake::kFakeProperty);
  EXPECT_EQ(seen[0].mAudioUnit, unit);
}

TEST_F(ParameterListener, RemovedEventTypesAreNoLongerDelivered) {
  std::vector<Seen> seen;
  AUEventListenerRef l = listen(seen, {0});
  const AudioUnitEvent begin = parameterEvent(kBegin, unit, 0);
  // The null object is the one `listen` registered with by default. Only the begin event is
  // withdrawn, so the end event still arrives.
  ASSERT_EQ(AUEventListenerRemoveEventType(l, nullptr, &begin), noErr);
  gesture(kBegin, 0);
  gesture(kEnd, 0);
  platformDrainMainQueue();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, kEnd);
}

TEST_F(ParameterListener, NoBlockRunsAfterDisposeEvenOneAlreadyQueued) {
  std::vector<Seen> seen;
  AUEventListenerRef l = listen(seen, {0});
  gesture(kBegin, 0);
  ASSERT_EQ(AUListenerDispose(l), noErr);
  // The listener is disposed of in this test, so TearDown must not find it in the list.
  listeners.clear();
  platformDrainMainQueue();
  EXPECT_TRUE(seen.empty());
  // A reference already disposed of is answered with an error, both here and when adding an event
  // type.
  EXPECT_EQ(AUListenerDispose(l), kAudio_ParamError);
  const AudioUnitEvent e = parameterEvent(kBegin, unit, 0);
  EXPECT_EQ(AUEventListenerAddEventType(l, nullptr, &e), kAudio_ParamError);
}

TEST_F(ParameterListener, DisposeFromInsideTheBlockStopsTheRestOfTheBatch) {
  int calls = 0;
  AUEventListenerRef l = nullptr;
  ASSERT_EQ(AUEventListenerCreateWithDispatchQueue(
                &l, 0, 0, dispatch_get_main_queue(),
                [&](void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue) {
                  ++calls;
                  // `l` is captured by reference because it is filled in only when creation
                  // returns, well before the drain runs this block. Dispose normally waits for a
                  // running block; called from within that block it must not, or it would wait for
                  // itself forever.
                  EXPECT_EQ(AUListenerDispose(l), noErr);
                }),
            noErr);
  const AudioUnitEvent e = parameterEvent(kBegin, unit, 0);
  ASSERT_EQ(AUEventListenerAddEventType(l, nullptr, &e), noErr);
  gesture(kBegin, 0);
  gesture(kBegin, 0);
  platformDrainMainQueue();
  // Two events were queued, but the first call ended the listener, so the second is dropped.
  EXPECT_EQ(calls, 1);
}

TEST_F(ParameterListener, DisposeWaitsForABlockRunningOnAnotherThread) {
  dispatch_queue_t worker = dispatch_queue_create("listener worker", nullptr);
  dispatch_semaphore_t started = dispatch_semaphore_create(0);
  std::atomic<bool> finished{false};
  AUEventListenerRef l = nullptr;
  ASSERT_EQ(AUEventListenerCreateWithDispatchQueue(
                &l, 0, 0, worker,
                [&](void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue) {
                  dispatch_semaphore_signal(started);
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  finished = true;
                }),
            noErr);
  const AudioUnitEvent e = parameterEvent(kBegin, unit, 0);
  ASSERT_EQ(AUEventListenerAddEventType(l, nullptr, &e), noErr);
  gesture(kBegin, 0);
  // Makes sure the block is running before dispose is called. Without this, dispose could come
  // first and cancel the delivery, and `finished` would stay false.
  ASSERT_EQ(dispatch_semaphore_wait(started, DISPATCH_TIME_FOREVER), 0);
  ASSERT_EQ(AUListenerDispose(l), noErr);
  // The block sleeps for 50 ms after its signal, so this is true only if dispose waited for it to
  // end.
  EXPECT_TRUE(finished);
  // The worker goes first, because its items use the semaphore released next.
  dispatch_release(worker);
  dispatch_release(started);
}

TEST_F(ParameterListener, AListenerThatJustDeliveredWaitsForItsInterval) {
  std::vector<Seen> seen;
  listen(seen, {0}, 1.0f);
  gesture(kBegin, 0);
  platformDrainMainQueue();
  ASSERT_EQ(seen.size(), 1u);  // the first delivery is not delayed
  // Read after the delivery, so it is slightly late; the last check allows 1 ms for that.
  const UInt64 firstDelivery = vorlano::platform::monotonicNs();
  gesture(kEnd, 0);
  for (int i = 0; i < 10; ++i) {
    platformDrainMainQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The ten rounds take about 100 ms, but on a loaded machine they could outlast the 1 s interval
  // and the second event would rightly be there. The check is therefore made only within the first
  // half second.
  if (vorlano::platform::monotonicNs() < firstDelivery + NSEC_PER_SEC / 2) {
    EXPECT_EQ(seen.size(), 1u);
  }
  // The limit of 20 s lets a delivery that never comes fail the test instead of hanging it.
  while (seen.size() < 2 && vorlano::platform::monotonicNs() < firstDelivery + 20 * NSEC_PER_SEC) {
    platformDrainMainQueue();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_GE(seen[1].hostTime, seen[0].hostTime);
  EXPECT_GE(vorlano::platform::monotonicNs(), firstDelivery + NSEC_PER_SEC - NSEC_PER_MSEC);
}

TEST_F(ParameterListener, CreationRefusesBadArguments) {
  AUEventListenerRef l = nullptr;
  const auto block = [](void*, const AudioUnitEvent*, UInt64, AudioUnitParameterValue) {};
  EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(nullptr, 0, 0, dispatch_get_main_queue(), block),
            kAudio_ParamError);
  EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(&l, 0, 0, nullptr, block), kAudio_ParamError);
  EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(&l, 0, 0, dispatch_get_main_queue(), nullptr),
            kAudio_ParamError);
  EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(&l, -1, 0, dispatch_get_main_queue(), block),
            kAudio_ParamError);
  // NAN compares false with everything, so a test for `granularity < 0` alone would let it
  // through.
  EXPECT_EQ(AUEventListenerCreateWithDispatchQueue(&l, 0, NAN, dispatch_get_main_queue(), block),
            kAudio_ParamError);
  // None of the refused calls may write to the output reference.
  EXPECT_EQ(l, nullptr);
  EXPECT_EQ(set(0, 0.5f), noErr);  // with no listener at all the set still happens
}

}  // namespace
