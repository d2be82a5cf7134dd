// The dirty delay's engine and its settings rule, driven with plain arrays.
#include "plugins/murkett/DirtyDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Signal = std::vector<std::vector<float>>; // [channel][frame]

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

murkett::DelaySettings settings(double seconds, double feedback, double drive, double toneHz, double mix) {
  murkett::DelaySettings s;
  s.seconds = seconds;
  s.feedback = feedback;
  s.drive = drive;
  s.toneHz = toneHz;
  s.mix = mix;
  return s;
}

Signal silence(int channels, int frames) {
  return Signal(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
}

Signal noise(int channels, int frames, uint32_t seed, float amplitude) {
  Signal sig = silence(channels, frames);
  for (auto& ch : sig)
    for (float& x : ch) {
      seed = seed * 1664525u + 1013904223u;
      x = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
  return sig;
}

// Runs the engine over `in` block by block, asking `at` for each block's settings. With
// inPlace the output overwrites a copy of the input through the same pointers.
Signal render(murkett::DirtyDelay& engine, const Signal& in, int block,
              const std::function<murkett::DelaySettings(int)>& at, bool inPlace = false) {
  Signal out = inPlace ? in : silence(static_cast<int>(in.size()), static_cast<int>(in[0].size()));
  const int frames = static_cast<int>(in[0].size());
  std::vector<const float*> ip(in.size());
  std::vector<float*> op(in.size());
  for (int start = 0, b = 0; start < frames; start += block, ++b) {
    for (size_t c = 0; c < in.size(); ++c) {
      ip[c] = (inPlace ? out[c].data() : in[c].data()) + start;
      op[c] = out[c].data() + start;
    }
    engine.process(ip.data(), op.data(), std::min(block, frames - start), at(b));
  }
  return out;
}

Signal render(murkett::DirtyDelay& engine, const Signal& in, const murkett::DelaySettings& s) {
  return render(engine, in, 512, [&](int) { return s; });
}

// Settings that change on every block, so the glides are always under way.
const murkett::DelaySettings kSchedule[] = {
    settings(0.35, 0.45, 8, 4500, 0.35),
    settings(0.011, 0.9, 100, 16000, 1),
    settings(1.3, 0.95, 1, 300, 0.5),
    settings(0.002, 0.2, 30, 9000, 0.8),
};
murkett::DelaySettings scheduled(int block) { return kSchedule[block % 4]; }

int firstAbove(const std::vector<float>& x, double threshold, int from = 0) {
  for (int i = from; i < static_cast<int>(x.size()); ++i)
    if (std::fabs(x[static_cast<size_t>(i)]) > threshold) return i;
  return -1;
}

double rms(const std::vector<float>& x, int from) {
  double sum = 0;
  for (size_t i = static_cast<size_t>(from); i < x.size(); ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / static_cast<double>(x.size() - static_cast<size_t>(from)));
}

TEST(DelaySettingsTest, EffectiveTimeFollowsFreeTimeOrSyncedBeatsCappedAt4s) {
  struct Row {
    float ms, sync;
    double tempo, seconds;
  };
  const Row rows[] = {
      {350, 0, 120, 0.35},        {2000, 0, 120, 2.0},   {20, 0.4f, 120, 0.02},
      {350, 5, 120, 0.5},         {350, 4.6f, 120, 0.5}, {350, 5, 10, 4.0},
      {350, 7, 20, 4.0},          {350, 7, 120, 1.0},    {350, 2, 90, 60.0 / 3.0 / 90.0},
      {350, 4, 100, 0.75 * 0.6},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(murkett::effectiveDelaySeconds(r.ms, r.sync, r.tempo), r.seconds, 1e-12)
        << r.ms << " ms, sync " << r.sync << ", " << r.tempo << " bpm";

  const float padrao[6] = {350, 0, 45, 18, 4500, 35};
  const murkett::DelaySettings s = murkett::makeDelaySettings(padrao, 120);
  EXPECT_NEAR(s.seconds, 0.35, 1e-12);
  EXPECT_NEAR(s.feedback, 0.45, 1e-12);
  EXPECT_NEAR(s.drive, 7.943282347242815, 1e-12);
  EXPECT_EQ(s.toneHz, 4500);
  EXPECT_NEAR(s.mix, 0.35, 1e-12);
}

// An impulse comes back on the sample the time asks for, clamped to the ring, and again one
// delay later through the feedback.
TEST(DirtyDelayTest, EchoArrivesOnTheSampleForRatesAndTimes) {
  struct Row {
    double rate, seconds;
    int expected;
  };
  const Row rows[] = {
      {44100, 0.02, 882}, {48000, 0.35, 16800},    {96000, 1.0, 96000}, {192000, 4.0, 768000},
      {44100, 10, 176404}, // past 4 s: the ring's last readable sample, size - 4
      {48000, 0, 2},       {48000, -1, 2},        {48000, kNaN, 2},    {44100, kInf, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.rate << " Hz, " << r.seconds << " s");
    murkett::DirtyDelay dd;
    ASSERT_TRUE(dd.prepare(r.rate, 1));
    Signal in = silence(1, 2 * r.expected + 100);
    in[0][0] = 0.5f;
    const Signal out = render(dd, in, settings(r.seconds, 0.5, 1, 16000, 1));
    EXPECT_EQ(firstAbove(out[0], 1e-3), r.expected);
    if (r.expected < 200) continue;
    EXPECT_EQ(firstAbove(out[0], 1e-3, r.expected + 60), 2 * r.expected);
  }
}

// After the first block, a new time glides with a 120 ms time constant: each echo of an impulse
// train arrives where the gliding read position meets it.
TEST(DirtyDelayTest, DelayTimeGlidesOver120ms) {
  const double rate = 48000;
  const int change = 4800, frames = 28800;
  Signal in = silence(1, frames);
  for (int k = 240; k < frames; k += 480) in[0][static_cast<size_t>(k)] = 0.5f;
  murkett::DirtyDelay dd;
  ASSERT_TRUE(dd.prepare(rate, 1));
  const Signal out = render(dd, in, change, [&](int b) {
    return settings((b == 0 ? 1000 : 2000) / rate, 0, 1, 16000, 1);
  });

  const double a120 = murkett::DirtyDelay::onePole(0.12, rate);
  std::vector<double> readPos(frames);
  double delay = 1000;
  for (int j = 0; j < frames; ++j) {
    if (j >= change) delay = murkett::DirtyDelay::glide(delay, 2000, a120);
    readPos[static_cast<size_t>(j)] = j - delay;
  }
  int checked = 0;
  for (int k = 240; k < frames; k += 480) {
    int predicted = 0;
    while (predicted < frames && readPos[static_cast<size_t>(predicted)] < k - 0.75) ++predicted;
    if (predicted + 3 >= frames) break;
    const int measured = firstAbove(out[0], 0.04, predicted - 40);
    EXPECT_NEAR(measured, predicted, 2) << "impulse at " << k;
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

// The first block starts at the target mix; a later change settles with a 20 ms time constant.
TEST(DirtyDelayTest, MixStartsAtTargetThenSettlesIn20ms) {
  const double rate = 48000;
  Signal in = silence(1, 480 + 4800);
  for (float& x : in[0]) x = 1.0f; // the echo of 1 s never arrives in this run: out = 1 - mix
  murkett::DirtyDelay dd;
  ASSERT_TRUE(dd.prepare(rate, 1));
  const Signal out =
      render(dd, in, 480, [](int b) { return settings(1.0, 0, 1, 4500, b == 0 ? 0.2 : 1.0); });
  EXPECT_FLOAT_EQ(out[0][0], 0.8f);
  EXPECT_FLOAT_EQ(out[0][479], 0.8f);
  EXPECT_NEAR(out[0][480 + 959], 0.8 / std::exp(1.0), 2e-3); // one time constant later
  EXPECT_LT(out[0].back(), 0.8 * std::exp(-4.9));
}

// Whatever the settings and however loud the input, the loop cannot grow: the wet sample never
// exceeds 1, so the output stays within the larger of the input peak and 1, and finite; the runs
// outlast the ring so the write index wraps.
TEST(DirtyDelayTest, LoopStaysBoundedAndFiniteUnderExtremeSettings) {
  const murkett::DelaySettings extremes[] = {
      settings(0.02, 0.95, 100, 16000, 1), settings(4, 0.95, 100, 16000, 1),
      settings(0, 0.95, 100, 300, 1),      settings(10, 0.95, 1, 300, 0.5),
      settings(kNaN, 0.95, 100, 1e9, 1),   settings(1e-4, 0.95, 100, 16000, 0.7),
  };
  for (const double rate : {8000.0, 44100.0}) {
    for (const float amplitude : {1.0f, 8.0f}) {
      murkett::DirtyDelay dd;
      ASSERT_TRUE(dd.prepare(rate, 2));
      const Signal in = noise(2, static_cast<int>(4.5 * rate) + 4000, 7, amplitude);
      const Signal out = render(dd, in, 777, [&](int b) { return extremes[(b / 3) % 6]; });
      const double bound = std::max(1.0f, amplitude) + 1e-5;
      for (const auto& ch : out)
        for (const float y : ch) {
          ASSERT_TRUE(std::isfinite(y)) << rate << " Hz";
          ASSERT_LE(std::fabs(y), bound) << rate << " Hz";
        }
    }
  }
}

// The level match never boosts: a driven echo comes back no louder than the echo that entered,
// a clean one at its own level, a darkened one quieter.
TEST(DirtyDelayTest, LevelMatchBringsDrivenEchoBackNeverAbove) {
  struct Row {
    double drive, amplitude, toneHz, low, high;
  };
  const Row rows[] = {
      {1, 0.01, 16000, 0.998, 1.0005}, // nearly linear: the match holds the gain at 1
      {1, 0.9, 16000, 0.8, 0.9},      // tanh alone squashes; the match does not make up for it
      {100, 0.5, 16000, 0.95, 1.01},   // 40 dB of drive brought back to the entering loudness
      {100, 0.5, 300, 0.5, 0.85},     // and darkened by the tone
  };
  const double rate = 48000;
  const int frames = 24000;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "drive " << r.drive << ", amplitude " << r.amplitude);
    Signal in = silence(1, frames);
    for (int i = 0; i < frames; ++i)
      in[0][static_cast<size_t>(i)] =
          static_cast<float>(r.amplitude * std::sin(2 * std::numbers::pi * 200 * i / rate));
    murkett::DirtyDelay dd;
    ASSERT_TRUE(dd.prepare(rate, 1));
    const Signal out = render(dd, in, settings(0.01, 0, r.drive, r.toneHz, 1));
    const double ratio = rms(out[0], frames / 2) / rms(in[0], frames / 2);
    EXPECT_GE(ratio, r.low);
    EXPECT_LE(ratio, r.high);
  }
}

// A non-finite input sample reaches the output once through the dry share, but the loop stores
// a zero in its place, so no later sample is touched.
TEST(DirtyDelayTest, NonFiniteInputSampleNeverEntersTheLoop) {
  const double rate = 48000;
  Signal clean = noise(1, 3000, 3, 0.5f);
  clean[0][500] = 0;
  clean[0][900] = 0;
  Signal bad = clean;
  bad[0][500] = std::numeric_limits<float>::quiet_NaN();
  bad[0][900] = std::numeric_limits<float>::infinity();

  // Without feedback the loop holds exactly what a zero input would have left.
  murkett::DirtyDelay a, b;
  ASSERT_TRUE(a.prepare(rate, 1));
  ASSERT_TRUE(b.prepare(rate, 1));
  const murkett::DelaySettings plain = settings(100 / rate, 0, 8, 4500, 0.5);
  const Signal outBad = render(a, bad, plain), outClean = render(b, clean, plain);
  for (size_t i = 0; i < outBad[0].size(); ++i) {
    if (i == 500 || i == 900) {
      EXPECT_FALSE(std::isfinite(outBad[0][i])) << i;
    } else {
      ASSERT_EQ(outBad[0][i], outClean[0][i]) << i;
    }
  }

  murkett::DirtyDelay c;
  ASSERT_TRUE(c.prepare(rate, 1));
  const Signal looped = render(c, bad, settings(100 / rate, 0.95, 100, 16000, 0.5));
  for (size_t i = 0; i < looped[0].size(); ++i)
    if (i != 500 && i != 900) {
      ASSERT_TRUE(std::isfinite(looped[0][i])) << i;
    }
}

// Runs that must come out bit for bit the same.
TEST(DirtyDelayTest, MonoEqualsLeftOfStereo) {
  const Signal stereo = noise(2, 3 * 44100, 11, 1);
  murkett::DirtyDelay two, one;
  ASSERT_TRUE(two.prepare(44100, 2));
  ASSERT_TRUE(one.prepare(44100, 1));
  const Signal outTwo = render(two, stereo, 1000, scheduled);
  const Signal outOne = render(one, Signal{stereo[0]}, 1000, scheduled);
  EXPECT_EQ(outTwo[0], outOne[0]);
  EXPECT_NE(outTwo[1], outOne[0]);
}

TEST(DirtyDelayTest, InPlaceEqualsOutOfPlace) {
  const Signal in = noise(2, 2 * 48000, 5, 1);
  murkett::DirtyDelay apart, inPlace;
  ASSERT_TRUE(apart.prepare(48000, 2));
  ASSERT_TRUE(inPlace.prepare(48000, 2));
  EXPECT_EQ(render(apart, in, 1000, scheduled), render(inPlace, in, 1000, scheduled, true));
}

TEST(DirtyDelayTest, ClearOrPrepareAgainEqualsAFreshEngine) {
  const Signal before = noise(2, 48000, 1, 1), after = noise(2, 48000, 2, 1);
  murkett::DirtyDelay used;
  ASSERT_TRUE(used.prepare(48000, 2));
  render(used, before, 1000, scheduled);
  used.clear();
  murkett::DirtyDelay fresh;
  ASSERT_TRUE(fresh.prepare(48000, 2));
  const auto later = [](int b) { return scheduled(b + 1); };
  EXPECT_EQ(render(used, after, 700, later), render(fresh, after, 700, later));

  // A new rate and channel count after use: rings resized, state and smoothing started over.
  ASSERT_TRUE(used.prepare(44100, 1));
  murkett::DirtyDelay freshMono;
  ASSERT_TRUE(freshMono.prepare(44100, 1));
  const Signal mono{after[1]};
  EXPECT_EQ(render(used, mono, 700, scheduled), render(freshMono, mono, 700, scheduled));
}

TEST(DirtyDelayTest, ToneAboveItsCeilingPlaysAsTheCeiling) {
  const Signal in = noise(1, 20000, 9, 1);
  murkett::DirtyDelay atCap, above;
  ASSERT_TRUE(atCap.prepare(32000, 1));
  ASSERT_TRUE(above.prepare(32000, 1));
  EXPECT_EQ(render(atCap, in, settings(0.01, 0.8, 20, 0.45 * 32000, 0.6)),
            render(above, in, settings(0.01, 0.8, 20, 16000, 0.6)));
}

TEST(DirtyDelayTest, PrepareRefusesUnusableRatesAndChannelCounts) {
  murkett::DirtyDelay dd;
  for (const double rate : {0.0, -48000.0, kNaN, kInf, 1e9}) EXPECT_FALSE(dd.prepare(rate, 2));
  ASSERT_TRUE(dd.prepare(48000, 1));
  EXPECT_FALSE(dd.prepare(48000, 0));
  // Refused, the engine holds no channel and leaves the output alone.
  const float x[4] = {1, 2, 3, 4};
  float y[4] = {9, 9, 9, 9};
  const float* ip[1] = {x};
  float* op[1] = {y};
  dd.process(ip, op, 4, murkett::DelaySettings{});
  EXPECT_EQ(y[0], 9);
}

// The arithmetic of one sample.
TEST(DirtyDelayMathTest, SaturationIsTanhOfTheAverageAndCannotOverflow) {
  for (const double v : {0.0, 0.1, -1.0, 5.0, 20.0})
    EXPECT_NEAR(murkett::DirtyDelay::lnCosh(v), std::log(std::cosh(v)), 1e-12) << v;
  EXPECT_NEAR(murkett::DirtyDelay::lnCosh(800), 800 - std::log(2.0), 1e-9); // cosh(800) overflows
  EXPECT_NEAR(murkett::DirtyDelay::saturate(0.7, 0.7), std::tanh(0.7), 1e-15);
  // Across a step the result is the mean of tanh over it: here, for a step from -1 to 1, 0.
  EXPECT_NEAR(murkett::DirtyDelay::saturate(1, -1), 0, 1e-15);
  for (const double u : {-1e6, -80.0, 3.0, 200.0, 1e6}) {
    const double s = murkett::DirtyDelay::saturate(u, 0.25);
    EXPECT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0) << u;
  }
}

// A value turned to 0, and a follower in silence, must end at 0 without passing through the
// subnormal numbers, which would slow every later sample.
TEST(DirtyDelayMathTest, SmoothingAndFollowersNeverTurnSubnormal) {
  const double glideCoef = murkett::DirtyDelay::onePole(0.02, 192000);
  const double followCoef = murkett::DirtyDelay::onePole(0.03, 192000);
  double value = 1, meanSquare = 1;
  for (int i = 0; i < 2000000; ++i) {
    value = murkett::DirtyDelay::glide(value, 0, glideCoef);
    meanSquare = murkett::DirtyDelay::follow(meanSquare, 0, followCoef);
    ASSERT_NE(std::fpclassify(value), FP_SUBNORMAL) << i;
    ASSERT_NE(std::fpclassify(meanSquare), FP_SUBNORMAL) << i;
  }
  EXPECT_EQ(value, 0);
  EXPECT_EQ(meanSquare, 0);
}

} // namespace
