// A host's saved project on arbitrary bytes, through the whole path: the first byte picks one of
// the six bundles, the rest is the stream its VST 3 setState reads (length field, property list,
// the component's state keys, each plug-in's own). Whatever it takes or refuses, the plug-in then
// renders a block of finite samples, saves a state, and takes back the state it saved.
//
// The six bundles are loaded once, each object started as a host starts one, and set back to its
// saved defaults before every input, so an input means the same whichever came before it.
//
// With VORLANO_FUZZ_SEEDS set to a folder, the target first writes real saved states there, in
// the form of its inputs: each plug-in's defaults (binary and XML), each factory preset, and the
// reverb with a recording of its own; and the states kept in tests/vst3/saved-states/.
// fuzz-libs: vorlano_vst3host vorlano_platform
// fuzz-bundles: Murkett Umbravel HotVorlano Ritmello Slidora Tinela
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/cf.h"
#include "tests/support/state_blob.h"
#include "tools/host/libvst3host/HostObjects.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;

constexpr const char* kProducts[] = {"Murkett", "Umbravel", "HotVorlano", "Ritmello", "Slidora", "Tinela"};
constexpr int kProductCount = 6;
constexpr int kBlock = 256;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_state: %s\n", what);
    std::abort();
  }
}

struct Bundle {
  std::unique_ptr<Module> module;
  RunLoop loop;
  HostApplication context{&loop};
  HandlerRecorder handler;
  std::unique_ptr<Instance> instance;
  std::vector<uint8_t> defaults;
  Block block{kBlock, true};
  int note = 0;

  void start(const std::string& path) {
    std::string error;
    module = Module::open(path, error);
    check(module != nullptr, error.c_str());
    instance = Instance::create(*module->factory(), error);
    check(instance != nullptr, error.c_str());
    check(instance->start(&context, &handler, 48000, kBlock, sv::kRealtime) == sb::kResultOk, "start");
    block.processMode = sv::kRealtime;
    check(instance->saveState(defaults), "saving the defaults");
  }

  // One block: noise into an effect, a note into an instrument.
  void render() {
    if (instance->isInstrument()) {
      block.events.noteOn(0, 0, 48 + note % 24, 0.9f);
      block.events.noteOff(kBlock / 2, 0, 48 + (note + 23) % 24);
      ++note;
    } else {
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kBlock; ++i) block.in(c)[i] = float((i * 7919 + c * 104729) % 2001 - 1000) / 2000.0f;
    }
    Transport{48000, 120, true, 0, 0}.fill(block.context);
    check(block.run(instance->processor(), kBlock) == sb::kResultOk, "process");
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kBlock; ++i) check(std::isfinite(block.out(c)[i]), "a non-finite sample");
  }

  void pump() {
    loop.pump();
    handler.clear();
  }
};

Bundle* gBundles = nullptr;

// ---- seeds --------------------------------------------------------------------------------------

void writeSeed(const std::string& folder, const std::string& name, int product, const std::vector<uint8_t>& state) {
  std::ofstream out(folder + "/" + name, std::ios::binary);
  const char pick = char(product);
  out.write(&pick, 1);
  out.write(reinterpret_cast<const char*>(state.data()), std::streamsize(state.size()));
}

// A saved state's dictionary, changed by `edit`, saved again in `format`.
template <class Edit>
std::vector<uint8_t> rewritten(const std::vector<uint8_t>& state, CFPropertyListFormat format, Edit edit) {
  CFMutableDictionaryRef dict = vorlano::test::stateDictionary(state);
  check(dict != nullptr, "reading a saved state");
  edit(dict);
  std::vector<uint8_t> out = vorlano::test::stateBlob(dict, format);
  CFRelease(dict);
  return out;
}

void setNumber(CFMutableDictionaryRef dict, CFStringRef key, SInt32 value) {
  CFNumberRef n = CFNumberCreate(nullptr, kCFNumberSInt32Type, &value);
  CFDictionarySetValue(dict, key, n);
  CFRelease(n);
}

void writeSeeds(const std::string& folder) {
  for (int p = 0; p < kProductCount; ++p) {
    Bundle& b = gBundles[p];
    const std::string product = kProducts[p];
    writeSeed(folder, product + "-defaults", p, b.defaults);
    std::ifstream kept(std::string(VORLANO_SOURCE_DIR) + "/tests/vst3/saved-states/" + product + ".vstate",
                       std::ios::binary);
    if (kept) writeSeed(folder, product + "-kept", p, {std::istreambuf_iterator<char>(kept), {}});
    writeSeed(folder, product + "-defaults-xml", p,
              rewritten(b.defaults, kCFPropertyListXMLFormat_v1_0, [](CFMutableDictionaryRef) {}));
    // Every factory preset, chosen as a host chooses one, then saved.
    if (const auto preset = b.instance->programChangeParameter()) {
      sv::ParameterInfo info{};
      for (const sv::ParameterInfo& i : b.instance->parameters())
        if (i.id == *preset) info = i;
      for (int k = 0; k <= info.stepCount; ++k) {
        b.instance->controller().setParamNormalized(*preset, info.stepCount > 0 ? double(k) / info.stepCount : 0.0);
        b.render();
        b.pump();
        std::vector<uint8_t> state;
        check(b.instance->saveState(state), "saving a preset");
        writeSeed(folder, product + "-preset-" + std::to_string(k), p, state);
      }
    }
    b.instance->loadState(b.defaults);
    b.pump();
  }
  // The reverb playing a short recording of the user's: a decaying mono burst, 16-bit, 48 kHz,
  // and room 0, the one that plays it.
  std::vector<uint8_t> pcm(2 * 3000);
  uint32_t noise = 1;
  for (size_t i = 0; i < pcm.size() / 2; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const auto sample = int16_t(double(int32_t(noise) >> 16) * std::exp(-double(i) / 600.0));
    pcm[2 * i] = uint8_t(sample);
    pcm[2 * i + 1] = uint8_t(uint16_t(sample) >> 8);
  }
  const std::vector<uint8_t> withRecording =
      rewritten(gBundles[1].defaults, kCFPropertyListBinaryFormat_v1_0, [&](CFMutableDictionaryRef dict) {
        CFDataRef sound = CFDataCreate(nullptr, pcm.data(), CFIndex(pcm.size()));
        CFDictionarySetValue(dict, CFSTR("lugarSom"), sound);
        CFRelease(sound);
        setNumber(dict, CFSTR("lugarTaxa"), 48000);
        setNumber(dict, CFSTR("lugarCanais"), 1);
        CFDictionarySetValue(dict, CFSTR("lugarNome"), CFSTR("palmas.wav"));
        const float room = 0;
        CFNumberRef n = CFNumberCreate(nullptr, kCFNumberFloat32Type, &room);
        CFDictionarySetValue(dict, CFSTR("param0"), n);
        CFRelease(n);
      });
  check(gBundles[1].instance->loadState(withRecording) == sb::kResultOk, "the reverb refuses its recording");
  gBundles[1].pump();
  writeSeed(folder, "Umbravel-recording", 1, withRecording);
  gBundles[1].instance->loadState(gBundles[1].defaults);
  gBundles[1].pump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gBundles = new Bundle[kProductCount];  // kept for the process: hosts keep modules loaded too
  for (int p = 0; p < kProductCount; ++p)
    gBundles[p].start(std::string(VORLANO_VST3_DIR) + "/" + kProducts[p] + ".vst3");
  if (const char* folder = std::getenv("VORLANO_FUZZ_SEEDS")) writeSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  Bundle& b = gBundles[bytes[0] % kProductCount];
  check(b.instance->loadState(b.defaults) == sb::kResultOk, "the defaults refused");
  b.pump();

  const std::vector<uint8_t> input(bytes + 1, bytes + size);
  const bool taken = b.instance->loadState(input) == sb::kResultOk;
  b.pump();
  b.render();

  std::vector<uint8_t> saved;
  check(b.instance->saveState(saved), "getState failed");
  if (taken) {
    check(b.instance->loadState(saved) == sb::kResultOk, "the plug-in refuses the state it saved");
    b.pump();
    b.render();
  }
  return 0;
}
