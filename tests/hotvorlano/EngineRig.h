// A HotEngine driven the way the component drives it, for the engine tests: prepared at a rate and
// channel count, fed whole signals in host-sized blocks, with settings that can change per block.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "plugins/hotvorlano/HotEngine.h"

namespace vorlano::test {

using Signal = std::vector<std::vector<float>>;  // one vector per channel

// Every stage transparent: no gate, drive, flanger, amplifier or tone; wet only.
inline hotvorlano::HotSettings cleanSettings() {
  hotvorlano::HotSettings s;
  s.gateDb = -80;
  s.drive = 0;
  s.flanger = 0;
  s.feedback = 0;
  s.amp = 0;
  return s;
}

inline Signal noise(int channels, int frames, uint32_t seed, float amplitude = 0.5f) {
  Signal sig(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& ch : sig) {
    for (float& x : ch) {
      seed = seed * 1664525u + 1013904223u;
      x = amplitude * (float(seed >> 8) / 8388608.0f - 1.0f);
    }
  }
  return sig;
}

inline Signal sine(int channels, int frames, double cyclesPerSample, float amplitude) {
  Signal sig(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& ch : sig) {
    for (int i = 0; i < frames; ++i) ch[size_t(i)] = amplitude * float(std::sin(2 * M_PI * cyclesPerSample * i));
  }
  return sig;
}

struct Rig {
  hotvorlano::HotEngine engine;
  explicit Rig(double rate, int channels = 2) { engine.prepare(rate, channels); }

  // Renders all of `in` in blocks of `block` frames; `before(start, s)` may change the settings of
  // the block that starts at frame `start`.
  Signal run(const Signal& in, hotvorlano::HotSettings s, int block = 256,
             const std::function<void(int, hotvorlano::HotSettings&)>& before = {}) {
    const int channels = int(in.size());
    const int frames = int(in[0].size());
    Signal out(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
    for (int start = 0; start < frames; start += block) {
      if (before) before(start, s);
      const int n = std::min(block, frames - start);
      const float* ip[2] = {};
      float* op[2] = {};
      for (int c = 0; c < channels; ++c) {
        ip[c] = in[size_t(c)].data() + start;
        op[c] = out[size_t(c)].data() + start;
      }
      engine.render(ip, op, n, s);
    }
    return out;
  }
};

}  // namespace vorlano::test
