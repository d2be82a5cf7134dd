// The impulse worker: when a request is rebuilt, which writes wake the worker, the offline path
// that builds inside render, Initialize without a worker thread, and publishing and freeing
// responses while the audio thread renders (meant to run under the thread sanitizer too).
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <functional>
#include <thread>

#include "framework/component/ParamTable.h"
#include "plugins/umbravel/Importa.h"
#include "plugins/umbravel/UmbravelTables.h"
#include "tests/umbravel/umbravel_host.h"

namespace {
// Atomic because the replacement below can be called from any thread while a test sets it.
std::atomic<bool> failThreadCreation{false};
}

// Lets a test refuse every new thread; forwards to the system otherwise.
extern "C" __attribute__((visibility("default"))) int pthread_create(pthread_t* thread,
                                                                    const pthread_attr_t* attr,
                                                                    void* (*start)(void*), void* arg) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  // RTLD_NEXT finds the definition after this one; a direct call by name would come straight back
  // here. The lookup is done once and kept.
  static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  // EAGAIN is what the real call returns when the system is short of resources, so callers see an
  // ordinary failure.
  if (failThreadCreation.load()) return EAGAIN;
  return next(thread, attr, start, arg);
}

using namespace vorlano::test;
using namespace umbravel;

namespace {

// The worker's inputs without a component: parameters at their defaults, an engine, a flag.
struct Bench {
  std::atomic<float> params[kParamCount];
  umbravel::LugarEngine dsp;
  std::atomic<bool> initialized{true};
  Oficina o;
  Bench() {
    for (int i = 0; i < kParamCount; ++i) params[i].store(kParams[i].defaultValue);
  }
  // The result points into this Bench, so it must not outlive it.
  Bancada bancada() { return {params, &dsp, &initialized}; }
};

std::shared_ptr<const umbravel::Amostra> clap(size_t n) {
  auto a = std::make_shared<umbravel::Amostra>();
  a->left.assign(n, 0.0f);
  // The remainder runs from 0 to 12, so the factor lies between -1 and 1, and the first sample is
  // -1. There is no random source: the same n gives the same samples.
  for (size_t i = 0; i < n; ++i) a->left[i] = float(std::exp(-double(i) / 800.0) * ((i * 7919) % 13 - 6.0) / 6.0);
  a->right = a->left;
  return a;
}

// The steps run in order on one Bench, each starting from the state the last one left, so moving
// or removing a step changes what the later ones mean. Room 0 falls back to room 1 while no
// recording is held, which is why switching between them then builds nothing.
TEST(Worker, RebuildsOnlyWhenTheRequestChanges) {
  Bench bench;
  preparaOficina(bench.o, bench.dsp, 44100.0);
  auto set = [&](ParamId id, float v) { bench.params[id].store(v); };
  auto store = [&](std::shared_ptr<const umbravel::Amostra> a) { guardaMeu(bench.o, std::move(a), nullptr, nullptr, 0, 0); };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool builds;
  } steps[] = {
      {"first request", [] {}, true},
      {"nothing changed", [] {}, false},
      {"mix, tone, low cut, pre-delay, wobble, width",
       [&] { for (ParamId id : {kMix, kTom, kCortaGrave, kEspera, kEnjoo, kLargura}) set(id, kParams[id].minValue); },
       false},
      {"reversed", [&] { set(kContrario, 1); }, true},
      {"room 0 without a recording is room 1", [&] { set(kLugar, 0); }, false},
      {"a recording arrives", [&] { store(clap(3000)); }, true},
      {"the same recording", [] {}, false},
      {"another recording", [&] { store(clap(2000)); }, true},
      {"recording cleared", [&] { store(nullptr); }, true},
      {"room 1 again", [&] { set(kLugar, 1); }, false},
      {"size", [&] { set(kTamanho, 50); }, true},
      {"tail", [&] { set(kCauda, 60); }, true},
  };
  for (const Step& s : steps) {
    s.change();
    bench.dsp.retired.store(new umbravel::Resposta);  // a response the engine gave back: freed either way
    EXPECT_EQ(trabalha(bench.o, bench.bancada()), s.builds) << s.what;
    EXPECT_EQ(bench.dsp.retired.load(), nullptr) << s.what;
  }
  EXPECT_EQ(bench.o.built.rate, 44100.0);  // the rate Initialize prepared, not a later format
  EXPECT_EQ(bench.o.builds.load(), 7u);
  std::lock_guard hold(bench.o.recordingLock);
  EXPECT_GT(bench.o.responseSeconds, 0.0f);
  EXPECT_EQ(*std::max_element(std::begin(bench.o.envelope), std::end(bench.o.envelope)), 1.0f);
}

TEST(Worker, WakeUpsFollowTheParametersThatShapeTheResponse) {
  Reverb u;
  auto wakes = [&](auto&& change) {
    const uint32_t before = u.own.wakeups.load();
    change();
    return u.own.wakeups.load() - before;
  };
  for (AudioUnitParameterID id = 0; id < kParamCount; ++id) {
    // The write has to be a real change, so the maximum is used where the default is already the
    // minimum.
    const float other = kParams[id].minValue == kParams[id].defaultValue ? kParams[id].maxValue : kParams[id].minValue;
    const uint32_t expected = shapesResponse(id) ? 1 : 0;
    EXPECT_EQ(wakes([&] { u.setParam(id, other); }), expected) << id;
    EXPECT_EQ(wakes([&] { u.setParam(id, other); }), 0u) << id << " same value";
    // 1000 past the limit is clamped back to the value already set, and an unchanged value must
    // not wake the worker.
    const float beyond = other == kParams[id].minValue ? other - 1000 : other + 1000;
    EXPECT_EQ(wakes([&] { u.setParam(id, beyond); }), 0u) << id << " clamped to the same";
    EXPECT_EQ(wakes([&] { u.setParam(id, NAN); }), 0u) << id << " not finite";
    AudioUnitParameterEvent e{};
    e.scope = kAudioUnitScope_Global;
    e.parameter = id;
    e.eventType = kParameterEvent_Ramped;
    // The parameter still holds the other value, so ending at the default is a change again. It
    // also puts the parameters back at their defaults for the preset checks below.
    e.eventValues.ramp.endValue = kParams[id].defaultValue;
    EXPECT_EQ(wakes([&] { AudioUnitScheduleParameters(u, &e, 1); }), expected) << id << " scheduled";
  }
  AUPreset preset{3, nullptr};
  // Wake-ups are counted per changed parameter, not per preset.
  EXPECT_EQ(wakes([&] { u.set(kAudioUnitProperty_PresentPreset, preset); }), 3u);  // Lugar, Tamanho, Contrário
  EXPECT_EQ(wakes([&] { u.set(kAudioUnitProperty_PresentPreset, preset); }), 0u);
  preset.presetNumber = 0;
  u.set(kAudioUnitProperty_PresentPreset, preset);
  CFPropertyListRef state = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_ClassInfo, state), noErr);  // preset 0, no recording
  preset.presetNumber = 8;                                         // Jonas: Lugar, Tamanho change
  u.set(kAudioUnitProperty_PresentPreset, preset);
  EXPECT_EQ(wakes([&] { u.set(kAudioUnitProperty_ClassInfo, state); }), 2u + 1u);  // + the cleared recording
  CFRelease(state);
}

TEST(Worker, OfflineRenderBuildsInsideRender) {
  StereoIO io(512);
  Reverb a;
  a.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  a.setParam(kTamanho, 40);
  ASSERT_EQ(AudioUnitInitialize(a), noErr);
  paraOficina(a.own);  // no worker from here on
  // The count is taken after the worker has stopped, so a later build can be put down to render.
  const uint32_t built = a.own.builds.load();
  a.setParam(kContrario, 1);
  renderBlocks(a, io, 2, 512);
  EXPECT_EQ(a.own.builds.load(), built) << "real-time render never builds";
  a.set(kAudioUnitProperty_OfflineRender, UInt32(1));
  renderBlocks(a, io, 4, 512);
  // Four offline blocks share one build, because after it the request is met.
  EXPECT_EQ(a.own.builds.load(), built + 1);

  // After a reset, the unit plays exactly what a unit reversed from the start plays.
  Reverb b;
  b.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  b.setParam(kTamanho, 40);
  b.setParam(kContrario, 1);
  ASSERT_EQ(AudioUnitInitialize(b), noErr);
  AudioUnitReset(a, kAudioUnitScope_Global, 0);
  double wet = 0;
  for (int block = 0; block < 24; ++block) {
    // A single unit sample at the start of block 0 and zeros there afterwards, set before both
    // renders, as the two units share one io.
    io.in[0][0] = io.in[1][0] = block == 0 ? 1.0f : 0.0f;
    ASSERT_EQ(render(a, 512, io.buffers(512)), noErr);
    // Copied because b renders into the same buffers.
    const std::vector<float> fromA = io.out[0];
    ASSERT_EQ(render(b, 512, io.buffers(512)), noErr);
    for (int i = 0; i < 512; ++i) {
      ASSERT_EQ(fromA[i], io.out[0][i]) << block << " " << i;
      // Block 0 is skipped since the dry impulse enters there; energy in the later blocks shows
      // that the two units agree on a reverb and not on silence.
      if (block > 0) wet += double(io.out[0][i]) * io.out[0][i];
    }
  }
  EXPECT_GT(wet, 0.01);
}

TEST(Worker, InitializeFailsWithoutAWorkerThread) {
  StereoIO io(64);
  Reverb u;
  u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  failThreadCreation.store(true);
  const OSStatus refused = AudioUnitInitialize(u);
  // Put back before any check, so that neither the second Initialize nor a later test meets the
  // refusal.
  failThreadCreation.store(false);
  EXPECT_EQ(refused, kAudioUnitErr_FailedInitialization);
  EXPECT_EQ(render(u, 64, io.buffers(64)), kAudioUnitErr_Uninitialized);
  // The same instance has to start once threads can be created again, so a failed attempt must not
  // block the next.
  EXPECT_EQ(AudioUnitInitialize(u), noErr);
  EXPECT_EQ(render(u, 64, io.buffers(64)), noErr);
}

// The worker publishes and frees responses, a host thread changes the request and the recording,
// switches offline rendering on and off and polls the status, while the audio thread renders,
// builds when offline and retires responses at its crossfades.
TEST(Worker, PublishAndFreeWhileRendering) {
  StereoIO io(64);
  // (i * 37) % 17 lies between 0 and 16, so the input stays within -1 to 1 and is the same on each
  // run.
  for (int i = 0; i < 64; ++i) io.in[0][i] = io.in[1][i] = float((i * 37) % 17 - 8) / 8.0f;
  Reverb u;
  u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  u.setParam(kTamanho, 20);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  std::atomic<bool> done{false};
  std::thread host([&] {
    const std::vector<uint8_t> pcm = pcm16(*clap(4000), 2);
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, pcm.data(), CFIndex(pcm.size()));
    // The changes go round with periods 2, 3, 4, 5 and 7, so their combinations repeat only after
    // 420 passes; reversal, size, room, new recordings and offline switching meet in many
    // different ways.
    for (int k = 0; !done.load(); ++k) {
      u.setParam(kContrario, float(k % 2));
      u.setParam(kTamanho, 20.0f + float(k % 3));
      u.setParam(kLugar, float(k % 4 == 0 ? 0 : 1));
      if (k % 5 == 0) abreDados(u.own, data, CFSTR("estresse"), 48000, 2);
      u.set(kAudioUnitProperty_OfflineRender, UInt32(k % 7 < 3));  // the render builds too
      uint8_t status[kEstadoBytes];
      u.get(kPropEstado, status);
      CFStringRef name = nullptr;
      u.get(kPropNome, name);
      CFRelease(name);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Held for the whole loop, as one pass in five hands the same data in again.
    CFRelease(data);
  });
  for (int block = 0; block < 3000; ++block) ASSERT_EQ(render(u, 64, io.buffers(64)), noErr);
  done.store(true);
  // The thread uses u and done by reference, so it has to end before they go out of scope.
  host.join();
  EXPECT_GT(u.own.builds.load(), 2u);
  for (float s : io.out[0]) ASSERT_TRUE(std::isfinite(s));
}

}  // namespace
