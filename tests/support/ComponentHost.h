// Drives a component the way a host does: registered with the platform, instantiated through its
// factory and reached only through the AudioUnit calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio_toolbox.h"
#include "platform/cf.h"

namespace vorlano::test {

inline AudioComponent registerComponent(AudioComponentDescription d, CFStringRef name,
                                        AudioComponentFactoryFunction factory) {
  return AudioComponentRegister(&d, name, 0x10000, factory);
}

// One component instance for the length of a test.
struct Unit {
  AudioUnit au = nullptr;
  explicit Unit(AudioComponent c) { EXPECT_EQ(AudioComponentInstanceNew(c, &au), noErr); }
  ~Unit() { AudioComponentInstanceDispose(au); }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;
  operator AudioUnit() const { return au; }

  template <class V>
  OSStatus get(AudioUnitPropertyID id, V& out, AudioUnitScope scope = kAudioUnitScope_Global,
               AudioUnitElement element = 0) const {
    UInt32 size = sizeof(V);
    return AudioUnitGetProperty(au, id, scope, element, &out, &size);
  }
  template <class V>
  OSStatus set(AudioUnitPropertyID id, const V& value, AudioUnitScope scope = kAudioUnitScope_Global,
               AudioUnitElement element = 0) const {
    return AudioUnitSetProperty(au, id, scope, element, &value, sizeof(V));
  }
  float param(AudioUnitParameterID id) const {
    float v = -1;
    EXPECT_EQ(AudioUnitGetParameter(au, id, kAudioUnitScope_Global, 0, &v), noErr);
    return v;
  }
  OSStatus setParam(AudioUnitParameterID id, float v) const {
    return AudioUnitSetParameter(au, id, kAudioUnitScope_Global, 0, v, 0);
  }
};

// A stereo signal source for an effect's input callback, and the buffers a render writes into.
struct StereoIO {
  std::vector<float> in[2];
  std::vector<float> out[2];
  AudioBufferListN<2> list{};
  int pulls = 0;

  explicit StereoIO(UInt32 frames) {
    for (int c = 0; c < 2; ++c) {
      in[c].assign(frames, 0.0f);
      out[c].assign(frames, -9.0f);
    }
  }
  AudioBufferList* buffers(UInt32 frames) {
    list.mNumberBuffers = 2;
    for (int c = 0; c < 2; ++c) list.mBuffers[c] = {1, frames * 4, out[c].data()};
    return list.list();
  }
  static OSStatus pull(void* ref, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
                       UInt32 frames, AudioBufferList* io) {
    auto* self = static_cast<StereoIO*>(ref);
    ++self->pulls;
    for (UInt32 c = 0; c < io->mNumberBuffers; ++c) {
      std::copy_n(self->in[c].data(), frames, static_cast<float*>(io->mBuffers[c].mData));
    }
    return noErr;
  }
  AURenderCallbackStruct callback() { return {&StereoIO::pull, this}; }
};

inline AudioTimeStamp stamp(double sampleTime = 0) {
  AudioTimeStamp ts{};
  ts.mSampleTime = sampleTime;
  ts.mFlags = kAudioTimeStampSampleTimeValid;
  return ts;
}

inline OSStatus render(AudioUnit au, UInt32 frames, AudioBufferList* io,
                       AudioUnitRenderActionFlags* flags = nullptr) {
  AudioTimeStamp ts = stamp();
  return AudioUnitRender(au, flags, &ts, 0, frames, io);
}

// Records every call of a property listener.
struct ListenerLog {
  struct Call {
    AudioUnitPropertyID id;
    AudioUnitScope scope;
  };
  std::vector<Call> calls;
  static void proc(void* ref, AudioUnit, AudioUnitPropertyID id, AudioUnitScope scope,
                   AudioUnitElement) {
    static_cast<ListenerLog*>(ref)->calls.push_back({id, scope});
  }
};

// The flags of a plug-in parameter (readable, writable, with a name string), and of one shown at
// high resolution, for the rows below.
constexpr UInt32 kCoarseFlags = 0xC8000000u, kFineFlags = kCoarseFlags | 0x800000u;

// One row of a plug-in's parameter table as the component must publish it.
struct ExpectedParameter {
  const char* name;
  AudioUnitParameterUnit unit;
  float min, max, def;
  UInt32 flags;
};

// Every row's published information and starting value, in ID order, and the first ID past the
// table refused.
inline void expectParameterTable(const Unit& u, const ExpectedParameter* rows, UInt32 count) {
  for (AudioUnitElement id = 0; id < count; ++id) {
    AudioUnitParameterInfo info{};
    ASSERT_EQ(u.get(kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, id), noErr);
    EXPECT_STREQ(info.name, rows[id].name);
    EXPECT_EQ(info.unit, rows[id].unit) << id;
    EXPECT_EQ(info.minValue, rows[id].min) << id;
    EXPECT_EQ(info.maxValue, rows[id].max) << id;
    EXPECT_EQ(info.defaultValue, rows[id].def) << id;
    EXPECT_EQ(info.flags, rows[id].flags) << id;
    EXPECT_EQ(u.param(id), rows[id].def) << id;
  }
  AudioUnitParameterInfo info{};
  EXPECT_EQ(u.get(kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, count),
            kAudioUnitErr_InvalidParameter);
}

template <size_t N>
void expectParameterTable(const Unit& u, const ExpectedParameter (&rows)[N]) {
  expectParameterTable(u, rows, UInt32(N));
}

inline std::string utf8(CFStringRef s) {
  char buf[256] = {};
  if (s == nullptr || !CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8)) return {};
  return buf;
}

// The value names the component publishes for parameter `id`, in order; with `names` empty, that
// it publishes none (the property refused as invalid for that parameter).
inline void expectValueNames(const Unit& u, AudioUnitParameterID id, const std::vector<std::string>& names) {
  SCOPED_TRACE("value names of parameter " + std::to_string(id));
  CFArrayRef got = nullptr;
  const OSStatus status = u.get(kAudioUnitProperty_ParameterValueStrings, got, kAudioUnitScope_Global, id);
  if (names.empty()) {
    EXPECT_EQ(status, kAudioUnitErr_InvalidProperty);
    if (status == noErr && got != nullptr) CFRelease(got);
    return;
  }
  ASSERT_EQ(status, noErr);
  std::vector<std::string> texts;
  for (CFIndex i = 0; i < CFArrayGetCount(got); ++i) {
    texts.push_back(utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(got, i))));
  }
  CFRelease(got);
  EXPECT_EQ(texts, names);
}

}  // namespace vorlano::test
