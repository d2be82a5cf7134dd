// The engine's signal path around the convolution: mix and bypass, settings that must not
// change a single bit, pre-delay, non-finite input, mono, in-place buffers and reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/umbravel/harness.h"

namespace {

using vorlano::test::kFs;
using vorlano::test::Stereo;

// Equality here is bitwise: 0.0 and -0.0 count as different, while NaNs with identical bits match.
// Sizes are compared first, so memcmp cannot read past the shorter channel.
bool same(const Stereo& a, const Stereo& b) {
  for (int c = 0; c < 2; ++c)
    if (a.ch[c].size() != b.ch[c].size() ||
        std::memcmp(a.ch[c].data(), b.ch[c].data(), a.ch[c].size() * sizeof(float)) != 0)
      return false;
  return true;
}

// One generator fills both channels in turn, and the same seed gives the same input again, which
// the bit-exact comparisons below rely on.
Stereo noiseInput(size_t n, uint32_t seed) {
  vorlano::test::Noise noise{seed};
  Stereo in;
  for (auto& ch : in.ch) ch = noise.block(n);
  return in;
}

// The fixed seed makes each call build an identical but separate response, so two engines can be
// compared bit for bit without sharing one object. At 3000 samples it spans several of the
// engine's 512-sample partitions.
umbravel::Resposta* roomLike() {
  vorlano::test::Noise noise{77};
  std::vector<float> l(3000), r(3000);
  for (size_t j = 0; j < l.size(); ++j) {
    // The envelope falls from 1 to about e^-4, or 0.018, at the end. The float factor comes first,
    // so the division by the size is not an integer one.
    const float env = std::exp(-4.0f * j / l.size());
    l[j] = noise.next() * env;
    r[j] = noise.next() * env;
  }
  return vorlano::test::response(l, r);
}

// A new engine per call keeps state from leaking between renders. The response is in `pending`
// before the first block, so it plays from the start; null leaves the engine without one.
Stereo renderFresh(umbravel::Resposta* r, const Stereo& in, const umbravel::LugarSettings& s, int block = 256) {
  umbravel::LugarEngine e;
  e.prepare(kFs);
  if (r != nullptr) e.pending.store(r);
  return vorlano::test::render(e, in, block, s);
}

TEST(LugarEngine, MixAndBypassSetDryAndWetGains) {
  struct Case {
    double mix;
    bool bypass;
    double expected;  // dry + wet for a DC input through a unit response
  };
  // The sums fit a law where dry is min(1, 2(1 - mix)) and wet is min(1, 2 mix): at 0.25 that is 1
  // + 0.5, at 0.5 it is 1 + 1. Mix 0 and mix 1 both give 1, so this table alone cannot tell dry
  // from wet.
  const Case cases[] = {
      {0.0, false, 1.0}, {0.25, false, 1.5}, {0.5, false, 2.0},
      {0.75, false, 1.5}, {1.0, false, 1.0}, {0.5, true, 1.0},
  };
  for (const Case& c : cases) {
    umbravel::LugarSettings s = vorlano::test::wetOnly();
    s.mix = c.mix;
    s.bypass = c.bypass;
    const Stereo out = renderFresh(vorlano::test::impulse(1.0f), vorlano::test::constant(4096, 1.0f), s);
    EXPECT_NEAR(out.ch[0][4000], c.expected, 1e-5) << "mix " << c.mix << " bypass " << c.bypass;
    EXPECT_NEAR(out.ch[1][4000], c.expected, 1e-5) << "mix " << c.mix << " bypass " << c.bypass;
  }
}

TEST(LugarEngine, WithoutResponseOrInBypassTheInputPassesUnchanged) {
  const Stereo in = noiseInput(3000, 3);
  EXPECT_TRUE(same(in, renderFresh(nullptr, in, umbravel::LugarSettings{})));
  umbravel::LugarSettings bypass;
  // Bypass is set from the first block of a fresh engine, so there is no glide and even the first
  // sample must match.
  bypass.bypass = true;
  EXPECT_TRUE(same(in, renderFresh(roomLike(), in, bypass)));
}

TEST(LugarEngine, BypassGlidesToTheDrySignalAndTheMeterFalls) {
  umbravel::LugarEngine e;
  e.prepare(kFs);
  e.pending.store(vorlano::test::impulse(3.0f));
  umbravel::LugarSettings s = vorlano::test::wetOnly();
  vorlano::test::render(e, vorlano::test::constant(4800, 1.0f), 64, s);
  EXPECT_GT(e.meter.load(), 2.9f);
  s.bypass = true;
  // The same engine continues from a settled wet level of 3, so the output follows 1 + 2 exp(-t /
  // 30 ms): about 2.93 after 1 ms and 1.74 after 30 ms.
  const Stereo out = vorlano::test::render(e, vorlano::test::constant(96000, 1.0f), 64, s);
  EXPECT_GT(out.ch[0][48], 2.8f);                // 1 ms in: still wet
  EXPECT_NEAR(out.ch[0][1440], 1.0 + 2.0 / std::exp(1.0), 0.01);  // one 30 ms time constant
  EXPECT_NEAR(out.ch[0][19200], 1.0f, 1e-5);     // 400 ms in: dry
  EXPECT_LT(e.meter.load(), 1e-3f);              // 180 ms release behind the wet gain
}

TEST(LugarEngine, SettingsThatMustNotChangeABit) {
  struct Case {
    const char* what;
    umbravel::LugarSettings a, b;
    bool equal;
  };
  umbravel::LugarSettings base;
  // Each variant starts from a fresh copy of `base`, so changes do not pile up from case to case.
  auto with = [&](auto change) {
    umbravel::LugarSettings s = base;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"wobble at its threshold", base, with([](auto& s) { s.wobble = 0.0001; }), true},
      {"tone above 0.45 fs", with([](auto& s) { s.toneHz = 0.45 * kFs; }),
       with([](auto& s) { s.toneHz = 40000.0; }), true},
      {"pre-delay under half a sample", base, with([](auto& s) { s.preDelay = 0.4 / kFs; }), true},
      {"non-finite settings take their defaults", base,
       with([](auto& s) { s.width = s.mix = std::numeric_limits<double>::quiet_NaN(); }), true},
      {"wobble above its threshold", base, with([](auto& s) { s.wobble = 0.3; }), false},
      {"width", base, with([](auto& s) { s.width = 1.5; }), false},
  };
  const Stereo in = noiseInput(6000, 9);
  // The two cases expected to differ show that the comparison can fail, so the equal ones mean
  // something.
  for (const Case& c : cases)
    EXPECT_EQ(c.equal, same(renderFresh(roomLike(), in, c.a), renderFresh(roomLike(), in, c.b)))
        << c.what;
}

TEST(LugarEngine, PreDelayAddsOneSampleToItsSmoothedValue) {
  umbravel::LugarSettings s = vorlano::test::wetOnly();
  s.preDelay = 100.0 / kFs;
  Stereo in = vorlano::test::constant(1024, 0.0f);
  in.ch[0][0] = in.ch[1][0] = 1.0f;
  const Stereo out = renderFresh(vorlano::test::impulse(1.0f), in, s);
  size_t at = 0;
  // The strict comparison keeps the earliest of equal peaks. The impulse enters at sample 0, so
  // its peak index is the whole delay: 100 + 1.
  for (size_t i = 0; i < out.ch[0].size(); ++i)
    if (std::fabs(out.ch[0][i]) > std::fabs(out.ch[0][at])) at = i;
  EXPECT_EQ(101u, at);
}

TEST(LugarEngine, NonFiniteInputIsTakenAsSilenceOnBothPaths) {
  Stereo clean = noiseInput(2000, 4);
  Stereo dirty = clean;
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  // The bad values land at 100 left, 700 right and 1300 left, each in a different 256-sample
  // block. The clean copy has zeros at the same places.
  for (int k = 0; k < 3; ++k) {
    const size_t at = 100 + 600 * k;
    dirty.ch[k % 2][at] = bad[k];
    clean.ch[k % 2][at] = 0.0f;
  }
  const Stereo out = renderFresh(roomLike(), dirty, umbravel::LugarSettings{});
  EXPECT_TRUE(same(renderFresh(roomLike(), clean, umbravel::LugarSettings{}), out));
}

TEST(LugarEngine, MonoIsTheMidOfBothResponseChannelsMixedWithTheDryInput) {
  const Stereo noise = noiseInput(3000, 6);
  Stereo twin;
  twin.ch[0] = twin.ch[1] = noise.ch[0];
  umbravel::LugarSettings s;
  // Zero width folds the wet signal to its mid, and the twin input makes both dry channels equal,
  // so the left output can stand as the mono reference.
  s.width = 0.0;
  const Stereo stereo = renderFresh(roomLike(), twin, s);

  umbravel::LugarEngine e;
  e.prepare(kFs);
  e.pending.store(roomLike());
  std::vector<float> mono(noise.ch[0].size());
  // Blocks of 100 divide the 3000 samples evenly. The reference ran in blocks of 256, so the match
  // also requires output that does not depend on block size.
  for (size_t at = 0; at < mono.size(); at += 100) {
    const float* in[1] = {noise.ch[0].data() + at};
    float* out[1] = {mono.data() + at};
    e.process(in, out, 100, 1, s);
  }
  EXPECT_EQ(0, std::memcmp(stereo.ch[0].data(), mono.data(), mono.size() * sizeof(float)));
}

TEST(LugarEngine, InPlaceBuffersGiveTheSameOutput) {
  const Stereo in = noiseInput(2500, 8);
  const Stereo expected = renderFresh(roomLike(), in, umbravel::LugarSettings{}, 300);
  umbravel::LugarEngine e;
  e.prepare(kFs);
  e.pending.store(roomLike());
  Stereo buffer = in;
  for (size_t at = 0; at < buffer.ch[0].size(); at += 300) {
    // The last block is short: 2500 samples leave 100 after eight blocks of 300.
    const int frames = static_cast<int>(std::min<size_t>(300, buffer.ch[0].size() - at));
    float* io[2] = {buffer.ch[0].data() + at, buffer.ch[1].data() + at};
    e.process(io, io, frames, 2, umbravel::LugarSettings{});
  }
  EXPECT_TRUE(same(expected, buffer));
}

TEST(LugarEngine, ResetForgetsTheSignalButKeepsTheResponse) {
  const Stereo first = noiseInput(1700, 1), second = noiseInput(3000, 2);
  umbravel::LugarEngine e;
  e.prepare(kFs);
  e.pending.store(roomLike());
  umbravel::LugarSettings s;
  s.wobble = 0.4;
  s.preDelay = 0.01;
  // Wobble and pre-delay are on so that there is more state to clear. The 1700 samples also stop
  // 164 into a 512-sample partition, so a partly filled one must be forgotten too.
  vorlano::test::render(e, first, 128, s);
  e.reset();
  EXPECT_EQ(0.0f, e.meter.load());
  EXPECT_TRUE(same(renderFresh(roomLike(), second, s, 128), vorlano::test::render(e, second, 128, s)));
}

}  // namespace
