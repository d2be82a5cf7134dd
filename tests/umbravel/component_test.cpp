// Umbravel's component through the platform's AudioUnit calls: its tables, tail time, channel
// cases, custom and offline properties, the import property, its render framing and the state
// keys of the user's recording.
#include <cmath>
#include <cstring>

#include "framework/component/Properties.h"
#include "plugins/umbravel/Importa.h"
#include "plugins/umbravel/UmbravelTables.h"
#include "tests/support/HostClock.h"
#include "tests/support/alloc_trap.h"
#include "tests/umbravel/fixtures.h"
#include "tests/umbravel/umbravel_host.h"

using namespace vorlano::test;
using umbravel::kPropArquivo;
using umbravel::kPropEstado;
using umbravel::kPropNome;

namespace {

constexpr UInt32 kBaseFlags = 0xC8000000;
constexpr UInt32 kHighRes = 0x800000;
// Only the rows for Tamanho, Corta grave and Tom carry this flag. kHighRes is on each row except
// the two indexed ones, Lugar and Contrário.
constexpr UInt32 kLogFlag = 0x400000;

// Reads the status property as raw bytes and decodes them with readEstado. The check is an EXPECT
// because gtest's ASSERT macros return without a value and so cannot be used in a function that
// returns one.
umbravel::EstadoLugar status(const Unit& u) {
  uint8_t bytes[umbravel::kEstadoBytes];
  EXPECT_EQ(u.get(kPropEstado, bytes), noErr);
  return umbravel::readEstado(bytes);
}

// Imports a clap file through the import property.
OSStatus importClap(const Unit& u, const fixtures::Folder& dir, const std::string& file, const fixtures::Clap& c) {
  // The import's own status goes back to the caller, so a test can demand success. A clap that
  // cannot be written fails here, as a fault of the set-up rather than of the import.
  EXPECT_TRUE(dir.write(file, c));
  CFURLRef url = dir.url(file);
  const OSStatus s = u.set(kPropArquivo, url);
  // The URL belongs to this function and has to outlive the property call, so it is released only
  // after the status is in hand.
  CFRelease(url);
  return s;
}

TEST(UmbravelComponent, ParameterInformation) {
  Reverb u;
  // Columns are name, unit, minimum, maximum, default and flags. The position of a row is its
  // parameter id: Corta grave is id 4 and Mix is id 9, so a reordering here would no longer match
  // the ids that saved states and hosts use.
  const ExpectedParameter rows[] = {
      {"Lugar", kAudioUnitParameterUnit_Indexed, 0, 7, 1, kBaseFlags},
      {"Tamanho", kAudioUnitParameterUnit_Percent, 20, 600, 100, kBaseFlags | kLogFlag | kHighRes},
      {"Cauda", kAudioUnitParameterUnit_Percent, 10, 100, 100, kBaseFlags | kHighRes},
      {"Espera", kAudioUnitParameterUnit_Milliseconds, 0, 250, 0, kBaseFlags | kHighRes},
      {"Corta grave", kAudioUnitParameterUnit_Hertz, 20, 800, 60, kBaseFlags | kLogFlag | kHighRes},
      {"Tom", kAudioUnitParameterUnit_Hertz, 500, 20000, 12000, kBaseFlags | kLogFlag | kHighRes},
      {"Enjoo", kAudioUnitParameterUnit_Percent, 0, 100, 0, kBaseFlags | kHighRes},
      {"Largura", kAudioUnitParameterUnit_Percent, 0, 200, 100, kBaseFlags | kHighRes},
      {"Contrário", kAudioUnitParameterUnit_Indexed, 0, 1, 0, kBaseFlags},
      {"Mix", kAudioUnitParameterUnit_Percent, 0, 100, 30, kBaseFlags | kHighRes},
  };
  expectParameterTable(u, rows);
}

TEST(UmbravelComponent, ValueNamesOfRoomAndDirectionOnly) {
  Reverb u;
  struct Case {
    // Names are listed by value, from the parameter's minimum upwards. Lugar runs from 0 to 7 and
    // so needs eight; Contrário, id 8, runs from 0 to 1 and needs two.
    AudioUnitElement id;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"O seu som", "Quartinho", "Escadaria", "Cano", "Caixa d'água", "Panela", "Mola", "Barriga da baleia"}},
      {8, {"Normal", "Ao contrário"}},
  };
  for (const Case& c : cases) expectValueNames(u, c.id, c.names);
  // An empty list stands for no value names. Id 10 is one past the last parameter, so an unknown
  // id is covered as well.
  for (AudioUnitElement other : {1u, 2u, 7u, 9u, 10u}) expectValueNames(u, other, {});
}

TEST(UmbravelComponent, FactoryPresets) {
  Reverb u;
  CFArrayRef presets = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_FactoryPresets, presets), noErr);
  ASSERT_EQ(CFArrayGetCount(presets), 10);
  const char* names[10] = {"Padrão", "Cantar na escada", "Quartinho gigante", "Fantasma chegando",
                           "Dentro do encanamento", "Panelaço", "Surf enjoado", "Mergulho na caixa d'água",
                           "Jonas", "Formiga na panela"};
  // One value per parameter, in id order: Lugar 7, Tamanho 150, Cauda 100, and so on to Mix 60.
  // They are whole numbers that a float holds exactly, which is why the loop below can compare
  // with EXPECT_EQ.
  const float jonas[10] = {7, 150, 100, 60, 30, 3500, 30, 160, 0, 60};
  for (int i = 0; i < 10; ++i) {
    const AUPreset p = *static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(p.presetNumber, i);
    EXPECT_EQ(utf8(p.presetName), names[i]);
  }
  // Preset 8 is passed straight from the array, so the array can be released only after this call
  // and not once the name loop is done.
  ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, *static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, 8))),
            noErr);
  for (AudioUnitParameterID id = 0; id < 10; ++id) EXPECT_EQ(u.param(id), jonas[id]) << id;
  CFRelease(presets);
  // Starts zeroed and is filled by the unit, so the name compared below comes from the unit's own
  // record of its choice. The caller owns the returned name and releases it.
  AUPreset present{};
  ASSERT_EQ(u.get(kAudioUnitProperty_PresentPreset, present), noErr);
  EXPECT_EQ(utf8(present.presetName), "Jonas");
  CFRelease(present.presetName);
}

TEST(UmbravelComponent, TailTime) {
  fixtures::Folder dir;
  Reverb u;
  // The expected tail is Espera in seconds, plus the stretched room, plus 50 ms. For {30, 200, 2}
  // that is 0.03 + 5.2 + 0.05 = 5.28 s. With no recording loaded, room 0 is expected to report the
  // same 0.48 s as room 1.
  struct Case {
    float espera, tamanho, lugar;
    double seconds;
  } cases[] = {
      {250, 600, 7, 0.25 + 10 + 0.05}, {0, 100, 1, 0.43 + 0.05},  {0, 100, 0, 0.43 + 0.05},
      {30, 200, 2, 0.03 + 5.2 + 0.05}, {0, 20, 6, 0.48 + 0.05},
  };
  for (const Case& c : cases) {
    u.setParam(umbravel::kEspera, c.espera);
    u.setParam(umbravel::kTamanho, c.tamanho);
    u.setParam(umbravel::kLugar, c.lugar);
    Float64 tail = 0;
    ASSERT_EQ(u.get(kAudioUnitProperty_TailTime, tail), noErr);
    EXPECT_NEAR(tail, c.seconds, 1e-6) << c.espera << " " << c.tamanho << " " << c.lugar;
  }
  fixtures::Clap clap;
  // A rate far from the unit's own shows whether the tail is worked out with the recording's rate:
  // the expectation below divides its frame count by 8000.
  clap.rate = 8000;
  ASSERT_EQ(importClap(u, dir, "clap.wav", clap), noErr);  // also selects room 0
  u.setParam(umbravel::kTamanho, 200);
  u.setParam(umbravel::kEspera, 0);
  Float64 tail = 0;
  u.get(kAudioUnitProperty_TailTime, tail);
  // recordingLock guards own.recording for this direct look inside the unit. It is taken after the
  // last property call and, being declared last, is released before u is destroyed.
  std::lock_guard hold(u.own.recordingLock);
  // Tamanho at 200 percent doubles the recording, so a clap kept as 4000 frames would give 2 ×
  // 4000 / 8000 + 0.05 = 1.05 s. The real length is read from the unit because the import may keep
  // fewer frames than the file has.
  EXPECT_NEAR(tail, 2.0 * double(u.own.recording->left.size()) / 8000.0 + 0.05, 1e-9);
}

TEST(UmbravelComponent, PropertiesAndTheirErrors) {
  Reverb u;
  AUChannelInfo channels[3] = {};
  UInt32 size = 0;
  Boolean writable = true;
  ASSERT_EQ(AudioUnitGetPropertyInfo(u, kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0, &size,
                                     &writable), noErr);
  // Three AUChannelInfo entries of two 16-bit numbers each: 3 × 4 = 12 bytes.
  EXPECT_EQ(size, 12u);
  ASSERT_EQ(u.get(kAudioUnitProperty_SupportedNumChannels, channels), noErr);
  const AUChannelInfo expected[3] = {{1, 1}, {2, 2}, {1, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(channels[i].inChannels, expected[i].inChannels);
    EXPECT_EQ(channels[i].outChannels, expected[i].outChannels);
  }
  // The status block is 272 bytes: the recording flag at byte 264, three bytes of padding, then a
  // four-byte generation at 268. The two 8s are the size of a CFURLRef or CFStringRef, since these
  // properties carry a reference and not the text itself.
  struct Shape {
    AudioUnitPropertyID id;
    UInt32 size;
    bool writable;
  } shapes[] = {{kAudioUnitProperty_OfflineRender, 4, true}, {kPropEstado, 272, false},
                {kPropArquivo, 8, true}, {kPropNome, 8, false}};
  for (const Shape& s : shapes) {
    ASSERT_EQ(AudioUnitGetPropertyInfo(u, s.id, kAudioUnitScope_Global, 0, &size, &writable), noErr) << s.id;
    EXPECT_EQ(size, s.size) << s.id;
    EXPECT_EQ(bool(writable), s.writable) << s.id;
    // A known property asked for in the wrong place must name what is wrong, scope or element.
    // InvalidProperty is kept for ids the unit does not have, as with 64003 below.
    EXPECT_EQ(AudioUnitGetPropertyInfo(u, s.id, kAudioUnitScope_Input, 0, &size, &writable),
              kAudioUnitErr_InvalidScope) << s.id;
    EXPECT_EQ(AudioUnitGetPropertyInfo(u, s.id, kAudioUnitScope_Global, 1, &size, &writable),
              kAudioUnitErr_InvalidElement) << s.id;
  }
  EXPECT_EQ(AudioUnitGetPropertyInfo(u, 64003, kAudioUnitScope_Global, 0, &size, &writable),
            kAudioUnitErr_InvalidProperty);

  // Both listeners write to one log, so its count covers the two properties together: it must
  // reach 1 with the offline switch and stay there through the failed imports.
  ListenerLog log;
  AudioUnitAddPropertyListener(u, kAudioUnitProperty_OfflineRender, &ListenerLog::proc, &log);
  AudioUnitAddPropertyListener(u, kPropArquivo, &ListenerLog::proc, &log);
  // Starts at 9, a value the property never reports, so the check for 0 proves that the call wrote
  // something.
  UInt32 offline = 9;
  ASSERT_EQ(u.get(kAudioUnitProperty_OfflineRender, offline), noErr);
  EXPECT_EQ(offline, 0u);
  // The property is a switch: 7 is accepted and reads back as 1.
  ASSERT_EQ(u.set(kAudioUnitProperty_OfflineRender, UInt32(7)), noErr);
  u.get(kAudioUnitProperty_OfflineRender, offline);
  EXPECT_EQ(offline, 1u);
  EXPECT_EQ(log.calls.size(), 1u);

  CFURLRef url = nullptr;
  // The import property can be set but not read, although its info call succeeds above. The name
  // and the status have properties of their own.
  EXPECT_EQ(u.get(kPropArquivo, url), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(u.set(kPropArquivo, url), kAudioUnitErr_InvalidPropertyValue);
  // A CFString arrives with the same size as a CFURL, so the size alone cannot tell them apart;
  // the unit has to look at the object's type before using it as a URL.
  EXPECT_EQ(u.set(kPropArquivo, CFSTR("/not/an/url.wav")), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(log.calls.size(), 1u) << "failed imports notify nobody";
  EXPECT_EQ(u.set(kPropEstado, UInt32(0)), kAudioUnitErr_PropertyNotWritable);
  EXPECT_EQ(u.set(kPropNome, CFSTR("x")), kAudioUnitErr_PropertyNotWritable);

  CFStringRef name = nullptr;
  ASSERT_EQ(u.get(kPropNome, name), noErr);
  // Without a recording the name is an empty string and not null, so a caller can release it
  // without a special case.
  EXPECT_EQ(utf8(name), "");
  CFRelease(name);
  const umbravel::EstadoLugar e = status(u);
  EXPECT_FALSE(e.hasRecording);
  EXPECT_EQ(e.generation, 0u);
}

TEST(UmbravelComponent, ImportPropertySelectsTheRecording) {
  fixtures::Folder dir;
  Reverb u;
  ListenerLog log;
  AudioUnitAddPropertyListener(u, kPropArquivo, &ListenerLog::proc, &log);
  CFURLRef missing = dir.url("nada.wav");
  // A file that is not there must leave the unit as it was: Lugar stays at its default of 1 and no
  // listener is called.
  EXPECT_EQ(u.set(kPropArquivo, missing), umbravel::kFileNotFound);
  CFRelease(missing);
  EXPECT_EQ(u.param(umbravel::kLugar), 1.0f);
  EXPECT_TRUE(log.calls.empty());

  ASSERT_EQ(importClap(u, dir, "palma forte.wav", fixtures::Clap{}), noErr);
  EXPECT_EQ(log.calls.size(), 1u);
  // A successful import also moves Lugar to 0, the user's own room, so the recording is heard at
  // once. The name shown is the file's name without its extension.
  EXPECT_EQ(u.param(umbravel::kLugar), 0.0f);
  CFStringRef name = nullptr;
  ASSERT_EQ(u.get(kPropNome, name), noErr);
  EXPECT_EQ(utf8(name), "palma forte");
  CFRelease(name);
  // Looks at the bytes themselves instead of going through readEstado, which would hide a layout
  // change made in the reader and the writer alike.
  uint8_t bytes[umbravel::kEstadoBytes];
  ASSERT_EQ(u.get(kPropEstado, bytes), noErr);
  EXPECT_EQ(bytes[264], 1);  // the recording flag, then zero padding, then the generation, little-endian
  EXPECT_EQ(bytes[265] | bytes[266] | bytes[267], 0);
  // The generation is 1 although this was the second attempt: the failed import did not count.
  EXPECT_EQ(bytes[268], 1);
  EXPECT_EQ(bytes[269] | bytes[270] | bytes[271], 0);
}

TEST(UmbravelComponent, InitializeAcceptsFewerInputThanOutputChannels) {
  struct Case {
    UInt32 in, out;
    Float64 inRate, outRate;
    OSStatus expected;
  } cases[] = {
      {1, 2, 44100, 44100, noErr}, {2, 2, 48000, 48000, noErr}, {1, 1, 44100, 44100, noErr},
      {2, 1, 44100, 44100, kAudioUnitErr_FormatNotSupported}, {2, 2, 44100, 48000, kAudioUnitErr_FormatNotSupported},
  };
  for (const Case& c : cases) {
    Reverb u;
    // Each format is accepted by itself, even in the pairs that fail. The two sides are compared
    // only in AudioUnitInitialize, which turns down more inputs than outputs and unequal sample
    // rates.
    ASSERT_EQ(u.set(kAudioUnitProperty_StreamFormat, vorlano::canonicalFormat(c.inRate, c.in), kAudioUnitScope_Input), noErr);
    ASSERT_EQ(u.set(kAudioUnitProperty_StreamFormat, vorlano::canonicalFormat(c.outRate, c.out), kAudioUnitScope_Output), noErr);
    EXPECT_EQ(AudioUnitInitialize(u), c.expected) << c.in << " in, " << c.out << " out";
  }
}

TEST(UmbravelComponent, MonoInputFeedsBothOutputs) {
  Reverb u;
  u.set(kAudioUnitProperty_StreamFormat, vorlano::canonicalFormat(44100, 1), kAudioUnitScope_Input);
  StereoIO io(256);
  int buffersSeen = 0;
  // Stands between the unit and StereoIO's callback to note how many buffers the unit asks for,
  // then passes the call on. A mono input must be pulled as one buffer.
  struct Source {
    StereoIO* io;
    int* buffers;
    static OSStatus pull(void* ref, AudioUnitRenderActionFlags* f, const AudioTimeStamp* ts, UInt32 bus, UInt32 n,
                         AudioBufferList* list) {
      auto* s = static_cast<Source*>(ref);
      *s->buffers = int(list->mNumberBuffers);
      return StereoIO::pull(s->io, f, ts, bus, n, list);
    }
  } source{&io, &buffersSeen};
  u.set(kAudioUnitProperty_SetRenderCallback, AURenderCallbackStruct{&Source::pull, &source}, kAudioUnitScope_Input);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  double wet = 0;
  for (int block = 0; block < 8; ++block) {
    // A single impulse in the first sample of the first block, then silence. The input has to be
    // filled before render, which pulls it.
    for (int i = 0; i < 256; ++i) io.in[0][i] = block == 0 && i == 0 ? 1.0f : 0.0f;
    ASSERT_EQ(render(u, 256, io.buffers(256)), noErr);
    for (int i = 0; i < 256; ++i) {
      ASSERT_NEAR(io.out[0][i], io.out[1][i], 0.05f) << block << " " << i;  // a room is nearly symmetric
      // Block 0 is left out because it holds the dry impulse. The input is silent from then on, so
      // what the seven later blocks contain can only come from the room.
      if (block > 0) wet += std::fabs(io.out[0][i]) + std::fabs(io.out[1][i]);
    }
  }
  EXPECT_EQ(buffersSeen, 1);
  EXPECT_GT(wet, 0.1);
}

TEST(UmbravelComponent, BypassGlidesToDryInTheEngineAndNoTempoIsAsked) {
  Reverb u;
  StereoIO io(441);
  // Left and right differ, so swapped or merged channels would show in the dry comparison at the
  // end. The buffers are never rewritten, so each later render can be compared with the same
  // samples.
  for (int i = 0; i < 441; ++i) {
    io.in[0][i] = std::sin(float(i) * 0.05f);
    io.in[1][i] = std::cos(float(i) * 0.07f);
  }
  // Offers the unit a tempo and counts how often it is asked for; the last line of the test
  // expects no question at all.
  vorlano::test::HostClock host{.tempo = 90};
  u.set(kAudioUnitProperty_HostCallbacks, host.callbacks(false));
  u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  // With Mix at 100 the output is all room, so the bypass has the full distance to travel and a
  // jump to dry would be plain to see.
  u.setParam(umbravel::kMix, 100);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  renderBlocks(u, io, 10, 441);
  float differs = 0;
  for (int i = 0; i < 441; ++i) differs = std::max(differs, std::fabs(io.out[0][i] - io.in[0][i]));
  EXPECT_GT(differs, 0.1f);
  u.set(kAudioUnitProperty_BypassEffect, UInt32(1));
  ASSERT_EQ(render(u, 441, io.buffers(441)), noErr);
  EXPECT_NE(io.out[0][0], io.in[0][0]) << "the glide starts from the wet signal";
  // The 300 ms are 30 blocks of 441 frames, 10 ms each at 44.1 kHz. After ten time constants about
  // e^-10, or 0.00005, of the wet signal is left, well within the tolerance of 0.001.
  renderBlocks(u, io, 30, 441);  // 300 ms: ten time constants
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 441; ++i) ASSERT_NEAR(io.out[c][i], io.in[c][i], 1e-3f) << c << " " << i;
  }
  EXPECT_EQ(host.tempoAsks, 0);
}

TEST(UmbravelComponent, RealTimeRenderNeitherAllocatesNorLocks) {
  Reverb u;
  StereoIO io(512);
  u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  renderBlocks(u, io, 2, 512);
  // The reversal is asked for after two ordinary blocks and just before the trap is set, so the
  // change of response can fall within the 40 trapped renders. Setting the parameter is itself
  // left out of the count.
  u.setParam(umbravel::kContrario, 1);
  vorlano::test::AllocTrap trap;
  for (int block = 0; block < 40; ++block) ASSERT_EQ(render(u, 512, io.buffers(512)), noErr);
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

// The state as the bridge carries it: serialised to a binary property list and read back.
CFPropertyListRef throughBytes(CFPropertyListRef state, CFIndex* length = nullptr) {
  // The caller keeps its own state and also owns the list returned, so both must be released. The
  // length is reported only when a pointer is given.
  CFDataRef bytes = CFPropertyListCreateData(kCFAllocatorDefault, state, kCFPropertyListBinaryFormat_v1_0, 0, nullptr);
  EXPECT_NE(bytes, nullptr);
  if (length != nullptr) *length = CFDataGetLength(bytes);
  CFPropertyListRef back = CFPropertyListCreateWithData(kCFAllocatorDefault, bytes, 0, nullptr, nullptr);
  CFRelease(bytes);
  return back;
}

TEST(UmbravelComponent, EightSecondStereoRecordingTravelsInTheState) {
  fixtures::Folder dir;
  Reverb first;
  fixtures::Clap steady;
  // The clap lasts 9 s, longer than the state keeps, and with so large a decay value it stays loud
  // throughout, so its length is set by the limit and not by fading out.
  steady.decay = 1e6;
  steady.total = 9.0;
  steady.seconds = 9.0;
  ASSERT_EQ(importClap(first, dir, "sala de estar ç.wav", steady), noErr);
  first.setParam(umbravel::kTamanho, 150);
  CFPropertyListRef saved = nullptr;
  ASSERT_EQ(first.get(kAudioUnitProperty_ClassInfo, saved), noErr);
  auto dict = static_cast<CFDictionaryRef>(saved);
  // Borrowed from the dictionary and valid only as long as saved is, so neither data nor dict is
  // released.
  auto data = static_cast<CFDataRef>(CFDictionaryGetValue(dict, CFSTR("lugarSom")));
  ASSERT_NE(data, nullptr);
  // 8 s × 48000 frames × 2 channels × 2 bytes = 1,536,000 bytes, which is also why the serialised
  // state must come out above 1 << 20, or 1,048,576.
  EXPECT_EQ(CFDataGetLength(data), 8 * 48000 * 2 * 2);
  CFIndex length = 0;
  CFPropertyListRef restored = throughBytes(saved, &length);
  EXPECT_GT(length, 1 << 20);

  Reverb second;
  ASSERT_EQ(second.set(kAudioUnitProperty_ClassInfo, restored), noErr);
  CFPropertyListRef again = nullptr;
  ASSERT_EQ(second.get(kAudioUnitProperty_ClassInfo, again), noErr);
  // CFEqual compares contents, so the samples, the name and the parameters must survive the whole
  // trip from unit to bytes to a second unit and out again.
  EXPECT_TRUE(CFEqual(again, saved));
  EXPECT_EQ(second.param(umbravel::kTamanho), 150.0f);
  EXPECT_EQ(second.param(umbravel::kLugar), 0.0f);
  CFStringRef name = nullptr;
  second.get(kPropNome, name);
  EXPECT_EQ(utf8(name), "sala de estar ç");
  CFRelease(name);
  EXPECT_TRUE(status(second).hasRecording);
  for (CFPropertyListRef p : {saved, restored, again}) CFRelease(p);
}

TEST(UmbravelComponent, StateWithoutAValidRecordingClearsIt) {
  fixtures::Folder dir;
  Reverb fresh;
  CFPropertyListRef plain = nullptr;
  ASSERT_EQ(fresh.get(kAudioUnitProperty_ClassInfo, plain), noErr);
  EXPECT_EQ(CFDictionaryGetCount(static_cast<CFDictionaryRef>(plain)), 5 + 10) << "no recording keys";
  // 31 frames of two 16-bit channels, 124 bytes: too short to count as a recording. The 1000
  // frames below are long enough, so in the 96 kHz case it is the rate that rules the recording
  // out.
  const std::vector<uint8_t> pcm(31 * 2 * 2, 0x10);
  const std::vector<uint8_t> enough(1000 * 2 * 2, 0x10);
  struct Case {
    const char* what;
    const std::vector<uint8_t>* data;
    SInt32 rate, channels;
  } cases[] = {
      {"no keys", nullptr, 0, 0}, {"31 frames", &pcm, 48000, 2}, {"96 kHz", &enough, 96000, 2},
      {"3 channels", &enough, 48000, 3},
  };
  for (const Case& c : cases) {
    Reverb u;
    // Each case begins with a loaded recording, at generation 1 and with Lugar at 0. On an empty
    // unit there would be nothing to clear and the checks below would prove little.
    ASSERT_EQ(importClap(u, dir, "clap.wav", fixtures::Clap{}), noErr);
    // Works on a copy, so the recording keys added for one case do not leak into the next.
    CFMutableDictionaryRef state = CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, static_cast<CFDictionaryRef>(plain));
    if (c.data != nullptr) {
      CFDataRef d = CFDataCreate(kCFAllocatorDefault, c.data->data(), CFIndex(c.data->size()));
      CFDictionarySetValue(state, CFSTR("lugarSom"), d);
      CFRelease(d);
      vorlano::setNumber(state, CFSTR("lugarTaxa"), kCFNumberSInt32Type, &c.rate);
      vorlano::setNumber(state, CFSTR("lugarCanais"), kCFNumberSInt32Type, &c.channels);
    }
    // Read after the import, whose own wake-ups must not count towards the two expected from the
    // restore.
    const uint32_t wakes = u.own.wakeups.load();
    // An unusable recording does not make the restore fail: the parameters are still applied, and
    // the old recording is dropped rather than kept under a state it does not belong to.
    EXPECT_EQ(u.set(kAudioUnitProperty_ClassInfo, CFPropertyListRef(state)), noErr) << c.what;
    EXPECT_FALSE(status(u).hasRecording) << c.what;
    // The import made it 1 and the clearing makes it 2, so whoever watches the generation notices
    // a removal just as it does a new recording.
    EXPECT_EQ(status(u).generation, 2u) << c.what;
    EXPECT_EQ(u.own.wakeups.load(), wakes + 2) << c.what << ": Lugar back to 1, and the recording";
    CFRelease(state);
  }
  CFRelease(plain);
}

}  // namespace
