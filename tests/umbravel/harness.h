// Shared pieces of the room reverb engine tests: seeded noise, settings that leave only the
// convolution (and the fixed low-pass at 0.45 fs) in the wet path, and a renderer that feeds
// an engine in host blocks of a given size.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/umbravel/LugarEngine.h"
#include "plugins/umbravel/Monta.h"

namespace vorlano::test {

constexpr double kFs = 48000.0;

struct Noise {
  uint32_t x;
  float next() {
    x = 1664525u * x + 1013904223u;
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
  }
  std::vector<float> block(size_t n) {
    std::vector<float> v(n);
    for (float& s : v) s = next();
    return v;
  }
};

// Wet only, high-pass at 0 Hz (exactly transparent), low-pass at its 0.45 fs limit.
inline umbravel::LugarSettings wetOnly() {
  umbravel::LugarSettings s;
  s.lowCutHz = 0.0;
  s.toneHz = 1e9;
  s.mix = 1.0;
  return s;
}

// A response made of these samples, unnormalised.
inline umbravel::Resposta* response(const std::vector<float>& l, const std::vector<float>& r) {
  return umbravel::reparte(l, r, 1.0).release();
}

inline umbravel::Resposta* impulse(float gain) { return response({gain}, {gain}); }

struct Stereo {
  std::vector<float> ch[2];
};

// Renders `in` through `e` in host blocks of `block` samples.
inline Stereo render(umbravel::LugarEngine& e, const Stereo& in, int block, const umbravel::LugarSettings& s) {
  const size_t n = in.ch[0].size();
  Stereo out;
  out.ch[0].assign(n, 0.0f);
  out.ch[1].assign(n, 0.0f);
  for (size_t at = 0; at < n; at += block) {
    const int frames = static_cast<int>(std::min<size_t>(block, n - at));
    const float* src[2] = {in.ch[0].data() + at, in.ch[1].data() + at};
    float* dst[2] = {out.ch[0].data() + at, out.ch[1].data() + at};
    e.process(src, dst, frames, 2, s);
  }
  return out;
}

inline Stereo constant(size_t n, float v) {
  Stereo s;
  s.ch[0].assign(n, v);
  s.ch[1].assign(n, v);
  return s;
}

}  // namespace vorlano::test
