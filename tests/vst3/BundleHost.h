// Reaching the built test bundles the way a host does: the module loaded with dlopen, objects made
// through its factory, driven only through the VST 3 interfaces.
//
// The bundles' paths come from the build (VORLANO_TEST_EFFECT_BUNDLE, VORLANO_TEST_INSTRUMENT_BUNDLE).
// A test's instance gets a host context that offers a run loop, so the bundle's main-queue work
// (host edits, re-read requests) runs only when the test pumps that loop, on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace vst3test {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

constexpr sv::ParamID kPresetId = 1000;
constexpr sv::ParamID kMidiFirst = 2000;
constexpr sv::ParamID kPitchBendId = 2129;

// The two bundles: the test effect (gain 0 "Ganho" dB −24..24, 1 "Modo" indexed 0..2 named
// Limpo/Sujo/Mudo, 2 "Mix" % 0..100; presets Padrão, Alto, Silêncio) and the test instrument
// (0 "Volume" % 0..100, 1 "Transpor" semitones −12..12; presets Teste, Grave).
inline std::unique_ptr<Module> openModule(const char* path) {
  std::string error;
  auto opened = Module::open(path, error);
  if (!opened) ADD_FAILURE() << error;
  return opened;
}

inline Module& effectModule() {
  static std::unique_ptr<Module> m = openModule(VORLANO_TEST_EFFECT_BUNDLE);
  return *m;
}

inline Module& instrumentModule() {
  static std::unique_ptr<Module> m = openModule(VORLANO_TEST_INSTRUMENT_BUNDLE);
  return *m;
}

inline std::string tuidText(const sb::TUID id) { return std::string(reinterpret_cast<const char*>(id), 16); }

// One plug-in object of a module for the length of a test, started as a host starts one before
// rendering unless told otherwise. Members are destroyed in reverse order: the object first.
struct Started {
  RunLoop loop;
  HostApplication context;
  HandlerRecorder handler;
  std::unique_ptr<Instance> instance;

  // Without `offerLoop` the context offers no run loop, like a headless host's.
  explicit Started(Module& module, bool start = true, bool offerLoop = true)
      : context(offerLoop ? &loop : nullptr) {
    constexpr double rate = 48000.0;
    constexpr int maxBlock = 1024;
    std::string error;
    instance = Instance::create(*module.factory(), error);
    EXPECT_NE(instance, nullptr) << error;
    if (instance != nullptr && start) {
      EXPECT_EQ(instance->start(&context, &handler, rate, maxBlock, sv::kRealtime), sb::kResultOk);
    }
  }
  ~Started() {
    loop.pump();  // whatever the object left on the main queue
    instance.reset();
  }

  sv::IAudioProcessor& processor() const { return instance->processor(); }
  sv::IEditController& controller() const { return instance->controller(); }
  sv::IComponent& component() const { return instance->component(); }

  // Restart requests the host received so far.
  int restarts() const {
    int n = 0;
    for (const HostEdit& e : handler.edits()) n += e.kind == HostEdit::Restart;
    return n;
  }
  bool pumpUntilRestarts(int n) {
    return loop.pumpUntil([&] { return restarts() >= n; }, std::chrono::seconds(5));
  }
};

// The plain value the controller reports for a parameter (normalised, converted back).
inline double plainValue(sv::IEditController& c, sv::ParamID id) {
  return c.normalizedParamToPlain(id, c.getParamNormalized(id));
}

}  // namespace vst3test
