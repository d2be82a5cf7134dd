// The Murkett editor's arithmetic: knob curves and texts, the eye layout, one eye's shapes, the
// pulse, the plasma and the title deformation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/editor/NumberText.h"
#include "framework/editor/StageLayers.h"
#include "plugins/murkett/editor/MurkettColours.h"
#include "plugins/murkett/editor/MurkettEyeMath.h"
#include "plugins/murkett/editor/MurkettKnobMath.h"
#include "plugins/murkett/editor/MurkettStageMath.h"
#include "plugins/murkett/MurkettTables.h"

namespace {

using namespace murkett::editor;
using vorlano::editor::decimalComma;

// A parameter's range from the component's table, as a knob reads it from ParameterInfo.
KnobRange range(int param) { return {murkett::kParams[param].minValue, murkett::kParams[param].maxValue}; }

// ---- number text ---------------------------------------------------------------------------------

TEST(NumberText, FixedDecimalsWithAComma) {
  // A negative value that rounds to zero loses its sign: -0.04 gives "0,0", where printf would
  // write "-0.0". Thousands are not grouped.
  struct Row {
    double v;
    int decimals;
    const char* text;
  } rows[] = {
      {18, 1, "18,0"},       {4.5, 1, "4,5"},     {2.19089, 1, "2,2"},  {515, 0, "515"},
      {999.6, 0, "1000"},    {0.5, 0, "0"},       {2.5, 0, "2"},        {3.5, 0, "4"},  // ties to even, as printf
      {-0.04, 1, "0,0"},     {-0.4, 0, "0"},      {-1.25, 2, "-1,25"},  {1234567.5, 1, "1234567,5"},
      {0.125, 12, "0,125000000"},  // decimals are limited to 9
  };
  for (const Row& r : rows) EXPECT_EQ(decimalComma(r.v, r.decimals), r.text) << r.v << " / " << r.decimals;
}

// ---- knobs ------------------------------------------------------------------------------------------

TEST(MurkettKnob, CurvesPerParameter) {
  // Each row is checked both ways, position to value and back. Half travel on the square-root law
  // gives 20 + 1980 × 0.5² = 515; on the logarithmic one it gives the geometric mean of the ends,
  // about 2190.89.
  struct Row {
    int param;
    double pos;
    double value;
  } rows[] = {
      {0, 0, 20},    {0, 0.5, 515},   {0, 1, 2000},                  // square-root law
      {4, 0, 300},   {4, 0.5, std::sqrt(300.0 * 16000.0)}, {4, 1, 16000},  // logarithmic
      {2, 0.5, 47.5}, {3, 0.45, 18},  {5, 0.35, 35},  {1, 1, 7},      // linear
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(knobValue(r.param, range(r.param), r.pos), r.value, 1e-9) << r.param << " @ " << r.pos;
    EXPECT_NEAR(knobPos(r.param, range(r.param), r.value), r.pos, 1e-12) << r.param << " @ " << r.value;
  }
  // Below the time range the square root is of zero, not of a negative number.
  EXPECT_EQ(knobPos(0, range(0), 5), 0);
}

TEST(MurkettKnob, ValueTexts) {
  // For "Tom" the unit is chosen from the value before rounding: 999.6 is below 1000 and stays in
  // Hz though it prints as "1000 Hz", while 1000 itself becomes "1,0 kHz".
  struct Row {
    int param;
    double shown;
    const char* text;
  } rows[] = {
      {0, 350, "350 ms"},    {0, 515, "515 ms"},     {0, 500.4, "500 ms"},
      {2, 45, "45%"},        {5, 100, "100%"},       {3, 18, "18,0 dB"},   {3, 0, "0,0 dB"},
      {4, 2190.89, "2,2 kHz"}, {4, 999.6, "1000 Hz"}, {4, 1000, "1,0 kHz"}, {4, 4500, "4,5 kHz"},
      {4, 300, "300 Hz"},    {4, 16000, "16,0 kHz"},
  };
  for (const Row& r : rows) EXPECT_EQ(knobText(r.param, r.shown), r.text) << r.param << " " << r.shown;
  // Half travel of "Tom" as the knob writes it.
  EXPECT_EQ(knobText(4, knobValue(4, range(4), 0.5)), "2,2 kHz");
}

TEST(MurkettKnob, TimeKnobLiveOnlyWhileFree) {
  // The argument is the sync value, and the knob is live while it rounds to index 0. Here 0.5 goes
  // up to 1, unlike in decimalComma, where it prints as "0".
  EXPECT_TRUE(timeKnobEnabled(0.4));
  EXPECT_FALSE(timeKnobEnabled(0.5));  // rounds half away from zero: "1/16"
  EXPECT_FALSE(timeKnobEnabled(5));
}

// ---- colours -----------------------------------------------------------------------------------------

TEST(MurkettColours, NeonWheelRunsOnceRoundSixColours) {
  EXPECT_EQ(syncColour(0), ui::Color::rgb(0xFF1E8C));  // "Livre" is pink
  EXPECT_EQ(syncColour(4), ui::Color::rgb(0xB6F000));  // 4/8 × 6 = 3: exactly the fourth colour
  // 1/8 × 6 = 0.75: three quarters from pink to orange.
  const ui::Color c = syncColour(1);
  // Green runs from 30 to 122: 7.5 + 91.5 = 99, so 99 / 255.
  EXPECT_NEAR(c.green, (0x1E * 0.25 + 0x7A * 0.75) / 255, 1e-12);
  EXPECT_NEAR(c.blue, (0x8C * 0.25 + 0x1F * 0.75) / 255, 1e-12);
  // Past the last colour the wheel blends back to the first.
  const ui::Color end = neonWheel(0.999999);
  // 0.999999 × 6 leaves 0.000006 of a step to the first colour, well inside the tolerance.
  EXPECT_NEAR(end.red, 1.0, 1e-4);
  EXPECT_NEAR(end.green, 0x1E / 255.0, 1e-4);
  // Just the fractional part of the phase counts.
  EXPECT_EQ(neonWheel(1.25), neonWheel(0.25));
}

// ---- eye layout ------------------------------------------------------------------------------------

std::vector<Eye> eyesFor(double feedback, double mix, double delay, double drive = 18) {
  std::vector<Eye> eyes;
  // Tone stays at 4500 for all layouts, and the axis is the one checked in AxisOfThePanel, so
  // expected positions can use x = 80 + 231.25 × seconds.
  layoutEyes({feedback, mix, drive, 4500, delay}, TimeAxis::forView(20, 100, 820), eyes);
  return eyes;
}

std::vector<int> echoes(const std::vector<Eye>& eyes) {
  std::vector<int> out;
  for (const Eye& e : eyes) out.push_back(e.echo);
  return out;
}

TEST(MurkettEyes, AxisOfThePanel) {
  const TimeAxis a = TimeAxis::forView(20, 100, 820);
  EXPECT_EQ(a.x0, 80);
  // Points per second: from x0 = 80, 3.2 s reaches x = 820.
  EXPECT_EQ(a.scale, 231.25);
  EXPECT_EQ(a.eyeY, 98);
}

TEST(MurkettEyes, LayoutTable) {
  // Echo 0 is the dry eye. Repeats end when they grow too faint or pass the edge: at the defaults
  // echo 6 would have level 0.011 and is dropped, while at mix 100 it has 0.018 and stays. At 20
  // ms repeats lie 4.625 points apart, so three steps (13.875) are the fewest that clear 11
  // points. A 3.38 s delay lands at x = 861.6, beyond the 860 limit. At 5 ms it takes ten steps of
  // 1.156 points.
  struct Row {
    const char* what;
    double feedback, mix, delay;
    std::vector<int> echoes;
  } rows[] = {
      {"defaults", 45, 35, 0.35, {0, 1, 2, 3, 4, 5}},
      {"mix 0", 45, 0, 0.35, {0}},
      {"mix 100", 45, 100, 0.35, {1, 2, 3, 4, 5, 6}},
      {"feedback 0", 0, 35, 0.35, {0, 1}},
      {"20 ms: every third repeat", 80, 35, 0.02, {0, 1, 4, 7, 10, 13, 16}},
      {"past the edge", 45, 35, 3.38, {0}},
      {"no eye at all", 45, 100, 3.38, {}},
      {"time 0 is clamped to 5 ms", 95, 35, 0, {0, 1, 11, 21, 31, 41, 51, 61, 71}},
  };
  for (const Row& r : rows) EXPECT_EQ(echoes(eyesFor(r.feedback, r.mix, r.delay)), r.echoes) << r.what;
}

TEST(MurkettEyes, DefaultsPositionsLevelsAndMelt) {
  // Drive is at its top value, 40, so that melting can reach the full 1.
  const std::vector<Eye> eyes = eyesFor(45, 35, 0.35, 40);
  ASSERT_EQ(eyes.size(), 6u);
  EXPECT_DOUBLE_EQ(eyes[0].x, 80);
  EXPECT_DOUBLE_EQ(eyes[0].amp, std::sqrt(0.65));
  // The dry eye does not melt, even at full drive.
  EXPECT_EQ(eyes[0].melt, 0);
  for (size_t n = 1; n < eyes.size(); ++n) {
    EXPECT_NEAR(eyes[n].x - eyes[n - 1].x, 0.35 * 231.25, 1e-9);
    // Levels follow the square root of the mix share, then shrink by the feedback factor at each
    // repeat; the first repeat has not passed through the feedback yet, hence the n - 1.
    EXPECT_NEAR(eyes[n].amp, std::sqrt(0.35) * std::pow(0.45, double(n) - 1), 1e-12);
  }
  // Melting grows over the first four repeats, then stays.
  EXPECT_NEAR(eyes[1].melt, 0.5875, 1e-12);
  EXPECT_NEAR(eyes[4].melt, 1.0, 1e-12);
  EXPECT_NEAR(eyes[5].melt, 1.0, 1e-12);
}

TEST(MurkettEyes, ShortDelayKeepsElevenPointsBetweenEyes) {
  const std::vector<Eye> eyes = eyesFor(90, 50, 0.02);
  ASSERT_GT(eyes.size(), 10u);
  // Starts at 2 because the gap between the dry eye and the first repeat is not widened: at 20 ms
  // it is 4.625 points.
  for (size_t j = 2; j < eyes.size(); ++j) EXPECT_GE(eyes[j].x - eyes[j - 1].x, 11) << j;
}

TEST(MurkettEyes, WorstCaseTrain) {
  // 48 ms is 11.1 points, just wide enough that no repeat is skipped. Echo 70 stands at 80 + 70 ×
  // 11.1 = 857 and echo 71 would be at 868.1, past 860. With the dry eye, still visible at mix 99,
  // that makes 71 eyes.
  const std::vector<Eye> eyes = eyesFor(95, 99, 0.048);
  EXPECT_EQ(eyes.size(), 71u);
  EXPECT_LE(eyes.back().x, 820 + 40);
}

TEST(MurkettEyes, NonFiniteDelayFallsBackToFiveMilliseconds) {
  // NaN compares false with any bound, so a plain range check could let it through into the
  // positions.
  EXPECT_EQ(echoes(eyesFor(45, 35, std::nan(""))), echoes(eyesFor(45, 35, 0.005)));
}

// ---- one eye -----------------------------------------------------------------------------------------

TEST(MurkettEyes, SizesAndCanvas) {
  EXPECT_DOUBLE_EQ(eyeSize(1), 58);
  EXPECT_EQ(eyeExtent(58), (EyeExtent{132, 109}));
  // The ends of the "Tom" range map to 0 and 1.
  EXPECT_NEAR(toneAmount(300), 0, 1e-15);
  EXPECT_NEAR(toneAmount(16000), 1, 1e-15);
  EXPECT_EQ(lashFactor(0, 0.3), 0.8);
  EXPECT_DOUBLE_EQ(lashFactor(2, 1), 1.0);
}

TEST(MurkettEyes, SmallEyesLoseLashesThenIris) {
  // The two limits differ at equality: lashes need a size above 7, so 7 itself has none, while the
  // iris is still drawn at exactly 4.
  struct Row {
    double size;
    size_t lashes, discs;
  } rows[] = {{58, 9, 5}, {7.01, 9, 5}, {7, 0, 5}, {4, 0, 5}, {3.99, 0, 0}};
  for (const Row& r : rows) {
    const EyeShapes s = eyeShapes({50, 50}, {r.size, 0.3, 0.5, 2});
    EXPECT_EQ(s.lashes.size(), r.lashes) << r.size;
    EXPECT_EQ(s.iris.size(), r.discs) << r.size;
    EXPECT_EQ(s.highlight, r.discs > 0) << r.size;
  }
}

TEST(MurkettEyes, DryEyeColoursAndAnUnmeltedEyeIsMirrored) {
  // The centre is the extent of a size 58 eye, as checked in SizesAndCanvas.
  const ui::Point c{132, 109};
  const EyeShapes dry = eyeShapes(c, {58, 0, 0.8, 0});
  EXPECT_EQ(dry.fill, ui::Color::white());
  EXPECT_EQ(dry.lashes.front().colour, ui::Color::rgb(0x00E5FF));
  EXPECT_EQ(dry.lashes.back().colour, ui::Color::rgb(0xC8FF00));
  EXPECT_EQ(dry.iris[1].colour, ui::Color::rgb(0x00E5FF));
  EXPECT_EQ(dry.iris[0].colour, ui::Color::rgb(0x0E0320));
  EXPECT_DOUBLE_EQ(dry.rimWidth, 0.05 * 58);
  // The almond spans ±s and ±0.64 s; without melt its lower half mirrors the upper.
  EXPECT_NEAR(dry.outline[0].x, c.x + 58, 1e-9);
  EXPECT_NEAR(dry.outline[32].x, c.x - 58, 1e-9);
  EXPECT_NEAR(dry.outline[16].y, c.y + 0.64 * 58, 1e-9);
  // The outline has 64 points: 0 is the right corner, 16 the lowest, 32 the left corner, with y
  // growing downwards. Points i and 64 - i mirror each other. The corners are left out: 32 is its
  // own partner, and 0 would pair with index 64, past the end.
  for (int i = 1; i < 32; ++i) {
    EXPECT_NEAR(dry.outline[i].x, dry.outline[64 - i].x, 1e-9);
    EXPECT_NEAR(dry.outline[i].y - c.y, c.y - dry.outline[64 - i].y, 1e-9);
  }
  // Lashes stand on the upper side.
  for (const auto& lash : dry.lashes)
    for (const ui::Point& p : lash.points) EXPECT_LT(p.y, c.y);
  // A repeat is tinted by the wheel at its echo's phase.
  EXPECT_EQ(eyeShapes(c, {30, 0, 0.5, 3}).fill, neonWheel(0.17 * 3));
}

TEST(MurkettEyes, MeltSagsTheLowerHalf) {
  const ui::Point c{0, 0};
  const EyeShapes still = eyeShapes(c, {40, 0, 0.5, 1});
  const EyeShapes melted = eyeShapes(c, {40, 1, 0.5, 1});
  // With y growing downwards the largest y is the lowest point. Unmelted that is 0.64 × 40 = 25.6,
  // so the melted eye must hang below 33.28.
  double stillLow = 0, meltedLow = 0;
  for (int i = 0; i < 64; ++i) {
    stillLow = std::max(stillLow, still.outline[i].y);
    meltedLow = std::max(meltedLow, melted.outline[i].y);
  }
  EXPECT_GT(meltedLow, stillLow * 1.3);
}

// ---- pulse and sway ------------------------------------------------------------------------------------

TEST(MurkettEyes, PulseRunsAlongTheTrain) {
  // The arguments are the last echo's number and the delay. With five echoes at 0.35 s the pulse
  // needs 1.75 s to reach the last, leaving 0.7 s of the 2.45 s period.
  EXPECT_DOUBLE_EQ(pulsePeriod(0, 0.35), 1.4);
  EXPECT_DOUBLE_EQ(pulsePeriod(5, 0.35), 2.45);
  EXPECT_DOUBLE_EQ(pulsePeriod(70, 0.048), 3.6);
  // The pulse reaches echo 2 at 0.7 s into the period and fades from there.
  EXPECT_EQ(pulseSwell(0.69, 2.45, 0.35, 2, false), 0);
  EXPECT_NEAR(pulseSwell(0.7, 2.45, 0.35, 2, false), 0.16, 1e-12);
  // The swell decays with a time constant of 0.16 s, so 0.16 s after its arrival it is down to 1/e
  // of the peak.
  EXPECT_NEAR(pulseSwell(0.86, 2.45, 0.35, 2, false), 0.16 / std::exp(1.0), 1e-12);
  // 3.2 s wraps to 0.75 s in the second period, 0.05 s after the pulse reached this echo.
  EXPECT_NEAR(pulseSwell(2.45 + 0.75, 2.45, 0.35, 2, false), 0.16 * std::exp(-0.05 / 0.16), 1e-9);  // once per period
  EXPECT_EQ(pulseSwell(0.7, 2.45, 0.35, 2, true), 0);                     // calm: no pulse
}

TEST(MurkettEyes, OnlyMeltedEyesSway) {
  EXPECT_TRUE(eyeTransform(3, 0, 12.3, 0).isIdentity());
  const ui::AffineTransform grown = eyeTransform(3, 0, 12.3, 0.16);
  // The swell adds to a scale of 1, equally on both axes.
  EXPECT_DOUBLE_EQ(grown.a, 1.16);
  EXPECT_DOUBLE_EQ(grown.d, 1.16);
  EXPECT_EQ(grown.b, 0);
  const ui::AffineTransform sway = eyeTransform(2, 1, 0.7, 0);
  // The echo number enters both phases (1.3 and 2.1 per echo), so neighbouring eyes sway out of
  // step. At full melt the turn stays within 0.2 rad and the shear within 0.25.
  const double alpha = 0.2 * std::sin(1.3 * 2 + 1.5 * 0.7);
  const double shear = 0.25 * std::sin(2.1 * 2 + 1.1 * 0.7);
  EXPECT_DOUBLE_EQ(sway.b, std::sin(alpha));
  EXPECT_DOUBLE_EQ(sway.c, shear - std::sin(alpha));
}

// ---- stage ---------------------------------------------------------------------------------------------

struct Plasma : ::testing::Test {
  void SetUp() override {
    buildPlasmaMaps(maps);
    px.resize(size_t(kPlasmaW) * kPlasmaH);
  }
  // Takes column j and row i; pixels are stored row by row.
  uint32_t at(int j, int i) const { return px[size_t(i) * kPlasmaW + j]; }
  PlasmaMaps maps;
  const float* sine = vorlano::editor::sineTable().data();
  std::vector<uint32_t> px;
};

TEST_F(Plasma, RingsAreRoundNearTheCentreAtAnyDrive) {
  // Pixels (j, i) and (99 − j, 189 − i) lie mirrored about the swirl centre (100, 190).
  for (double dirt : {0.0, 1.0}) {
    paintPlasma(maps, sine, 37.3, dirt, px.data());
    // The count keeps the test from passing with nothing compared. The centre (100, 190) lies at
    // pixel (49.5, 94.5), so a pixel is two units wide and radius 90 covers about π × 45² ≈ 6360
    // pixels, all within the rows scanned.
    int checked = 0;
    for (int i = 50; i < 140; ++i)
      for (int j = 0; j < 100; ++j) {
        const size_t k = size_t(i) * kPlasmaW + j;
        if (maps.radius[k] >= 90) continue;
        ASSERT_EQ(at(j, i), at(99 - j, 189 - i)) << j << "," << i << " dirt " << dirt;
        ++checked;
      }
    EXPECT_GT(checked, 5000);
  }
}

TEST_F(Plasma, PixelsAreOpaqueBandColoursShaded) {
  paintPlasma(maps, sine, 3.0, 0.5, px.data());
  // The top byte is alpha.
  for (uint32_t p : px) ASSERT_EQ(p >> 24, 0xFFu);
  // A band's middle is its full colour; its seam is at 22 %.
  // v = 0.036 r + 4096 at h = 0 near the centre: r chosen for a fraction of 0.5 and of 0.
  const float rMid = (8.5f) / 0.036f;  // band 4104: colour 0
  // Band 4104 is 6 × 684, hence the first of six colours. 8.5 puts the value halfway through that
  // band and 8.0 on its lower seam.
  const float rSeam = 8.0f / 0.036f;
  EXPECT_EQ(plasmaPixel(rMid, 0, 0, 0, 0, sine), 0xFFFF1E8Cu);
  const uint32_t seam = plasmaPixel(rSeam, 0, 0, 0, 0, sine);
  // Bits 16 to 23 hold red: 255 in the full colour, about 56 at the seam.
  EXPECT_NEAR(double((seam >> 16) & 255), 255 * 0.22, 1.5);
}

// 12.5 and 2012.5 are both exact in binary, so taking off whole periods loses nothing and the two
// pictures can be compared for equality.
TEST_F(Plasma, TimeWrapsEveryTwoThousandSeconds) {
  std::vector<uint32_t> a(px.size());
  paintPlasma(maps, sine, 12.5, 0.3, a.data());
  paintPlasma(maps, sine, 2012.5, 0.3, px.data());
  EXPECT_EQ(a, px);
}

TEST(MurkettStage, DirtSmoothingAndTitleThreshold) {
  double dirt = 0;
  // Each step covers a quarter of the remaining distance, so 0.75^5 ≈ 0.237 is left after five.
  for (int i = 0; i < 5; ++i) dirt = smoothDirt(dirt, 1);
  EXPECT_NEAR(dirt, 1 - std::pow(0.75, 5), 1e-12);
  EXPECT_NEAR(dirt, 0.7627, 1e-4);
  // The second argument is the dirt the title was last built with. A difference of 0.0039 keeps
  // the old title and 0.0041 rebuilds it; -1 is further than that from any dirt between 0 and 1.
  EXPECT_FALSE(titleNeedsRebuild(0.5039, 0.5));
  EXPECT_TRUE(titleNeedsRebuild(0.5041, 0.5));
  EXPECT_TRUE(titleNeedsRebuild(0, -1));  // the first tick always builds
}

TEST(MurkettStage, MiddleWordIsSlicedSideways) {
  // The sideways shift is (2.2 + 3.6 g) times the slice's own offset, so 5.8 is the amplitude at g
  // = 1. Heights below the first slice or above the last take the nearest one: -5 moves like 3,
  // and 90 like 40.
  struct Row {
    double y;
    double g;
    double dx;
  } rows[] = {
      {-5, 0, 2.2 * 0.2},  {3, 0, 2.2 * 0.2},  {7.3, 0, 2.2 * -0.8}, {15, 0, 2.2 * 0.9},
      {30, 1, 5.8 * 1.0},  {40, 1, 5.8 * -0.6}, {90, 1, 5.8 * -0.6},  // above the capitals: slice 5
  };
  for (const Row& r : rows) {
    const ui::Point p = deformTitleDot(100, r.y, 1, r.g);
    EXPECT_NEAR(p.x, 100 + r.dx, 1e-12) << r.y;
    // The vertical shift uses the same amplitude but no slice offset, so at a given x and g it is
    // equal for all heights.
    EXPECT_NEAR(p.y, r.y + 0.22 * (2.2 + 3.6 * r.g) * std::sin(31.0), 1e-12) << r.y;
  }
  // The outer words are not sliced: x stays put and just y moves, here by 3 × sin(2.4) ≈ 2.03.
  for (int word : {0, 2}) {
    const ui::Point p = deformTitleDot(100, 20, word, 1);
    EXPECT_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 20 + 3 * std::sin(2.4));
  }
}

}  // namespace
