// The HotVorlano bundle as a host loads it: what it tells hosts, that what it renders through the
// VST 3 layer is exactly the amplifier engine run directly with the same settings, tempo and beat,
// and that processing allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plugins/hotvorlano/HotEngine.h"
#include "tests/support/alloc_trap.h"
#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

Module& hotVorlano() { return vorlano::test::bundleModule(VORLANO_HOTVORLANO_BUNDLE); }

using vorlano::test::StartedBundle;

// What a started object shows a host (what a scan shows of its class: tests/vst3/products_test.cpp).
TEST(HotVorlanoBundle, ParameterList) {
  StartedBundle s(hotVorlano());
  const auto params = s.instance->parameters();
  ASSERT_EQ(params.size(), 16u);
  EXPECT_EQ(params[15].id, 1000u);
  EXPECT_EQ(params[15].stepCount, 8);
  EXPECT_EQ(params[3].stepCount, 6);
  EXPECT_EQ(params[5].stepCount, 3);
  EXPECT_EQ(params[9].stepCount, 4);
  EXPECT_NE(params[9].flags & sv::ParameterInfo::kIsList, 0);
  EXPECT_EQ(s.instance->valueText(3, 4.0 / 6.0), "1/16");
  EXPECT_EQ(s.instance->valueText(5, 1.0), "Robô");
  EXPECT_EQ(s.instance->valueText(9, 0.25), "Limpo");
  EXPECT_EQ(s.instance->valueText(1000, 1.0), "Vulcão");
}

TEST(HotVorlanoBundle, ReportsSixtyFourSamplesOfLatencyAtEveryRate) {
  for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
    StartedBundle s(hotVorlano(), rate);
    EXPECT_EQ(s.instance->processor().getLatencySamples(), 64u) << rate;
    EXPECT_EQ(s.instance->processor().getTailSamples(), sb::uint32(1.5 * rate)) << rate;
  }
}

// Plays noise through the bundle with host parameter changes, a host tempo and a moving beat, and
// compares, sample by sample, with the engine itself given the settings those mean.
TEST(HotVorlanoBundle, RendersWhatTheEngineRenders) {
  const double rate = 48000;
  StartedBundle s(hotVorlano(), rate);
  Block block(1024, true);
  // normalised → plain: HOT 100 v, Picote 6 v, Drive 100 v, Distorção 3 v, Redemoinho -95 + 190 v,
  // Ampli 4 v, Médio -15 + 30 v.
  const struct {
    sv::ParamID id;
    double normalized;
  } changes[] = {{0, 0.25}, {3, 2.0 / 6.0}, {4, 0.75}, {5, 1.0 / 3.0}, {8, 0.25}, {9, 0.75}, {11, 0.75}};
  for (const auto& c : changes) block.changes.add(c.id, 0, c.normalized);
  const float plain[15] = {25, -55, 90, 2, 75, 1, 35, 0.3f, -95 + 190 * 0.25f, 3, 0, -15 + 30 * 0.75f, 0, 100, 0};

  Transport transport{rate, 137.0, true, 0, 2.0};
  hotvorlano::HotEngine engine;
  engine.prepare(rate, 2);
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(1024);
    out[c].resize(1024);
  }
  uint32_t seed = 5;
  for (int b = 0; b < 60; ++b) {
    const int frames = b % 3 == 0 ? 1024 : 700;
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < 2; ++c) {
        seed = seed * 1664525u + 1013904223u;
        block.in(c)[i] = in[c][i] = b < 40 ? 0.4f * (float(seed >> 8) / 8388608.0f - 1.0f) : 0.0f;
      }
    }
    transport.fill(block.context);
    const hotvorlano::HotSettings settings = hotvorlano::makeHotSettings(plain, transport.tempo, transport.beat(), true, false);
    ASSERT_EQ(block.run(s.instance->processor(), frames), sb::kResultOk);
    const float* ins[2] = {in[0].data(), in[1].data()};
    float* outs[2] = {out[0].data(), out[1].data()};
    engine.render(ins, outs, frames, settings);
    transport.position += frames;
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < frames; ++i) ASSERT_EQ(block.out(c)[i], out[c][i]) << "block " << b << " frame " << i;
    }
  }
}

// The parameters the renders below set, and normalised values of theirs.
constexpr sv::ParamID kHot = 0, kGate = 1, kPicote = 3, kDrive = 4, kDistorcao = 5, kFlanger = 6, kRedemoinho = 8,
                      kAmpli = 9, kVolume = 14;
constexpr double kQuarterChop = 1.0 / 6.0, kNoFeedback = 0.5, kZeroDb = 24.0 / 36.0;

using Stereo = std::array<std::vector<float>, 2>;

// Renders `in` (into both channels) through a started instance in host blocks, with the changes
// made in `block` before the call applied in the first one.
Stereo renderThrough(StartedBundle& s, Block& block, Transport& transport, const std::vector<float>& in) {
  Stereo out;
  for (auto& c : out) c.reserve(in.size());
  for (size_t at = 0; at < in.size(); at += size_t(block.maxFrames())) {
    const int n = int(std::min(in.size() - at, size_t(block.maxFrames())));
    for (int c = 0; c < 2; ++c) std::copy_n(in.data() + at, n, block.in(c));
    transport.fill(block.context);
    EXPECT_EQ(block.run(s.instance->processor(), n), sb::kResultOk);
    for (int c = 0; c < 2; ++c) out[size_t(c)].insert(out[size_t(c)].end(), block.out(c), block.out(c) + n);
    transport.position += n;
  }
  return out;
}

// Noise, then half a minute of silence, with the chopper cutting quarter notes at 20 per minute
// (1.5 s silent halves): the host never gets a subnormal sample, and the output falls to exact
// zeros within the tail the bundle reports.
TEST(HotVorlanoBundle, FallsSilentWithoutSubnormalSamples) {
  for (double rate : {48000.0, 96000.0}) {
    StartedBundle s(hotVorlano(), rate);
    Block block(1024, true);
    block.changes.add(kPicote, 0, kQuarterChop);
    Transport transport{rate, 20.0, true, 0, 0.0};
    std::vector<float> in(size_t(31 * rate), 0.0f);
    uint32_t seed = 9;
    for (size_t i = 0; i < size_t(rate); ++i) {
      seed = seed * 1664525u + 1013904223u;
      in[i] = 0.5f * (float(seed >> 8) / 8388608.0f - 1.0f);
    }
    size_t subnormal = 0, lastSound = 0;
    for (const std::vector<float>& channel : renderThrough(s, block, transport, in)) {
      for (size_t i = 0; i < channel.size(); ++i) {
        subnormal += std::fpclassify(channel[i]) == FP_SUBNORMAL;
        if (channel[i] != 0.0f) lastSound = std::max(lastSound, i);
      }
    }
    EXPECT_EQ(subnormal, 0u) << rate;
    const double tail = double(s.instance->processor().getTailSamples());
    EXPECT_LT(double(lastSound), rate + tail) << rate << ": last sound " << double(lastSound) / rate << " s";
  }
}

// The distortion keeps its loudness while it grows harsher: a sine at the level the make-up is
// measured at comes out, for every model at Drive 20 % to 100 % in steps of 20, within half a
// decibel of the clean sine's level (amplifier, flanger and gate out of the way), while the share
// of it that is no longer the sine grows from almost none to more than a tenth. With "Limpo", "Crunch"
// or "Pesado" after it the level still moves by less than 1.5 dB across the drive. ("Radinho"
// is left out: its cabinet cuts a 220 Hz fundamental, so it rightly grows louder with the
// harmonics the drive adds.)
TEST(HotVorlanoBundle, DriveChangesTheToneNotTheLoudness) {
  const double rate = 48000, hz = 220;
  std::vector<float> in(size_t(0.25 * rate));
  for (size_t i = 0; i < in.size(); ++i) in[i] = float(0.14 * std::sin(2 * M_PI * hz * double(i) / rate));
  const double cleanRms = 0.14 / std::sqrt(2.0);
  for (int amp = 0; amp < 4; ++amp) {
    for (int model = 0; model < 4; ++model) {
      const std::string where = "Ampli " + std::to_string(amp) + ", Distorção " + std::to_string(model);
      double harmonics[11] = {}, quietest = 1e9, loudest = -1e9;
      for (int tenths = 2; tenths <= 10; tenths += 2) {
        StartedBundle s(hotVorlano(), rate);
        Block block(1024, true);
        Transport transport{rate, 120.0, false, 0, 0.0};
        const struct {
          sv::ParamID id;
          double normalized;
        } settings[] = {{kHot, 0},    {kGate, 0},           {kDrive, tenths / 10.0},    {kDistorcao, model / 3.0},
                        {kFlanger, 0}, {kRedemoinho, kNoFeedback}, {kAmpli, amp / 4.0}, {kVolume, kZeroDb}};
        for (const auto& c : settings) block.changes.add(c.id, 0, c.normalized);
        const std::vector<float> out = renderThrough(s, block, transport, in)[0];
        // Over whole periods past the DC blockers' settling: the level, and the share of the
        // energy that the fundamental does not hold.
        const size_t from = size_t(0.1 * rate), to = from + size_t(33 * rate / hz);
        double squares = 0, re = 0, im = 0;
        for (size_t i = from; i < to; ++i) {
          const double x = out[i], w = 2 * M_PI * hz * double(i) / rate;
          squares += x * x;
          re += x * std::cos(w);
          im += x * std::sin(w);
        }
        const double n = double(to - from);
        const double db = 20 * std::log10(std::sqrt(squares / n) / cleanRms);
        if (amp == 0) {
          EXPECT_NEAR(db, 0.0, 0.5) << where << ", Drive " << tenths * 10 << " %";
        }
        quietest = std::min(quietest, db);
        loudest = std::max(loudest, db);
        harmonics[tenths] = 1.0 - 2.0 * (re * re + im * im) / (n * squares);
      }
      EXPECT_LT(loudest - quietest, 1.5) << where;
      if (amp == 0) {
        EXPECT_LT(harmonics[2], 0.05) << where;
        EXPECT_GT(harmonics[10], 0.1) << where;
      }
    }
  }
}

TEST(HotVorlanoBundle, ProcessAllocatesNothing) {
  StartedBundle s(hotVorlano());
  Block block(1024, true);
  vorlano::test::AllocTrap trap;  // from the first render after setActive on
  ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);
  for (int i = 0; i < 40; ++i) {
    std::fill_n(block.in(0), 1024, 0.2f * float(i % 5));
    std::fill_n(block.in(1), 1024, -0.1f);
    block.changes.add(9, 0, double(i % 5) / 4.0);  // model switches: fades and cabinet designs
    block.changes.add(3, 0, i % 2 ? 1.0 : 0.0);
    block.changes.add(5, 0, double(i % 4) / 3.0);
    ASSERT_EQ(block.run(s.instance->processor(), i % 2 ? 1024 : 333), sb::kResultOk);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
