// Component registry, instance lifetime and dispatch through a component's Lookup table.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio_toolbox.h"
#include "platform/cf.h"
#include "tests/platform_audio/fake_component.h"
#include "tests/support/alloc_trap.h"

namespace {

// Every fake gets the same name and version, so tests have to tell them apart by description or by
// the returned handle.
AudioComponent registerFake(const AudioComponentDescription& desc,
                            AudioComponentFactoryFunction factory = fake::fullFactory) {
  return AudioComponentRegister(&desc, CFSTR("fake"), 0x10000, factory);
}

// The description is fresh, so the final count of 0 can only mean that none of the three refused
// calls left an entry behind.
TEST(ComponentRegistry, RefusesMissingArguments) {
  const AudioComponentDescription desc = fake::freshDescription();
  EXPECT_EQ(AudioComponentRegister(nullptr, CFSTR("x"), 1, fake::fullFactory), nullptr);
  EXPECT_EQ(AudioComponentRegister(&desc, nullptr, 1, fake::fullFactory), nullptr);
  EXPECT_EQ(AudioComponentRegister(&desc, CFSTR("x"), 1, nullptr), nullptr);
  EXPECT_EQ(AudioComponentCount(&desc), 0u);
}

TEST(ComponentRegistry, KeepsNameVersionAndDescription) {
  const AudioComponentDescription desc = fake::freshDescription(kAudioUnitType_MusicDevice);
  CFStringRef name = CFStringCreateWithCString(nullptr, "VORLANO VST3: teste", kCFStringEncodingUTF8);
  const AudioComponent c = AudioComponentRegister(&desc, name, 0x10203, fake::fullFactory);
  ASSERT_NE(c, nullptr);
  // Read while the test still holds its own reference, so it covers the test's and the registry's.
  // With one each, the count is 2, drops to 1 at the release below, and is 2 again once the copied
  // name adds the caller's reference.
  const CFIndex heldByRegistry = CFGetRetainCount(name);
  CFRelease(name);  // the registry's own reference keeps it

  CFStringRef copied = nullptr;
  ASSERT_EQ(AudioComponentCopyName(c, &copied), noErr);
  EXPECT_EQ(CFGetRetainCount(copied), heldByRegistry);  // registry's plus the caller's
  char text[64];
  ASSERT_TRUE(CFStringGetCString(copied, text, sizeof text, kCFStringEncodingUTF8));
  EXPECT_STREQ(text, "VORLANO VST3: teste");
  CFRelease(copied);

  UInt32 version = 0;
  AudioComponentDescription got{};
  EXPECT_EQ(AudioComponentGetVersion(c, &version), noErr);
  EXPECT_EQ(version, 0x10203u);
  EXPECT_EQ(AudioComponentGetDescription(c, &got), noErr);
  EXPECT_EQ(got.componentSubType, desc.componentSubType);
  EXPECT_EQ(got.componentType, kAudioUnitType_MusicDevice);

  // The address of a live local struct that was never registered. The calls have to refuse it with
  // an error instead of taking its bytes for a component.
  auto* notAComponent = reinterpret_cast<AudioComponent>(&got);
  EXPECT_EQ(AudioComponentGetVersion(notAComponent, &version), kAudio_ParamError);
  EXPECT_EQ(AudioComponentCopyName(notAComponent, &copied), kAudio_ParamError);
  // The variable still held the old string pointer, so null here proves that the failing call
  // wrote to its output.
  EXPECT_EQ(copied, nullptr);
}

// Two searchable components and one unsearchable one under a manufacturer no other test uses.
class ComponentSearch : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, but the registry lasts for the whole process. The
  // statics make the registration happen once; repeating it would add duplicates and change the
  // counts and lists the tests expect.
  void SetUp() override {
    static const OSType kMaker = fourCC("Srch");
    static AudioComponent a, b, hidden;
    static bool registered = false;
    if (!registered) {
      a = registerFake({kAudioUnitType_Effect, fourCC("SrA1"), kMaker, 0, 0});
      b = registerFake({kAudioUnitType_MusicDevice, fourCC("SrB1"), kMaker, 0, 0});
      hidden = registerFake(
          {kAudioUnitType_Effect, fourCC("SrH1"), kMaker, kAudioComponentFlag_Unsearchable, 0});
      registered = true;
    }
    maker = kMaker;
    effect = a;
    instrument = b;
    unsearchable = hidden;
  }

  // Walks the registry the way a host does: null starts the search, and each hit is passed back to
  // get the next one. The expected lists rely on the hits coming in registration order, effect
  // before instrument.
  std::vector<AudioComponent> all(const AudioComponentDescription& d) {
    std::vector<AudioComponent> found;
    for (AudioComponent c = AudioComponentFindNext(nullptr, &d); c; c = AudioComponentFindNext(c, &d))
      found.push_back(c);
    return found;
  }

  // Fresh copies of the statics for each test, since the test framework builds a new fixture
  // object every time.
  OSType maker;
  AudioComponent effect, instrument, unsearchable;
};

// A row lists the search description as type, subtype, manufacturer, flags and flags mask,
// followed by the components it must find.
TEST_F(ComponentSearch, ZeroFieldsAreWildcardsAndUnsearchableNeedsAFullDescription) {
  struct Case {
    const char* what;
    AudioComponentDescription search;
    std::vector<AudioComponent> expected;
  };
  // The unsearchable component SrH1 matches three of these searches by its fields: by maker, all
  // effects, and type with subtype. It must stay hidden in each and appear only when type, subtype
  // and manufacturer are all given. In the mask row, flags 0 under the unsearchable bit asks for
  // components with that bit clear, which again leaves the two ordinary ones.
  const std::vector<Case> cases = {
      {"by maker", {0, 0, maker, 0, 0}, {effect, instrument}},
      {"effects", {kAudioUnitType_Effect, 0, maker, 0, 0}, {effect}},
      {"type and subtype, no maker", {kAudioUnitType_Effect, fourCC("SrH1"), 0, 0, 0}, {}},
      {"full description", {kAudioUnitType_Effect, fourCC("SrH1"), maker, 0, 0}, {unsearchable}},
      {"flag under mask", {0, 0, maker, 0, kAudioComponentFlag_Unsearchable}, {effect, instrument}},
      {"wrong type", {kAudioUnitType_MusicDevice, fourCC("SrA1"), maker, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(all(c.search), c.expected) << c.what;
    // The count must agree with the walk, including 0 for searches that find nothing.
    EXPECT_EQ(AudioComponentCount(&c.search), c.expected.size()) << c.what;
  }
}

// An all-zero description matches any searchable component, and the fixture has registered two.
// The second check therefore shows that the first null comes from the unknown starting point and
// not from an empty search.
TEST_F(ComponentSearch, FindNextAfterAnUnknownComponentFindsNothing) {
  const AudioComponentDescription any{};
  AudioComponentDescription bogus{};
  EXPECT_EQ(AudioComponentFindNext(reinterpret_cast<AudioComponent>(&bogus), &any), nullptr);
  EXPECT_NE(AudioComponentFindNext(nullptr, &any), nullptr);
}

// The fake's counters are global and outlive a test, so they start from 0 here to let the tests
// compare exact numbers.
class ComponentInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::gOpens = 0;
    fake::gCloses = 0;
    fake::gFactoryCalls = 0;
  }
};

// Follows one instance from creation to a repeated disposal. The second dispose must report a dead
// handle without running Close again, which would delete the record twice. For the same reason
// unit must not be read after the first dispose.
TEST_F(ComponentInstances, NewCallsFactoryAndOpenOnceAndDisposeClosesOnce) {
  const AudioComponentDescription desc = fake::freshDescription(kAudioUnitType_MusicDevice);
  const AudioComponent c = registerFake(desc);
  AudioComponentInstance instance = nullptr;
  ASSERT_EQ(AudioComponentInstanceNew(c, &instance), noErr);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(fake::gFactoryCalls, 1);
  EXPECT_EQ(fake::gLastFactoryDesc.componentSubType, desc.componentSubType);
  EXPECT_EQ(fake::gOpens, 1);
  fake::Unit* unit = fake::unitOf(instance);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->componentSeenInOpen, c);  // the handle is live inside Open
  EXPECT_EQ(AudioComponentInstanceGetComponent(instance), c);

  EXPECT_EQ(AudioComponentInstanceDispose(instance), noErr);
  EXPECT_EQ(fake::gCloses, 1);
  EXPECT_EQ(AudioComponentInstanceDispose(instance), kAudioComponentErr_InstanceInvalidated);
  EXPECT_EQ(fake::gCloses, 1);
}

// When the factory returns null there is no interface, so nothing can be closed. When Open fails,
// the factory has already allocated a record, and exactly one Close is needed to free it.
TEST_F(ComponentInstances, FailedCreationLeavesNoInstance) {
  struct Case {
    const char* what;
    AudioComponentFactoryFunction factory;
    OSStatus status;
    int closes;
  };
  const Case cases[] = {
      {"factory returns null", fake::nullFactory, kAudioUnitErr_FailedInitialization, 0},
      {"open fails", fake::failingOpenFactory, fake::kOpenFailure, 1},
  };
  for (const Case& k : cases) {
    // Called by hand to reset the counters, so that each row's number of closes is counted from 0.
    SetUp();
    const AudioComponent c = registerFake(fake::freshDescription(), k.factory);
    // Starts from a non-null dummy value, so the null expected afterwards must have been written
    // by the failing call.
    auto* instance = reinterpret_cast<AudioComponentInstance>(uintptr_t(1));
    EXPECT_EQ(AudioComponentInstanceNew(c, &instance), k.status) << k.what;
    EXPECT_EQ(instance, nullptr) << k.what;
    EXPECT_EQ(fake::gCloses, k.closes) << k.what;
  }
  AudioComponentInstance instance = nullptr;
  EXPECT_EQ(AudioComponentInstanceNew(nullptr, &instance), kAudio_ParamError);
  EXPECT_EQ(AudioComponentInstanceNew(registerFake(fake::freshDescription()), nullptr),
            kAudio_ParamError);
}

// A handle kept too long must be told apart from a newer one, and arbitrary bit patterns must be
// refused as well. Each value goes through calls of different kinds: lifecycle, parameter, render,
// MIDI, lookup and dispose.
TEST_F(ComponentInstances, CallsOnDeadHandlesFailWithoutReachingAnyComponent) {
  const AudioComponentInstance disposed = fake::newInstance();
  ASSERT_EQ(AudioComponentInstanceDispose(disposed), noErr);
  // The freed slot is reused at once: the old handle must not reach the new instance.
  const AudioComponentInstance successor = fake::newInstance();
  ASSERT_NE(successor, nullptr);
  // The two handles must differ even though the slot is the same, so a handle has to identify more
  // than its slot.
  ASSERT_NE(successor, disposed);

  const AudioComponentInstance dead[] = {
      disposed,
      nullptr,
      reinterpret_cast<AudioComponentInstance>(uintptr_t(0xFFFF)),            // slot out of range
      reinterpret_cast<AudioComponentInstance>(&fake::gOpens),                // a real pointer
      reinterpret_cast<AudioComponentInstance>(~uintptr_t(0)),
  };
  for (AudioComponentInstance h : dead) {
    AudioUnitParameterValue v = -1;
    AudioUnitRenderActionFlags flags = 0;
    EXPECT_EQ(AudioUnitInitialize(h), kAudioComponentErr_InstanceInvalidated);
    EXPECT_EQ(AudioUnitGetParameter(h, 0, 0, 0, &v), kAudioComponentErr_InstanceInvalidated);
    // The null buffer list is deliberate: the fake's Render would answer it with
    // kAudio_ParamError, so a call that got through would show up as a different status.
    EXPECT_EQ(AudioUnitRender(h, &flags, nullptr, 0, 0, nullptr),
              kAudioComponentErr_InstanceInvalidated);
    EXPECT_EQ(MusicDeviceMIDIEvent(h, 0x90, 60, 100, 0), kAudioComponentErr_InstanceInvalidated);
    EXPECT_EQ(AudioComponentInstanceGetComponent(h), nullptr);
    EXPECT_EQ(AudioComponentInstanceDispose(h), kAudioComponentErr_InstanceInvalidated);
  }
  // A new record starts with selector 0 and Open does not change it, so any entry reached through
  // a dead handle would have left its mark here.
  EXPECT_EQ(fake::unitOf(successor)->lastSelector, 0);  // nothing reached the live instance
  EXPECT_EQ(AudioComponentInstanceDispose(successor), noErr);
}

// Every call reaches the entry of its own selector with its arguments in order.
TEST(ComponentDispatch, EachCallReachesItsEntryWithItsArguments) {
  const AudioComponentInstance unit = fake::newInstance();
  // Stays valid until the dispose at the end of the test, because the record is freed by Close.
  fake::Unit* rec = fake::unitOf(unit);
  ASSERT_NE(rec, nullptr);
  // Size 4 is exactly the room GetProperty needs to write its answer into data. The checks compare
  // addresses, so the value that ends up in data does not matter.
  UInt32 size = 4, data = 7;
  Boolean writable = 0;
  AudioUnitParameterValue value = 0;
  AudioUnitRenderActionFlags flags = 0;
  AudioTimeStamp ts{};
  // Holds zero buffers, so the fake's Render has nothing to fill and the call needs no audio
  // memory.
  AudioBufferList list{};
  AudioUnitParameterEvent events[2]{};
  UInt8 sysex[3] = {0xF0, 1, 0xF7};
  NoteInstanceID note = 0;
  MusicDeviceNoteParams params{2, 64.0f, 100.0f, {}};
  // A lambda without captures converts to a plain function pointer. Neither this one nor the next
  // is ever called; their addresses serve as arguments to recognise in the record.
  const AudioUnitPropertyListenerProc listener = [](void*, AudioUnit, AudioUnitPropertyID,
                                                    AudioUnitScope, AudioUnitElement) {};
  const AURenderCallback notify = [](void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*,
                                     UInt32, UInt32, AudioBufferList*) -> OSStatus { return 0; };
  const auto p = [](const void* ptr) { return UInt64(reinterpret_cast<uintptr_t>(ptr)); };
  // Function pointers do not convert to const void*, so these two cannot go through p.
  const UInt64 lp = UInt64(reinterpret_cast<uintptr_t>(listener));
  const UInt64 np = UInt64(reinterpret_cast<uintptr_t>(notify));

  // The call is kept as a function, so it runs in the loop, after the record has been reset, and
  // not while the table is being built. The calls capture the locals by reference, so the table
  // must not outlive them.
  struct Case {
    const char* what;
    std::function<OSStatus()> call;
    SInt16 selector;
    std::vector<UInt64> args;
  };
  // Numbers that differ within a row, such as 0x91, 60, 100, 33 for MIDIEvent, make swapped
  // arguments visible. SetParameter's row has no 0.5 because the fake does not record the value.
  const std::vector<Case> cases = {
      {"Initialize", [&] { return AudioUnitInitialize(unit); }, kAudioUnitInitializeSelect, {}},
      {"Uninitialize", [&] { return AudioUnitUninitialize(unit); }, kAudioUnitUninitializeSelect, {}},
      {"Reset", [&] { return AudioUnitReset(unit, 1, 2); }, kAudioUnitResetSelect, {1, 2}},
      {"GetPropertyInfo",
       [&] { return AudioUnitGetPropertyInfo(unit, fake::kFakeProperty, 1, 2, &size, &writable); },
       kAudioUnitGetPropertyInfoSelect, {fake::kFakeProperty, 1, 2, p(&size), p(&writable)}},
      {"GetProperty", [&] { return AudioUnitGetProperty(unit, fake::kFakeProperty, 0, 3, &data, &size); },
       kAudioUnitGetPropertySelect, {fake::kFakeProperty, 0, 3, p(&data), p(&size)}},
      {"SetProperty", [&] { return AudioUnitSetProperty(unit, fake::kFakeProperty, 2, 0, &data, 4); },
       kAudioUnitSetPropertySelect, {fake::kFakeProperty, 2, 0, p(&data), 4}},
      {"AddPropertyListener", [&] { return AudioUnitAddPropertyListener(unit, 36, listener, &data); },
       kAudioUnitAddPropertyListenerSelect, {36, lp, p(&data)}},
      {"RemovePropertyListener", [&] { return AudioUnitRemovePropertyListener(unit, 36, listener); },
       kAudioUnitRemovePropertyListenerSelect, {36, lp}},
      {"RemovePropertyListenerWithUserData",
       [&] { return AudioUnitRemovePropertyListenerWithUserData(unit, 36, listener, &data); },
       kAudioUnitRemovePropertyListenerWithUserDataSelect, {36, lp, p(&data)}},
      {"GetParameter", [&] { return AudioUnitGetParameter(unit, 3, 0, 0, &value); },
       kAudioUnitGetParameterSelect, {3, 0, 0, p(&value)}},
      {"SetParameter", [&] { return AudioUnitSetParameter(unit, 2, 0, 1, 0.5f, 77); },
       kAudioUnitSetParameterSelect, {2, 0, 1, 77}},
      {"ScheduleParameters", [&] { return AudioUnitScheduleParameters(unit, events, 2); },
       kAudioUnitScheduleParametersSelect, {p(events), 2}},
      {"Render", [&] { return AudioUnitRender(unit, &flags, &ts, 0, 0, &list); },
       kAudioUnitRenderSelect, {p(&flags), p(&ts), 0, 0, p(&list)}},
      {"AddRenderNotify", [&] { return AudioUnitAddRenderNotify(unit, notify, &data); },
       kAudioUnitAddRenderNotifySelect, {np, p(&data)}},
      {"RemoveRenderNotify", [&] { return AudioUnitRemoveRenderNotify(unit, notify, &data); },
       kAudioUnitRemoveRenderNotifySelect, {np, p(&data)}},
      {"MIDIEvent", [&] { return MusicDeviceMIDIEvent(unit, 0x91, 60, 100, 33); },
       kMusicDeviceMIDIEventSelect, {0x91, 60, 100, 33}},
      {"SysEx", [&] { return MusicDeviceSysEx(unit, sysex, 3); }, kMusicDeviceSysExSelect,
       {p(sysex), 3}},
      {"StartNote", [&] { return MusicDeviceStartNote(unit, 9, 1, &note, 12, &params); },
       kMusicDeviceStartNoteSelect, {9, 1, p(&note), 12, p(&params)}},
      {"StopNote", [&] { return MusicDeviceStopNote(unit, 1, 64, 5); }, kMusicDeviceStopNoteSelect,
       {1, 64, 5}},
  };
  for (const Case& c : cases) {
    // Without this reset, a call that reached no entry could pass on a selector left over from
    // before.
    rec->lastSelector = 0;
    EXPECT_EQ(c.call(), noErr) << c.what;
    EXPECT_EQ(rec->lastSelector, c.selector) << c.what;
    // The vector is cut to the recorded count, so a missing or surplus argument fails as well as a
    // wrong one. For Initialize both sides are empty.
    EXPECT_EQ(std::vector<UInt64>(rec->lastArgs, rec->lastArgs + rec->lastArgCount), c.args)
        << c.what;
  }
  EXPECT_EQ(note, 64u);  // the entry's answer comes back through the call
  EXPECT_EQ(AudioComponentInstanceDispose(unit), noErr);
}

// The instance is alive, so the error must be a bad selector and not a dead handle. The successful
// GetParameter shows that the same instance does answer what its lookup knows.
TEST(ComponentDispatch, SelectorsTheComponentDoesNotAnswerAreBadSelectors) {
  const AudioComponentInstance unit = fake::newInstance(fake::partialFactory);
  AudioUnitParameterValue v = 0;
  EXPECT_EQ(AudioUnitGetParameter(unit, 0, 0, 0, &v), noErr);
  EXPECT_EQ(AudioUnitReset(unit, 0, 0), badComponentSelector);
  EXPECT_EQ(AudioUnitUninitialize(unit), badComponentSelector);
  EXPECT_EQ(MusicDeviceMIDIEvent(unit, 0x90, 60, 1, 0), badComponentSelector);
  EXPECT_EQ(AudioUnitAddRenderNotify(unit, nullptr, nullptr), badComponentSelector);
  EXPECT_EQ(AudioComponentInstanceDispose(unit), noErr);
}

// The calls a host makes from its audio thread allocate nothing and take no lock.
TEST(ComponentDispatch, RealTimeCallsNeitherAllocateNorLock) {
  // Created before the trap, because making an instance allocates its record and takes the lock
  // around the list of live ones.
  const AudioComponentInstance unit = fake::newInstance();
  float left[64], right[64];
  // Two mono buffers of 64 floats, enough for the 64 frames asked of each render below.
  AudioBufferListN<2> buffers{2, {{1, sizeof left, left}, {1, sizeof right, right}}};
  AudioTimeStamp ts{};
  AudioUnitRenderActionFlags flags = 0;
  AudioUnitParameterValue value = 0;

  // There is no warm-up call before this point, so an allocation or lock made only on first use
  // would be counted too.
  vorlano::test::AllocTrap trap;
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(AudioUnitSetParameter(unit, 0, kAudioUnitScope_Global, 0, 0.25f, 0), noErr);
    EXPECT_EQ(AudioUnitGetParameter(unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(MusicDeviceMIDIEvent(unit, 0x90, 60, 100, 0), noErr);
    EXPECT_EQ(AudioUnitRender(unit, &flags, &ts, 0, 64, buffers.list()), noErr);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
  // The last of the 64 frames carries the level set through parameter 0, which shows that the
  // calls did reach the component and did not stay clean by doing nothing.
  EXPECT_EQ(left[63], 0.25f);
  EXPECT_EQ(AudioComponentInstanceDispose(unit), noErr);
}

// The trap itself must see what it is there to see, or the test above proves nothing.
TEST(ComponentDispatch, AllocTrapSeesAllocationsAndLocks) {
  vorlano::test::AllocTrap trap;
  // A hundred characters are too many for the string's internal buffer, so they need heap memory
  // in addition to the string object itself.
  auto* s = new std::string(100, 'x');
  delete s;
  std::mutex m;
  m.lock();
  m.unlock();
  // Lower bounds, because the string alone can cause more than one allocation and the test only
  // has to show that the trap notices them.
  EXPECT_GE(trap.allocations(), 1u);
  EXPECT_GE(trap.locks(), 1u);
}

}  // namespace
