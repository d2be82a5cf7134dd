// What Slidora's tests share: the generated recordings as the bundle embeds them, the settings
// the parameter table's defaults give, and a reference that drives the Trombone engine directly
// the way the component frames a render (settings first, then the engine rendered up to each
// event, the event applied, and so on), so that what the component or the bundle renders can be
// compared with the engine sample for sample.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/Trombone.h"
#include "plugins/slidora/TromboneZones.h"

namespace vorlano::test {

// The section the build wrote (VORLANO_SLIDORA_AMOSTRAS), read once.
inline const std::vector<int16_t>& recordings() {
  static const std::vector<int16_t> samples = [] {
    std::vector<int16_t> s(slidora::kSectionSamples);
    std::FILE* f = std::fopen(VORLANO_SLIDORA_AMOSTRAS, "rb");
    if (f == nullptr) {
      ADD_FAILURE() << "cannot open " << VORLANO_SLIDORA_AMOSTRAS;
      return s;
    }
    const size_t read = std::fread(s.data(), 2, s.size(), f);
    std::fclose(f);
    EXPECT_EQ(read, s.size());
    return s;
  }();
  return samples;
}

inline std::vector<float> defaultParams() {
  std::vector<float> v(slidora::kParamCount);
  for (int i = 0; i < slidora::kParamCount; ++i) v[i] = slidora::kParams[i].defaultValue;
  return v;
}

// Settings from the defaults with some parameters changed: {id, value} pairs.
inline slidora::TromboneSettings settingsWith(std::initializer_list<std::pair<int, float>> changes,
                                     double tempo = 120.0) {
  std::vector<float> v = defaultParams();
  for (auto [id, value] : changes) v[id] = value;
  return slidora::makeTromboneSettings(v.data(), tempo);
}

// Every effect off, trip off, volume 0 dB: the output is the voice bus × 1.15, soft-clipped.
inline slidora::TromboneSettings dryVoices(std::initializer_list<std::pair<int, float>> more = {}) {
  std::vector<float> v = defaultParams();
  for (int id : {slidora::kUaUa, slidora::kTuba, slidora::kBichosAmount, slidora::kDistorcao,
                 slidora::kFlangerAmount, slidora::kDelayAmount, slidora::kReverbAmount, slidora::kViagem}) {
    v[id] = 0;
  }
  for (auto [id, value] : more) v[id] = value;
  return slidora::makeTromboneSettings(v.data(), 120.0);
}

inline std::unique_ptr<slidora::Trombone> preparedEngine(double rate = 48000.0) {
  auto engine = std::make_unique<slidora::Trombone>();
  engine->prepare(rate, recordings().data());
  return engine;
}

// The engine as the component drives it: one call per render of `frames` frames, the actions
// applied at their offsets (equal offsets in the order given).
struct Action {
  UInt32 offset;
  std::function<void(slidora::Trombone&)> apply;
};

inline void renderLikeTheComponent(slidora::Trombone& engine, const slidora::TromboneSettings& settings,
                                   std::vector<Action> actions, float* left, float* right,
                                   UInt32 frames) {
  std::stable_sort(actions.begin(), actions.end(),
                   [](const Action& a, const Action& b) { return a.offset < b.offset; });
  engine.configure(settings);
  UInt32 t = 0;
  for (const Action& a : actions) {
    if (a.offset > t) {
      engine.process(left + t, right + t, int(a.offset - t));
      t = a.offset;
    }
    a.apply(engine);
  }
  if (t < frames) engine.process(left + t, right + t, int(frames - t));
}

}  // namespace vorlano::test
