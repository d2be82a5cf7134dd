// The amplifier chain's arithmetic held against its rules: the oversampling filter, the shapers
// and their make-up levelling, the soft limiter, the tone-stack and cabinet designs, the gate.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <set>

#include "plugins/hotvorlano/Cabinet.h"
#include "plugins/hotvorlano/FlangerMath.h"
#include "plugins/hotvorlano/Gate.h"
#include "plugins/hotvorlano/Oversampler.h"
#include "plugins/hotvorlano/Shapers.h"

namespace {

using namespace hotvorlano;

// |H| of a tap set at `cycles` per sample.
double firMagnitude(const double* taps, int n, double cycles) {
  std::complex<double> h = 0;
  for (int i = 0; i < n; ++i) h += taps[i] * std::polar(1.0, -2 * M_PI * cycles * i);
  return std::abs(h);
}

double biquadDb(const Biquad& b, double hz, double rate) {
  const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * hz / rate), z2 = z1 * z1;
  return 20 * std::log10(std::abs((b.b0 + b.b1 * z1 + b.b2 * z2) / (1.0 + b.a1 * z1 + b.a2 * z2)));
}

double cabinetDb(const CabinetDesign& d, double hz, double rate) {
  double db = 20 * std::log10(d.gain);
  for (const Biquad& b : d.cab) db += biquadDb(b, hz, rate);
  return db;
}

bool sameCoefficients(const Biquad& a, const Biquad& b) {
  return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}

TEST(HotOversampler, TapsAreSymmetricUnitGainAndSplitIntoFourPhases) {
  OverTaps t;
  designOverTaps(t);
  double sum = 0;
  for (int i = 0; i < kTaps; ++i) {
    sum += t.fir[i];
    EXPECT_DOUBLE_EQ(t.fir[i], t.fir[kTaps - 1 - i]) << i;
    EXPECT_EQ(t.poly[i % 4][i / 4], t.fir[i]);
  }
  EXPECT_NEAR(sum, 1.0, 1e-14);
  for (int p = 1; p < 4; ++p) EXPECT_EQ(t.poly[p][32], 0.0);
}

// At the 4× rate: flat to 0.38 of the base rate, half gain at the cut-off 0.46, and the images
// above 0.54 of the base rate (what folds back below its Nyquist) at least 80 dB down.
TEST(HotOversampler, FilterResponse) {
  OverTaps t;
  designOverTaps(t);
  for (double f = 0; f <= 0.38; f += 0.01) EXPECT_NEAR(firMagnitude(t.fir, kTaps, f / 4), 1.0, 1e-4) << f;
  EXPECT_NEAR(firMagnitude(t.fir, kTaps, 0.46 / 4), 0.5, 1e-3);
  for (double f = 0.54; f <= 2.0; f += 0.01) EXPECT_LT(firMagnitude(t.fir, kTaps, f / 4), 1e-4) << f;
}

// Through a stage that does nothing at the 4× rate, a sine comes out 32 base-rate samples later.
TEST(HotOversampler, StageDelaysByThirtyTwoSamples) {
  OverTaps t;
  designOverTaps(t);
  Over o;
  const double cycles = 0.13;
  double worst = 0;
  for (int n = 0; n < 2000; ++n) {
    const double y = overStep(t, o, std::sin(2 * M_PI * cycles * n), [](double u) { return u; });
    if (n >= 200) worst = std::max(worst, std::fabs(y - std::sin(2 * M_PI * cycles * (n - 32))));
  }
  EXPECT_LT(worst, 2e-4);
}

TEST(HotShapers, MakeUpOnTheTestSine) {
  struct Case {
    int model;
    double gain, levelsDrive, makeUp;
  } dist[] = {{0, 1, 0, 1.0679}, {0, 10, 0, 0.14455}, {1, 3, 0, 0.33007}, {2, 1.5, 0, 0.43023}, {3, 1, 0, 1.00215}};
  for (const Case& c : dist) {
    const double levels = robotLevels(c.levelsDrive);
    EXPECT_NEAR(levelling([&](double x) { return distShape(c.model, x * c.gain, levels); }), c.makeUp, 5e-5)
        << c.model << " at " << c.gain;
  }
  // "Pesado" with HOT at 0 and 100 %: the make-up follows the gain, the level stays put.
  EXPECT_NEAR(levelling([](double x) { return ampShape(3, x * ampGain(3, 0)); }), 0.1004, 5e-5);
  EXPECT_NEAR(levelling([](double x) { return ampShape(3, x * ampGain(3, 1)); }), 0.0990, 5e-5);
  // A shaper that gives a constant meets the variance floor.
  EXPECT_NEAR(levelling([](double) { return 0.3; }), 0.09899494936611665 / std::sqrt(1e-5), 1e-9);
  // Identity: unit make-up.
  EXPECT_NEAR(levelling([](double x) { return ampShape(0, x); }), 1.0, 1e-12);
}

TEST(HotShapers, CurvesRestAtZeroAndBendAsymmetrically) {
  for (int m = 0; m < 4; ++m) EXPECT_NEAR(distShape(m, 0, robotLevels(0)), 0, 5e-9) << m;
  for (int m = 0; m < 5; ++m) EXPECT_NEAR(ampShape(m, 0), 0, 5e-9) << m;
  // "Fuzz" saturates at 1.4 upwards and -0.6 downwards; "Dobra" folds back.
  EXPECT_NEAR(distShape(1, 1e6, 1), 1.4, 1e-9);
  EXPECT_NEAR(distShape(1, -1e6, 1), -0.6, 1e-9);
  EXPECT_NEAR(distShape(2, 1, 1), 1.0, 1e-15);
  EXPECT_NEAR(distShape(2, 2, 1), 0.0, 1e-15);
  // "Radinho" clips hard from -0.9 to 0.7.
  EXPECT_DOUBLE_EQ(ampShape(4, 5), 0.7);
  EXPECT_DOUBLE_EQ(ampShape(4, -5), -0.9);
  EXPECT_DOUBLE_EQ(ampShape(4, 0.2), 0.2);
  // "Robô" at full drive has two levels: -1, -0.5, 0, 0.5, 1 only; at none, steps of 1/128.
  std::set<double> values;
  for (double x = -3; x <= 3; x += 0.001) values.insert(distShape(3, x, robotLevels(1)));
  EXPECT_EQ(values, (std::set<double>{-1, -0.5, 0, 0.5, 1}));
  // Rounding to the nearest level (tanh of atanh need not give back exactly 1.5/128, so the test
  // stays clear of the midpoint).
  EXPECT_DOUBLE_EQ(distShape(3, std::atanh(1.6 / 128), robotLevels(0)), 2.0 / 128);
  EXPECT_DOUBLE_EQ(distShape(3, std::atanh(1.4 / 128), robotLevels(0)), 1.0 / 128);
  EXPECT_DOUBLE_EQ(distShape(3, -std::atanh(1.6 / 128), robotLevels(0)), -2.0 / 128);
}

TEST(HotShapers, DriveGainsAndShares) {
  struct Case {
    int model;
    double atZero, atFull;
  } gains[] = {{0, 1, 100}, {1, 3, 3 * std::pow(10, 2.2)}, {2, 1.5, 1.5 * std::pow(10, 1.35)}, {3, 1, 5}};
  for (const Case& c : gains) {
    EXPECT_DOUBLE_EQ(distDrive(c.model, 0), c.atZero);
    EXPECT_NEAR(distDrive(c.model, 1), c.atFull, 1e-9 * c.atFull);
  }
  EXPECT_NEAR(distDrive(1, 1), 475.4, 0.1);
  EXPECT_DOUBLE_EQ(effectiveDrive(0, 1), 0.75);  // HOT 100 %, Drive 0
  EXPECT_DOUBLE_EQ(effectiveDrive(0.45, 0), 0.45);
  EXPECT_EQ(distWetShare(0), 0.0);                // clean at no drive
  EXPECT_EQ(distWetShare(0.75), 1.0);
  EXPECT_DOUBLE_EQ(distWetShare(0.04), 0.5);
  EXPECT_EQ(ampGain(0, 1), 1.0);
  EXPECT_DOUBLE_EQ(ampGain(3, 0), 22);
  EXPECT_DOUBLE_EQ(ampGain(3, 1), 77);
  EXPECT_DOUBLE_EQ(robotHoldRate(0, 48000), 26000.0 / 192000);
  EXPECT_NEAR(robotHoldRate(1, 48000) * 4 * 48000, 1430, 0.5);
}

TEST(HotShapers, SoftLimitStaysBelowOne) {
  EXPECT_EQ(softLimit(0.7), 0.7);
  EXPECT_EQ(softLimit(-0.5), -0.5);
  EXPECT_NEAR(softLimit(0.7000001), 0.7000001, 1e-12);  // continuous where it starts bending
  EXPECT_LE(softLimit(1e9), 0.99);
  EXPECT_GT(softLimit(1e9), 0.98999);
  EXPECT_EQ(softLimit(-3), -softLimit(3));
}

TEST(HotFlanger, HotPushesAmountAndFeedback) {
  EXPECT_DOUBLE_EQ(flangerFeedback(-0.95, 1), -0.95);  // clamped
  EXPECT_DOUBLE_EQ(flangerFeedback(0.45, 1), 0.95);
  EXPECT_DOUBLE_EQ(flangerFeedback(-0.6, 0.2), -0.7);
  EXPECT_DOUBLE_EQ(flangerFeedback(0, 0.2), 0.1);      // 0 counts as positive
  EXPECT_EQ(flangerAmount(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(flangerAmount(0, 1), 0.7);
  EXPECT_DOUBLE_EQ(flangerDepth(1331, 44100), 0.0065);
  EXPECT_DOUBLE_EQ(flangerDepth(100, 44100), 0.3 * 100 / 44100);
  // 0.4 ms at the sweep's start; the jitter moves it only with HOT.
  EXPECT_DOUBLE_EQ(flangerDelay(0, 1, 0.0065, 0.9, 0, 48000, 1448), 0.0004 * 48000);
  EXPECT_DOUBLE_EQ(flangerDelay(0.5, 1, 0.0065, 0, 0, 48000, 1448), (0.0004 + 0.0065) * 48000);
  EXPECT_DOUBLE_EQ(flangerDelay(0.5, 1, 0.0065, 0, 0, 48000, 200), 196);
  for (uint32_t seed = 1, i = 0; i < 1000; ++i) {
    seed = nextSeed(seed);
    ASSERT_GE(jitterValue(seed), -1.0);
    ASSERT_LT(jitterValue(seed), 1.0);
  }
}

// The tone stack at the 4× rate of 48 kHz: full boost where each band acts, nothing where it does
// not, and exactly nothing at 0 dB.
TEST(HotToneStack, BandsAndFlatSetting) {
  const double rate4 = 4 * 48000.0;
  EXPECT_NEAR(biquadDb(lowShelf(140, rate4, 15), 10, rate4), 15, 0.1);
  EXPECT_NEAR(biquadDb(lowShelf(140, rate4, -15), 10, rate4), -15, 0.1);
  EXPECT_NEAR(biquadDb(lowShelf(140, rate4, 15), 5000, rate4), 0, 0.1);
  EXPECT_NEAR(biquadDb(peaking(650, rate4, 0.7, gainA(15)), 650, rate4), 15, 1e-9);
  EXPECT_NEAR(biquadDb(peaking(650, rate4, 0.7, gainA(-15)), 650, rate4), -15, 1e-9);
  EXPECT_NEAR(biquadDb(peaking(650, rate4, 0.7, gainA(15)), 20, rate4), 0, 0.3);
  EXPECT_NEAR(biquadDb(highShelf(2800, rate4, 15), 40000, rate4), 15, 0.1);
  EXPECT_NEAR(biquadDb(highShelf(2800, rate4, 15), 100, rate4), 0, 0.1);
  EXPECT_NEAR(biquadDb(highPass(120, rate4, 0.7), 120, rate4), 20 * std::log10(0.7), 1e-6);
  for (const Biquad& flat : {lowShelf(140, rate4, 0), peaking(650, rate4, 0.7, gainA(0)), highShelf(2800, rate4, 0)}) {
    EXPECT_EQ(flat.b0, 1.0);
    EXPECT_EQ(flat.b1, flat.a1);
    EXPECT_EQ(flat.b2, flat.a2);
    double s[2] = {};
    for (double x : {0.3, -1.0, 0.25, 0.0, 7.0}) EXPECT_EQ(flat.tick(x, s), x);
  }
}

// A filter's states go to zero together, once both are below the floor, and then stay there:
// also the cabinet's low resonance, which a flush of one state at a time kept ringing for ever.
TEST(HotBiquad, StatesBelowTheFloorBecomeZeroTogether) {
  for (const Biquad& f : {lowPass(1000, 48000, 0.7), peaking(115, 48000, 1.1, std::pow(10.0, 0.0625))}) {
    double s[2] = {};
    f.tick(1.0, s);
    int i = 0;
    for (; i < 200000 && (s[0] != 0 || s[1] != 0); ++i) {
      f.tick(0.0, s);
      ASSERT_FALSE(std::fabs(s[0]) < 1e-20 && std::fabs(s[1]) < 1e-20 && (s[0] != 0 || s[1] != 0)) << i;
    }
    EXPECT_LT(i, 48000);  // well within a second
    EXPECT_EQ(f.tick(0.0, s), 0.0);
    EXPECT_EQ(s[0], 0.0);
    EXPECT_EQ(s[1], 0.0);
  }
}

TEST(HotCabinet, ModelsGainsAndClampedDesigns) {
  const CabinetDesign off = designCabinet(0, 44100);
  EXPECT_EQ(off.gain, 1.0);
  for (const Biquad& b : off.cab) EXPECT_TRUE(sameCoefficients(b, Biquad{}));
  const double gains[5] = {1, 1, 0.9, 0.7, 0.5};
  for (int m = 1; m < 5; ++m) EXPECT_EQ(designCabinet(m, 44100).gain, gains[m]) << m;
  EXPECT_TRUE(sameCoefficients(designCabinet(4, 44100).cab[5], Biquad{}));
  // No clamp at 44.1 kHz; at 8 kHz the 6200 Hz top cut becomes 3600 Hz (0.45 of the rate).
  EXPECT_TRUE(sameCoefficients(designCabinet(1, 44100).cab[4], lowPass(6200, 44100, 0.54)));
  EXPECT_TRUE(sameCoefficients(designCabinet(1, 8000).cab[4], lowPass(3600, 8000, 0.54)));
  EXPECT_TRUE(sameCoefficients(designCabinet(1, 8000).cab[5], lowPass(3600, 8000, 1.31)));
}

// What each cabinet does to the spectrum at 48 kHz, relative to 1 kHz.
TEST(HotCabinet, Responses) {
  const double rate = 48000;
  for (int m = 1; m <= 3; ++m) {
    const CabinetDesign d = designCabinet(m, rate);
    const double ref = cabinetDb(d, 1000, rate);
    EXPECT_LT(cabinetDb(d, 25, rate) - ref, -6) << m;      // low cut
    EXPECT_GT(cabinetDb(d, 115, rate) - ref, -1) << m;     // low bump
    EXPECT_GT(cabinetDb(d, 2700, rate) - ref, 2) << m;     // presence
    EXPECT_LT(cabinetDb(d, 15000, rate) - ref, -20) << m;  // fourth-order top cut
  }
  // The Butterworth pair is 3 dB down at its corner, beside the other bands' small share.
  const CabinetDesign limpo = designCabinet(1, rate);
  EXPECT_NEAR(biquadDb(limpo.cab[4], 6200, rate) + biquadDb(limpo.cab[5], 6200, rate), -3.0, 0.1);
  // "Radinho": a narrow band around 1.5 kHz.
  const CabinetDesign radio = designCabinet(4, rate);
  const double peak = cabinetDb(radio, 1500, rate);
  EXPECT_LT(cabinetDb(radio, 150, rate) - peak, -25);
  EXPECT_LT(cabinetDb(radio, 8000, rate) - peak, -20);
}

struct GateRun {
  GateCoefs g;
  double env = 0, gain = 1;
  int32_t hold = 0;
  int frame = 0;
  // `frames` of a 1 kHz sine with peak `db` dBFS at 48 kHz.
  template <class Check>
  void tone(double db, int frames, Check check) {
    const double a = std::pow(10.0, db / 20.0);
    for (int i = 0; i < frames; ++i, ++frame) {
      gateStep(g, std::fabs(a * std::sin(2 * M_PI * 1000.0 * frame / 48000.0)), env, hold, gain);
      check(*this);
    }
  }
};

TEST(HotGate, LowestSettingStaysOpen) {
  GateRun r{gateCoefs(-80, 90, 48000)};
  r.tone(-200, 96000, [](GateRun& g) { ASSERT_EQ(g.gain, 1.0); });
}

// Threshold -40 dB: between the threshold and 5 dB below it the hold never counts down; below
// that the gate holds 20 ms, then falls by 20 dB over the release time.
TEST(HotGate, HysteresisHoldAndRelease) {
  const double release = 90;
  GateRun r{gateCoefs(-40, release, 48000)};
  r.gain = 0;
  r.tone(-30, 4800, [](GateRun&) {});
  EXPECT_GT(r.gain, 0.999);
  r.tone(-42, 48000, [](GateRun& g) { ASSERT_GT(g.gain, 0.999) << g.frame; });
  int belowClose = -1;
  bool released = false;
  r.tone(-50, 9600, [&](GateRun& g) {
    if (belowClose < 0 && g.env < g.g.close) belowClose = g.frame;
    const int holdEnd = belowClose + 960;  // 20 ms
    if (belowClose < 0 || g.frame < holdEnd - 2) {
      ASSERT_GT(g.gain, 0.999) << g.frame;
    }
    if (belowClose >= 0 && g.frame == holdEnd + int(release * 48)) {
      EXPECT_NEAR(g.gain, 0.1, 0.01);
      released = true;
    }
  });
  EXPECT_TRUE(released);
}

TEST(HotGate, OpensInUnderAMillisecond) {
  const GateCoefs g = gateCoefs(-40, 90, 48000);
  double env = 0, gain = 0;
  int32_t hold = 0;
  for (int i = 0; i < int(0.0008 * 48000); ++i) gateStep(g, 0.3, env, hold, gain);
  EXPECT_NEAR(gain, 1 - std::exp(-1.0), 0.01);
  // Closed means 0, not a vanishing fraction.
  GateRun c{gateCoefs(-40, 5, 48000)};
  c.tone(-100, 48000, [](GateRun&) {});
  EXPECT_EQ(c.gain, 0.0);
}

}  // namespace
