// Projects saved by users must keep loading. One state per product, saved by the bundle with
// settings away from the defaults (Ritmello with a groove of its own, Umbravel with a recording of
// its own), is kept in saved-states/; each is loaded through the bundle's setState and what a user
// set comes back. A change that makes an old state load differently fails here, and re-recording
// a state (VORLANO_UPDATE_STATES=1) is a deliberate decision that breaks users' projects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cf.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/state_blob.h"

namespace {

namespace sb = Steinberg;
namespace sv = Steinberg::Vst;
using vorlano::test::StartedBundle;

struct Value {
  sv::ParamID id;
  double plain;
};

struct SavedState {
  const char* product;
  const char* bundle;
  const char* presetName;
  std::vector<Value> values;
  // The plug-in's own keys, checked to come back byte for byte.
  std::vector<const char*> ownKeys;
};

// Ritmello's own groove: eight tracks of sound, length, pitch, volume, mute and sixteen step kinds
// (".xX<gv^?" in the text form).
std::vector<uint8_t> ownGroove() {
  const char* const patterns[8] = {"x..Xx..x<.x.", "..g.", "X.v.X.^.", "?x?x?x?x?x?x?x?x",
                                   "x", "....X", "<<..", "x.x.x.x.x.x.x.x."};
  std::vector<uint8_t> g;
  for (int t = 0; t < 8; ++t) {
    const std::string p = patterns[t];
    g.push_back(uint8_t(15 - 2 * t));            // sound
    g.push_back(uint8_t(p.size()));              // length
    g.push_back(uint8_t(int8_t(t * 3 - 12)));    // pitch
    g.push_back(uint8_t(40 + 8 * t));            // volume
    g.push_back(uint8_t(t == 5));                // mute
    for (int s = 0; s < 16; ++s) {
      const char c = s < int(p.size()) ? p[size_t(s)] : '.';
      g.push_back(uint8_t(std::string_view(".xX<gv^?").find(c)));
    }
  }
  return g;
}

// Umbravel's own recording in its stored form: 16-bit mono at 44.1 kHz, a short decaying click.
std::vector<uint8_t> ownRecording() {
  std::vector<uint8_t> pcm;
  for (int i = 0; i < 4410; ++i) {
    const int v = int(20000.0 * std::exp(-i / 600.0) * ((i / 7) % 2 ? 1 : -1));
    pcm.push_back(uint8_t(v & 0xFF));
    pcm.push_back(uint8_t((v >> 8) & 0xFF));
  }
  return pcm;
}

const std::vector<SavedState>& savedStates() {
  static const std::vector<SavedState> rows = {
      {"Murkett", VORLANO_MURKETT_BUNDLE, "Minha fita", {{0, 250}, {2, 70}, {5, 50}}, {}},
      {"Umbravel", VORLANO_UMBRAVEL_BUNDLE, "Minha sala", {{0, 0}, {3, 40}, {9, 45}},
       {"lugarSom", "lugarTaxa", "lugarCanais", "lugarNome"}},
      {"HotVorlano", VORLANO_HOTVORLANO_BUNDLE, "Meu amp", {{4, 70}, {5, 2}, {9, 3}}, {}},
      {"Ritmello", VORLANO_RITMELLO_BUNDLE, "Meu groove", {{2, 40}, {4, 3}, {6, 30}}, {"groove"}},
      {"Slidora", VORLANO_SLIDORA_BUNDLE, "Minha vara", {{1, 55}, {3, 20}, {9, 60}}, {}},
      {"Tinela", VORLANO_TINELA_BUNDLE, "Minha tinela", {{2, 30}, {5, 60}, {8, 1}}, {}},
  };
  return rows;
}

std::string statePath(const SavedState& row) {
  return std::string(VORLANO_SAVED_STATES_DIR) + "/" + row.product + ".vstate";
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void setNumber(CFMutableDictionaryRef dict, CFStringRef key, double value) {
  CFNumberRef n = CFNumberCreate(nullptr, kCFNumberDoubleType, &value);
  CFDictionarySetValue(dict, key, n);
  CFRelease(n);
}

void setData(CFMutableDictionaryRef dict, CFStringRef key, const std::vector<uint8_t>& bytes) {
  CFDataRef d = CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
  CFDictionarySetValue(dict, key, d);
  CFRelease(d);
}

CFStringRef keyOf(const std::string& key) {
  return CFStringCreateWithCString(nullptr, key.c_str(), kCFStringEncodingUTF8);
}

// What the bundle saves after the row's settings reached it through its setState.
std::vector<uint8_t> writeState(const SavedState& row) {
  StartedBundle b(vorlano::test::bundleModule(row.bundle));
  std::vector<uint8_t> plain;
  EXPECT_TRUE(b.instance->saveState(plain));
  CFMutableDictionaryRef dict = vorlano::test::stateDictionary(plain);
  EXPECT_NE(dict, nullptr);
  if (dict == nullptr) return {};
  CFStringRef name = keyOf(row.presetName);
  CFDictionarySetValue(dict, CFSTR("name"), name);
  CFRelease(name);
  for (const Value& v : row.values) {
    CFStringRef key = keyOf("param" + std::to_string(v.id));
    setNumber(dict, key, v.plain);
    CFRelease(key);
  }
  if (std::string(row.product) == "Ritmello") setData(dict, CFSTR("groove"), ownGroove());
  if (std::string(row.product) == "Umbravel") {
    setData(dict, CFSTR("lugarSom"), ownRecording());
    setNumber(dict, CFSTR("lugarTaxa"), 44100);
    setNumber(dict, CFSTR("lugarCanais"), 1);
    CFDictionarySetValue(dict, CFSTR("lugarNome"), CFSTR("Minha sala.wav"));
  }
  EXPECT_EQ(b.instance->loadState(vorlano::test::stateBlob(dict)), sb::kResultOk);
  CFRelease(dict);
  std::vector<uint8_t> saved;
  EXPECT_TRUE(b.instance->saveState(saved));
  return saved;
}

struct SavedStates : ::testing::TestWithParam<SavedState> {};

TEST_P(SavedStates, LoadWithWhatTheUserSet) {
  const SavedState& row = GetParam();
  if (std::getenv("VORLANO_UPDATE_STATES") != nullptr) {
    const std::vector<uint8_t> fresh = writeState(row);
    ASSERT_FALSE(fresh.empty());
    std::ofstream(statePath(row), std::ios::binary)
        .write(reinterpret_cast<const char*>(fresh.data()), std::streamsize(fresh.size()));
  }
  const std::vector<uint8_t> stored = readFile(statePath(row));
  ASSERT_FALSE(stored.empty()) << "no stored state " << statePath(row)
                               << " (VORLANO_UPDATE_STATES=1 writes it)";

  StartedBundle b(vorlano::test::bundleModule(row.bundle));
  ASSERT_EQ(b.instance->loadState(stored), sb::kResultOk);
  sv::IEditController& c = b.instance->controller();
  for (const Value& v : row.values) {
    EXPECT_NEAR(c.normalizedParamToPlain(v.id, c.getParamNormalized(v.id)), v.plain, 1e-4)
        << row.product << " parameter " << v.id;
  }

  std::vector<uint8_t> again;
  ASSERT_TRUE(b.instance->saveState(again));
  CFMutableDictionaryRef before = vorlano::test::stateDictionary(stored);
  CFMutableDictionaryRef after = vorlano::test::stateDictionary(again);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(vorlano::test::stateName(again), row.presetName);
  for (const char* key : row.ownKeys) {
    CFStringRef k = keyOf(key);
    CFTypeRef was = CFDictionaryGetValue(before, k);
    CFTypeRef is = CFDictionaryGetValue(after, k);
    EXPECT_NE(was, nullptr) << key;
    EXPECT_TRUE(was != nullptr && is != nullptr && CFEqual(was, is)) << row.product << " lost " << key;
    CFRelease(k);
  }
  if (std::string(row.product) == "Ritmello") {
    auto groove = static_cast<CFDataRef>(CFDictionaryGetValue(after, CFSTR("groove")));
    ASSERT_NE(groove, nullptr);
    const std::vector<uint8_t> expected = ownGroove();
    ASSERT_EQ(size_t(CFDataGetLength(groove)), expected.size());
    EXPECT_EQ(std::memcmp(CFDataGetBytePtr(groove), expected.data(), expected.size()), 0);
  }
  if (std::string(row.product) == "Umbravel") {
    auto pcm = static_cast<CFDataRef>(CFDictionaryGetValue(after, CFSTR("lugarSom")));
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(CFDataGetLength(pcm), 4410 * 2);
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(after, CFSTR("lugarNome")), CFSTR("Minha sala.wav")));
  }
  CFRelease(before);
  CFRelease(after);
}

INSTANTIATE_TEST_SUITE_P(EveryProduct, SavedStates, ::testing::ValuesIn(savedStates()),
                         [](const ::testing::TestParamInfo<SavedState>& info) {
                           return std::string(info.param.product);
                         });

}  // namespace
