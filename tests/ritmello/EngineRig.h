// A Percu prepared over a synthetic sound section whose samples the test chooses, so what a voice
// reads is known exactly, and settings with every effect off.
#pragma once

#include <functional>
#include <vector>

#include "plugins/ritmello/Percu.h"

namespace vorlano::test {

using namespace ritmello;

// Every effect off, Volume 0 dB: a hit comes out at 0.62 times the voice's level.
inline PercuSettings dry() {
  PercuSettings s;
  s.delayMix = 0.0;
  s.reverbMix = 0.0;
  s.volume = 1.0;
  return s;
}

struct EngineRig {
  std::vector<int16_t> section;
  Percu engine;
  PercuSettings s = dry();
  std::vector<float> out[2];

  // `sample(sound, i)` gives sample i of each sound; a constant half scale by default.
  explicit EngineRig(double rate = 48000.0,
                     const std::function<int16_t(int, int)>& sample = [](int, int) { return int16_t(16384); })
      : section(size_t(kSectionSamples)) {
    for (int k = 0; k < kBatidaCount; ++k) {
      for (int i = 0; i < kBatidas[k].length; ++i) section[size_t(kBatidas[k].offset + i)] = sample(k, i);
    }
    engine.prepare(rate, section.data());
  }

  // Renders `frames` samples into `out` (appending).
  void run(int frames) {
    const size_t at = out[0].size();
    for (auto& c : out) c.resize(at + size_t(frames));
    float* const o[2] = {out[0].data() + at, out[1].data() + at};
    engine.process(o, frames, s);
  }

  int activeVoices() const {
    int n = 0;
    for (const Voz& v : engine.voices) n += v.active;
    return n;
  }
};

// A groove with one track playing `pattern` on `sound` at full volume and the other seven silent.
inline Groove oneTrack(int track, int sound, const char* pattern) {
  Linha rows[kTrackCount];
  for (int k = 0; k < kTrackCount; ++k) rows[k] = {uint8_t(sound), 0, uint8_t(k == track ? 100 : 0), pattern};
  return le(rows);
}

}  // namespace vorlano::test
