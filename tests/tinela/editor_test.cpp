// The kalimba editor: its arithmetic called directly (tine lines, strikes, schedule, texts) and
// its views on a live component — a strum across the picture heard in the rendered tine levels,
// the latch toggle written through the component and shown on the badge, the panel's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/run_loop.h"
#include "plugins/tinela/editor/TinelaButton.h"
#include "plugins/tinela/editor/TinelaEditorMath.h"
#include "plugins/tinela/editor/TinelaKnob.h"
#include "plugins/tinela/editor/TinelaPanel.h"
#include "plugins/tinela/editor/TinelaPhoto.h"
#include "tests/support/ComponentHost.h"

extern "C" AudioComponentPlugInInterface* TinelaFactory(const AudioComponentDescription*);

namespace {

using namespace tinela::editor;
using vorlano::test::StereoIO;
using vorlano::test::Unit;

AudioComponent tinelaComponent() {
  static AudioComponent c = vorlano::test::registerComponent(
      {kAudioUnitType_MusicDevice, fourCC("TnLa"), fourCC("ToV3"), 0, 0},
      CFSTR("VORLANO VST3: Tinela"), &TinelaFactory);
  return c;
}

TEST(TinelaEditorMath, TineUnderAPoint) {
  struct Case {
    double px, py;
    int tine;
  } cases[] = {
      {146 + (137 - 146) * (600 - 455) / 263.0, 600, 0},  // on tine 0's line
      {310, 520, 3},                                      // top of the playing zone
      {310, 765, 3},                                      // below the tip: the line continues
      {310, 519.9, -1},                                   // above the zone
      {310, 765.1, -1},                                   // below the zone
      {310 - 28.9, 600, 3},                               // just within reach
      {100, 600, -1},                                     // 29 units or more beside every line
      {650, 600, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(tineAtUnits(c.px, c.py), c.tine) << c.px << ", " << c.py;
  // Halfway between two lines the lower tine wins.
  const double x3 = 310, x4 = 364 + 5.0 * (600 - 455) / 195;
  EXPECT_EQ(tineAtUnits((x3 + x4) / 2, 600), 3);
}

TEST(TinelaEditorMath, VelocityScheduleGlowAndTexts) {
  EXPECT_EQ(strikeVelocity(3, 500), 55);
  EXPECT_EQ(strikeVelocity(3, 642), 120);
  EXPECT_EQ(strikeVelocity(3, 760), 120);
  EXPECT_EQ(strikeVelocity(0, 619), 55 + int(65 * 99.0 / 198));

  double due = 0;
  EXPECT_EQ(scheduleOffset(due, 1000, 0.014, 48000), 0u);  // nothing pending: now
  EXPECT_EQ(scheduleOffset(due, 1000, 0.014, 48000), 672u);
  EXPECT_EQ(scheduleOffset(due, 1000, 0, 48000), 672u);    // a release at the last note's time
  for (int i = 0; i < 50; ++i) scheduleOffset(due, 1000, 0.014, 48000);
  EXPECT_EQ(scheduleOffset(due, 1000, 0.014, 48000), 24000u);  // never more than 0.5 s ahead
  EXPECT_EQ(scheduleOffset(due, 2000, 0.014, 48000), 0u);      // a late clock starts again at now

  EXPECT_EQ(shownLevel(0), 0.0f);
  EXPECT_EQ(shownLevel(0.00005f), 0.0f);
  EXPECT_FLOAT_EQ(shownLevel(0.05f), 0.5f);
  EXPECT_EQ(shownLevel(3), 1.0f);

  struct Text {
    AudioUnitParameterID param;
    double value;
    const char* text;
  } texts[] = {{7, -36, "-36,0 dB"}, {7, -0.04, "0,0 dB"}, {7, -12.5, "-12,5 dB"}, {7, 6, "6,0 dB"},
               {12, 60, "60%"},     {0, 74.6, "75%"},     {0, 0, "0%"}};
  for (const Text& t : texts) EXPECT_EQ(knobValueText(t.param, t.value), t.text);

  EXPECT_FALSE(tickLit(0, 0));
  EXPECT_FALSE(tickLit(0, 0.001));
  for (int k = 0; k <= 12; ++k) EXPECT_TRUE(tickLit(k, 1)) << k;
  EXPECT_TRUE(tickLit(6, 0.5));
  EXPECT_FALSE(tickLit(7, 0.5));
  EXPECT_STREQ(tineNoteName(0), "C#");
  EXPECT_STREQ(tineNoteName(4), "D");
}

// A kalimba at 48 kHz, initialised, with the editor's panel on it.
class TinelaEditor : public ::testing::Test {
 protected:
  static constexpr UInt32 kMax = 4096;
  Unit unit{tinelaComponent()};
  StereoIO io{kMax};
  std::shared_ptr<TinelaPanel_vst3> panel;

  void SetUp() override {
    ASSERT_EQ(unit.set(kAudioUnitProperty_MaximumFramesPerSlice, kMax), noErr);
    ASSERT_EQ(unit.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
    ASSERT_EQ(AudioUnitInitialize(unit.au), noErr);
    panel = std::make_shared<TinelaPanel_vst3>(unit.au);
  }
  void run(UInt32 frames) { ASSERT_EQ(vorlano::test::render(unit.au, frames, io.buffers(frames)), noErr); }
  std::vector<float> levels() {
    std::vector<float> l(8);
    UInt32 size = 32;
    EXPECT_EQ(AudioUnitGetProperty(unit.au, 64000, kAudioUnitScope_Global, 0, l.data(), &size), noErr);
    return l;
  }
  // A view point on tine t at picture height py.
  ui::Point on(int t, double py) {
    const TineLine& l = kTineLines[t];
    const double s = panel->photo().scale();
    return {(l.topX + (l.tipX - l.topX) * (py - l.topY) / (l.tipY - l.topY)) * s, py * s};
  }
};

TEST_F(TinelaEditor, StrumSoundsEightTines14msApart) {
  TinelaPhoto_vst3& photo = panel->photo();
  for (int t = 0; t < 8; ++t) photo.play(photo.tineAt(on(t, 600)), on(t, 600));
  photo.play(-1, {0, 0});
  EXPECT_EQ(photo.held(), -1);
  // The first sample block each tine's level rises in.
  std::vector<long> first(8, -1);
  for (long p = 0; p < 6000; p += 16) {
    run(16);
    const std::vector<float> l = levels();
    for (int t = 0; t < 8; ++t)
      if (first[size_t(t)] < 0 && l[size_t(t)] > 0.01f) first[size_t(t)] = p;
  }
  for (int t = 0; t < 8; ++t) EXPECT_NEAR(double(first[size_t(t)]), 672.0 * t, 32) << t;
  photo.tick();
  EXPECT_GT(photo.level()[7], 0.0f);
}

// The note-off that ends a tine's note goes at the time of that tine's note-on, which a strum
// schedules up to a tenth of a second ahead: both when the pointer leaves the picture after a
// strum and when, in latch mode, it moves on from a tine it played. With the arpeggiator on, no
// key is left behind to keep the arpeggio going.
TEST_F(TinelaEditor, StrumReleasesEveryTineItPlayed) {
  TinelaPhoto_vst3& photo = panel->photo();
  struct Case {
    const char* ending;
    bool latchAtTheEnd;  // "Arpejo: segurar" switched on before the pointer reaches the last tine
  } cases[] = {{"released over no tine", false}, {"last tine reached in latch mode", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    ASSERT_EQ(unit.setParam(8, 1), noErr);  // "Arpejo"
    ASSERT_EQ(unit.setParam(13, 0), noErr);
    for (int t = 0; t < 7; ++t) photo.play(t, on(t, 600));
    if (c.latchAtTheEnd) {
      ASSERT_EQ(unit.setParam(13, 1), noErr);
    }
    photo.play(7, on(7, 600));
    photo.play(-1, {0, 0});
    for (int i = 0; i < 30; ++i) run(512);  // past the last scheduled note
    ASSERT_EQ(unit.setParam(13, 0), noErr);  // latched keys go, held ones would stay
    run(512);
    UInt32 keys = 1;
    ASSERT_EQ(unit.get(tinela::kPropLatched, keys), noErr);
    EXPECT_EQ(keys, 0u);
  }
}

TEST_F(TinelaEditor, LatchModeTogglesThroughTheComponent) {
  TinelaPhoto_vst3& photo = panel->photo();
  ASSERT_EQ(unit.setParam(8, 1), noErr);
  ASSERT_EQ(unit.setParam(13, 1), noErr);
  photo.play(3, on(3, 600));
  photo.play(-1, {0, 0});
  run(64);
  photo.tick();
  EXPECT_EQ(photo.latched(), 1u << 3);
  photo.play(3, on(3, 600));
  photo.play(-1, {0, 0});
  run(64);
  photo.tick();
  EXPECT_EQ(photo.latched(), 0u);
  // With the arpeggiator off the same click plays instead of toggling.
  ASSERT_EQ(unit.setParam(8, 0), noErr);
  photo.play(3, on(3, 700));
  run(256);
  EXPECT_GT(levels()[3], 0.01f);
  EXPECT_EQ(photo.held(), 3);
}

TEST_F(TinelaEditor, ButtonsSetTheirParameter) {
  std::vector<TinelaButton_vst3*> buttons;
  int knobs = 0;
  for (const auto& v : panel->subviews()) {
    if (auto* b = dynamic_cast<TinelaButton_vst3*>(v.get())) buttons.push_back(b);
    if (dynamic_cast<TinelaKnob_vst3*>(v.get()) != nullptr) ++knobs;
  }
  ASSERT_EQ(buttons.size(), 17u);
  EXPECT_EQ(knobs, 9);
  TinelaButton_vst3& arpejo = *buttons[0];
  EXPECT_EQ(arpejo.accessibilityLabel(), " Arpejo");
  EXPECT_EQ(arpejo.accessibilityRole(), ui::AccessibilityRole::CheckBox);
  arpejo.choose();
  EXPECT_EQ(unit.param(8), 1.0f);
  arpejo.choose();
  EXPECT_EQ(unit.param(8), 0.0f);
  TinelaButton_vst3& acaso = *buttons[2 + 2 * 3];  // modes and rhythms alternate
  EXPECT_EQ(acaso.accessibilityLabel(), "Modo Acaso");
  EXPECT_EQ(acaso.accessibilityRole(), ui::AccessibilityRole::RadioButton);
  acaso.choose();
  EXPECT_EQ(unit.param(9), 3.0f);
  EXPECT_TRUE(acaso.selected());
  EXPECT_FALSE(buttons[2]->selected());
  TinelaButton_vst3& three = *buttons[16];
  three.choose();
  EXPECT_EQ(unit.param(11), 3.0f);
}

}  // namespace
