// The state dictionary through the ClassInfo property: what a save holds and what a load accepts.
#include <cmath>
#include <set>
#include <string>

#include "tests/component/TestPlugins.h"

using namespace vorlano::test;

namespace {

// Saves a unit's state as a dictionary, edits or moves it, loads it and checks what changed. save
// hands its caller a reference to release and casts it to a mutable dictionary, so the tests that
// edit it rely on the component producing one. load passes the reference itself as the property
// value, and setNumber writes a single entry in between.
CFMutableDictionaryRef save(const Unit& u) {
  CFPropertyListRef state = nullptr;
  EXPECT_EQ(u.get(kAudioUnitProperty_ClassInfo, state), noErr);
  return static_cast<CFMutableDictionaryRef>(const_cast<void*>(state));
}

OSStatus load(const Unit& u, CFPropertyListRef state) {
  return u.set(kAudioUnitProperty_ClassInfo, state);
}

// Writes a Float32 number under any key, replacing what was there. The dictionary has to hold its
// own references, as both local ones are released here.
void setNumber(CFMutableDictionaryRef d, const char* key, float v) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  CFNumberRef n = CFNumberCreate(nullptr, kCFNumberFloat32Type, &v);
  CFDictionarySetValue(d, k, n);
  CFRelease(n);
  CFRelease(k);
}

// The key set is compared whole, so adding a key to the saved state fails this test.
TEST(State, FreshSaveHasExactlyTheCommonKeys) {
  Unit u(effectComponent());
  CFMutableDictionaryRef d = save(u);
  ASSERT_NE(d, nullptr);
  const CFIndex n = CFDictionaryGetCount(d);
  std::vector<const void*> keys(n), values(n);
  CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
  std::set<std::string> names;
  for (const void* k : keys) names.insert(utf8(static_cast<CFStringRef>(k)));
  EXPECT_EQ(names, (std::set<std::string>{"version", "type", "subtype", "manufacturer", "name",
                                          "param0", "param1", "param2"}));
  EXPECT_EQ(utf8(static_cast<CFStringRef>(CFDictionaryGetValue(d, CFSTR("name")))), "Padrão");
  SInt32 subtype = 0;
  CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(d, CFSTR("subtype"))),
                   kCFNumberSInt32Type, &subtype);
  EXPECT_EQ(UInt32(subtype), fourCC("TsFx"));
  CFRelease(d);
}

// The saved unit still had factory preset 0 present, yet the loaded one reports -1: loading takes
// the name from the dictionary but makes it a user preset. The listener hears of the load once,
// not once per value.
TEST(State, RoundTripRestoresValuesAndNamesThePreset) {
  Unit a(effectComponent());
  a.setParam(0, 7.5f);
  a.setParam(1, 1.0f);
  CFMutableDictionaryRef d = save(a);
  Unit b(effectComponent());
  ListenerLog log;
  AudioUnitAddPropertyListener(b, kAudioUnitProperty_PresentPreset, &ListenerLog::proc, &log);
  ASSERT_EQ(load(b, d), noErr);
  EXPECT_EQ(b.param(0), 7.5f);
  EXPECT_EQ(b.param(1), 1.0f);
  AUPreset present{};
  b.get(kAudioUnitProperty_PresentPreset, present);
  EXPECT_EQ(present.presetNumber, -1);
  EXPECT_EQ(utf8(present.presetName), "Padrão");
  CFRelease(present.presetName);
  EXPECT_EQ(log.calls.size(), 1u);
  CFRelease(d);
}

TEST(State, RefusalsChangeNothing) {
  Unit u(effectComponent());
  Unit other(instrumentComponent());
  struct Case {
    const char* what;
    void (*spoil)(CFMutableDictionaryRef);
  } cases[] = {
      {"subtype of another plug-in",
       [](CFMutableDictionaryRef d) { setNumber(d, "subtype", float(0x54734670)); }},
      {"type as a string", [](CFMutableDictionaryRef d) { CFDictionarySetValue(d, CFSTR("type"), CFSTR("aufx")); }},
      {"missing manufacturer", [](CFMutableDictionaryRef d) { CFDictionaryRemoveValue(d, CFSTR("manufacturer")); }},
      {"type not an SInt32", [](CFMutableDictionaryRef d) { setNumber(d, "type", 1.5f); }},
  };
  for (const Case& c : cases) {
    CFMutableDictionaryRef d = save(u);
    // An otherwise valid change: if values were applied before the identity checks, parameter 0
    // would show 9 instead of 0.
    setNumber(d, "param0", 9.0f);
    c.spoil(d);
    ListenerLog log;
    AudioUnitAddPropertyListener(u, kAudioUnitProperty_PresentPreset, &ListenerLog::proc, &log);
    EXPECT_EQ(load(u, d), kAudioUnitErr_InvalidPropertyValue) << c.what;
    EXPECT_EQ(u.param(0), 0.0f) << c.what;
    EXPECT_TRUE(log.calls.empty()) << c.what;
    // The log dies at the end of this pass, so its address must not stay registered.
    AudioUnitRemovePropertyListener(u, kAudioUnitProperty_PresentPreset, &ListenerLog::proc);
    CFRelease(d);
  }
  CFMutableDictionaryRef foreign = save(other);
  EXPECT_EQ(load(u, foreign), kAudioUnitErr_InvalidPropertyValue);
  CFRelease(foreign);
  EXPECT_EQ(load(u, CFSTR("not a dictionary")), kAudioUnitErr_InvalidPropertyValue);
  // The property data is present here, but the reference it holds is null.
  CFPropertyListRef none = nullptr;
  EXPECT_EQ(load(u, none), kAudioUnitErr_InvalidPropertyValue);
}

// A bad entry costs only itself, unlike a wrong identity, which refuses the whole load.
TEST(State, MalformedEntriesAreSkipped) {
  Unit u(effectComponent());
  u.setParam(0, 3.0f);
  u.setParam(2, 40.0f);
  CFMutableDictionaryRef d = save(u);
  CFDictionaryRemoveValue(d, CFSTR("name"));
  CFDictionaryRemoveValue(d, CFSTR("param1"));
  CFDictionarySetValue(d, CFSTR("param2"), CFSTR("muito"));
  setNumber(d, "param0", 1e9f);
  setNumber(d, "version", 7.0f);
  // Changed after the save so that the outcomes can be told apart: for parameter 2, 55 means kept,
  // 40 the saved value and 100 the default.
  u.setParam(1, 2.0f);
  u.setParam(2, 55.0f);
  ASSERT_EQ(load(u, d), noErr);
  EXPECT_EQ(u.param(0), 24.0f);  // clamped
  EXPECT_EQ(u.param(1), 2.0f);   // absent: keeps its value, not the default
  EXPECT_EQ(u.param(2), 55.0f);  // a string: skipped
  // A NaN is ignored as in a direct write, leaving the 24 from the first load.
  setNumber(d, "param0", std::nanf(""));
  ASSERT_EQ(load(u, d), noErr);
  EXPECT_EQ(u.param(0), 24.0f);
  CFRelease(d);

  AUPreset present{};
  u.get(kAudioUnitProperty_PresentPreset, present);
  EXPECT_EQ(present.presetNumber, -1);
  EXPECT_EQ(utf8(present.presetName), "Sem nome");
  CFRelease(present.presetName);
  // The substitute name becomes part of the state and is written by the next save.
  CFMutableDictionaryRef again = save(u);
  EXPECT_EQ(utf8(static_cast<CFStringRef>(CFDictionaryGetValue(again, CFSTR("name")))), "Sem nome");
  CFRelease(again);
}

}  // namespace
