// The amplifier editor's arithmetic, called directly: knob texts, the randomiser's recipe on
// scripted draws, the pill rows, the name plate, the flanger curve, the cabinet's eyes and lamp,
// and the stage's clock, plasma and title deformation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "framework/editor/StageLayers.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

namespace {

using namespace hotvorlano;
using namespace hotvorlano::editor;

// Calls the editor's arithmetic with fixed inputs and compares the results with worked-out values,
// without opening an editor. Whatever changes over time, such as the clock, heat, meters, random
// draws and previous values, is passed in by the test. The animation checks therefore step a
// function in a loop and feed each result back in. Constants and clamped ends are compared
// exactly, results of powers, roots and sines mostly within a small tolerance.
TEST(HotVorlanoEditorMath, KnobTexts) {
  struct Case {
    AudioUnitParameterID param;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {kGate, -80, "desligado"},    {kGate, -79.5, "desligado"}, {kGate, -55, "-55 dB"},
      {kSoltura, 90, "90 ms"},      {kVelocidade, 0.05, "0,05 Hz"}, {kVelocidade, 0.3, "0,30 Hz"},
      {kVelocidade, 2.5, "2,5 Hz"}, {kVelocidade, 10, "10,0 Hz"},   {kRedemoinho, 0.04, "0%"},
      {kRedemoinho, 0.05, "+0%"},   {kRedemoinho, 45, "+45%"},      {kRedemoinho, -60, "-60%"},
      {kGrave, 2.5, "+2,5 dB"},     {kMedio, 0, "0,0 dB"},          {kAgudo, -3, "-3,0 dB"},
      {kVolume, -0.04, "0,0 dB"},   {kHot, 35, "35%"},              {kMix, 100, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(knobText(c.param, c.value), c.text) << c.param << " " << c.value;
  EXPECT_TRUE(isLogarithmicKnob(kSoltura));
  EXPECT_TRUE(isLogarithmicKnob(kVelocidade));
  EXPECT_FALSE(isLogarithmicKnob(kHot));
  EXPECT_EQ(arcBase(kRedemoinho), 0.5);
  EXPECT_EQ(arcBase(kVolume), 0.0);
  EXPECT_EQ(flameColour(0, 0), 0x54307Du);
  EXPECT_EQ(flameColour(2, 1), 0xFFD000u);
}

TEST(HotVorlanoEditorMath, RandomiserAtTheEndsOfItsDraws) {
  for (const bool top : {false, true}) {
    std::vector<uint32_t> bounds;
    const auto values = freakRecipe([&](uint32_t n) {
      bounds.push_back(n);
      return top ? n - 1 : 0;
    });
    std::set<AudioUnitParameterID> ids;
    for (const FreakValue& v : values) ids.insert(v.id);
    EXPECT_EQ(ids.count(kGate) + ids.count(kMix) + ids.count(kVolume), 0u);
    // The set drops duplicates, so this also fails if the recipe gives one parameter twice.
    EXPECT_EQ(ids.size(), size_t(kFreakParams));
    // Looks a value up by ID. The result of the search is dereferenced directly, so ask only for
    // parameters the recipe contains.
    auto value = [&](AudioUnitParameterID id) {
      return std::find_if(values.begin(), values.end(), [&](const FreakValue& v) { return v.id == id; })->value;
    };
    if (top) {
      EXPECT_NEAR(value(kHot), 100, 1e-9);
      EXPECT_NEAR(value(kSoltura), 400, 1e-9);
      EXPECT_EQ(value(kPicote), 6);
      EXPECT_EQ(value(kDistorcao), 3);
      EXPECT_NEAR(value(kVelocidade), 4.8, 1e-9);
      EXPECT_NEAR(value(kRedemoinho), 90, 1e-9);
      EXPECT_EQ(value(kAmpli), 4);
      EXPECT_NEAR(value(kAgudo), 6, 1e-9);
      // Every draw but the three list picks is a fine uniform one.
      EXPECT_EQ(std::count(bounds.begin(), bounds.end(), 10001u), long(bounds.size()) - 3);
    } else {
      // The recipe's ranges are narrower than the parameters' own: Drive starts at 20 instead of
      // 0, and Redemoinho stops at -90 instead of -95.
      EXPECT_EQ(value(kHot), 0);
      EXPECT_NEAR(value(kSoltura), 20, 1e-9);
      EXPECT_EQ(value(kPicote), 0);
      EXPECT_EQ(value(kDrive), 20);
      EXPECT_NEAR(value(kVelocidade), 0.08, 1e-12);
      EXPECT_EQ(value(kRedemoinho), -90);
      EXPECT_EQ(value(kAmpli), 0);
      EXPECT_EQ(value(kGrave), -6);
    }
  }
}

TEST(HotVorlanoEditorMath, PillRowsSplitTheirColumn) {
  // Seven pills, four in the first row, in a column 200 wide from x 42. Three gaps of 5 leave 185,
  // so each pill is 46.25 wide and the next starts 51.25 further on.
  const ui::Rect first = pillFrame(0, 7, 4, 42, 200);
  EXPECT_DOUBLE_EQ(first.width(), 46.25);
  EXPECT_DOUBLE_EQ(first.y(), 526);
  EXPECT_DOUBLE_EQ(pillFrame(3, 7, 4, 42, 200).x(), 42 + 3 * 51.25);
  const ui::Rect second = pillFrame(4, 7, 4, 42, 200);
  // The three pills left over share the full width: 200 less two gaps of 5, divided by 3. The row
  // sits 40 below the first, and its last pill ends at 42 + 200.
  EXPECT_NEAR(second.width(), 63.333, 1e-3);
  EXPECT_DOUBLE_EQ(second.x(), 42);
  EXPECT_DOUBLE_EQ(second.y(), 566);
  EXPECT_NEAR(pillFrame(6, 7, 4, 42, 200).maxX(), 242, 1e-9);
}

TEST(HotVorlanoEditorMath, PlateAndFlangerCurve) {
  EXPECT_EQ(plateModel(-0.4), 0);
  // Halves round up, results are held to the models 0 to 4, so 4.6 does not become 5, and NaN
  // falls back to 0.
  EXPECT_EQ(plateModel(0.5), 1);
  EXPECT_EQ(plateModel(4.6), 4);
  EXPECT_EQ(plateModel(NAN), 0);
  EXPECT_STREQ(plateText(0), "SEM\nCAIXA");
  EXPECT_STREQ(plateText(4), "RADINHO");
  EXPECT_EQ(plateRaise(0), 17);
  EXPECT_EQ(plateRaise(2), 9.5);

  const ui::Size size{260, 74};
  // With amount 0 the curve is a flat line at half the height, 74 / 2.
  for (double x : {0.0, 0.3, 1.0}) EXPECT_DOUBLE_EQ(waveAt(x, size, 0).y, 37) << x;
  // A margin of 14 is kept on all sides: x runs from 14 to 246 of 260, and at full amount y goes
  // from 60 at the ends to 14 in the middle.
  EXPECT_DOUBLE_EQ(waveAt(0, size, 1).x, 14);
  EXPECT_DOUBLE_EQ(waveAt(0, size, 1).y, 60);
  EXPECT_DOUBLE_EQ(waveAt(0.5, size, 1).y, 14);
  EXPECT_DOUBLE_EQ(waveAt(1, size, 1).x, 246);
  EXPECT_DOUBLE_EQ(fraction(1.25), 0.25);
  // Wraps downwards instead of cutting off the sign, so a negative phase still lands between 0 and
  // 1.
  EXPECT_DOUBLE_EQ(fraction(-0.25), 0.75);
}

TEST(HotVorlanoEditorMath, EyesFollowHeatAndMeters) {
  // Full heat: the blobs sag by up to 14 points, the crown reaches 22 points past the socket.
  double sag = 0;
  for (const ui::Point& p : irisBlob(0, 4, 1, 1)) sag = std::max(sag, p.y);
  // The two bounds are 26.8 and 39.41: the blob must sag clearly, but by no more than its largest
  // radius plus 14.
  EXPECT_GT(sag, 21 * 0.8 + 10);
  EXPECT_LE(sag, 21 * 1.21 + 14 + 1e-9);
  double reach = 0;
  for (const ui::Point& p : flameCrown(1, 0, 1)) reach = std::max(reach, std::hypot(p.x, p.y));
  EXPECT_GT(reach, kEyeBaseRadius + 18);
  EXPECT_LE(reach, kEyeBaseRadius + 22 + 1e-9);
  // Cold: round blobs of their base radius.
  for (const ui::Point& p : irisBlob(1, 0, 0, 0)) EXPECT_NEAR(std::hypot(p.x, p.y), 60, 1e-9);
  EXPECT_EQ(eyeHeat(1, 1), 1.0);
  EXPECT_EQ(veinPoints(0, 0).size(), 9u);
  // The vein's last point lies 48 from the centre at 0 and 60 at 1.
  EXPECT_NEAR(std::hypot(veinPoints(0, 0).back().x, veinPoints(0, 0).back().y), 48, 1e-9);
  EXPECT_NEAR(std::hypot(veinPoints(0, 1).back().x, veinPoints(0, 1).back().y), 60, 1e-9);

  EXPECT_EQ(whiteOfEye(0), 0xFFF6DCu);
  EXPECT_EQ(whiteOfEye(1), 0xFFD24Au);
  EXPECT_EQ(lampColour(0), 0x5A1020u);
  EXPECT_EQ(lampColour(1), 0xFFE040u);
  // The scale runs in decibels, from 0 at -45 dB to 1 at -3 dB.
  EXPECT_NEAR(loudness(std::pow(10.0, -45 / 20.0)), 0, 1e-4);
  EXPECT_NEAR(loudness(std::pow(10.0, -3 / 20.0)), 1, 1e-4);
  // Silence has no logarithm and NaN no order, so both have to be caught and give 0.
  EXPECT_EQ(loudness(0), 0);
  EXPECT_EQ(loudness(NAN), 0);
  // The third argument is the share of the distance covered when rising, the fourth when falling:
  // 0 goes to 0.8, 1 to 0.5.
  EXPECT_DOUBLE_EQ(approach(0, 1, 0.8, 0.5), 0.8);
  EXPECT_DOUBLE_EQ(approach(1, 0, 0.8, 0.5), 0.5);

  // Full peak with the gate shut. Awake, the eyes follow both meters; asleep, they ignore them and
  // rest at 0.45 with level 0.
  const hotvorlano::HotMeters closed{1, 0, 0.3f, 7};
  EXPECT_EQ(eyeTargets(closed, true).open, 0);
  EXPECT_NEAR(eyeTargets(closed, true).level, 1, 1e-9);
  EXPECT_EQ(eyeTargets(closed, false).open, 0.45);
  EXPECT_EQ(eyeTargets(closed, false).level, 0);
  // A closed gate brings the lids to a slit within a few ticks.
  double open = 0.4;
  // Each tick halves the opening: 0.4 after six ticks is 0.00625.
  for (int i = 0; i < 6; ++i) open = approach(open, 0, 0.8, 0.5);
  EXPECT_LT(open, 0.01);
  EXPECT_FALSE(isAwake(0, 10));
  // A last sign of life 0.3 s ago still counts as awake, one 0.4 s ago does not.
  EXPECT_TRUE(isAwake(9.7, 10));
  EXPECT_FALSE(isAwake(9.6, 10));
}

TEST(HotVorlanoEditorMath, StageClockTitleAndPlasma) {
  EXPECT_EQ(plasmaSpeed(0), 1);
  EXPECT_DOUBLE_EQ(plasmaSpeed(1), 2.6);
  // From HOT 0 to 1 the title is rebuilt on every tick until the smoothed value settles.
  double hot = 0, drawn = 0;
  int rebuilds = 0;
  for (int tick = 0; tick < 60; ++tick) {
    hot = smoothHot(hot, 1);
    // Compares with the value last drawn, not with the previous tick's, so late steps too small to
    // matter alone add up until they deserve a rebuild.
    if (titleNeedsRebuild(hot, drawn)) {
      drawn = hot;
      ++rebuilds;
    }
  }
  EXPECT_GE(rebuilds, 15);
  EXPECT_LE(rebuilds, 20);

  // A dot at y 0 stays exactly where it is even with the last argument at 1.
  const ui::Point base = deformTitleDot(10, 0, 0, 1);
  EXPECT_DOUBLE_EQ(base.x, 10);
  EXPECT_DOUBLE_EQ(base.y, 0);
  const ui::Point calm = deformTitleDot(10, 43, 1, 0);
  EXPECT_DOUBLE_EQ(calm.x, 10);
  // In the calm case x stays put and y moves by only about 0.55.
  EXPECT_DOUBLE_EQ(calm.y, 43 + 2.5 * std::sin(0.22));

  const float* sine = vorlano::editor::sineTable().data();
  std::vector<uint32_t> a(size_t(kPlasmaW) * kPlasmaH), b(a.size());
  paintPlasma(sine, 12.5, 0.3, a.data());
  // The same picture 1000 later: the clock can jump back there without a visible break.
  paintPlasma(sine, 1012.5, 0.3, b.data());
  EXPECT_EQ(a, b) << "the clock wraps at 1000";
  std::set<uint32_t> colours(a.begin(), a.end());
  EXPECT_GT(colours.size(), 8u);
  for (uint32_t p : a) ASSERT_EQ(p >> 24, 0xFFu);
  // One unit later the picture must differ; otherwise a plasma that ignores its clock would pass
  // the wrap check above.
  paintPlasma(sine, 13.5, 0.3, b.data());
  EXPECT_NE(a, b) << "the bands drift";
}

}  // namespace
