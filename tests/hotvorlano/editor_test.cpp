// The HotVorlano editor's views on a live component instance, driven tick by tick on the test
// clock: eyes that fall asleep without renders, the flanger dots on the published phase, the
// title rebuilt while HOT settles, and reduced motion.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/editor/Gesture.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/workspace.h"
#include "plugins/hotvorlano/editor/HotVorlanoCab.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"
#include "plugins/hotvorlano/editor/HotVorlanoPanel.h"
#include "plugins/hotvorlano/editor/HotVorlanoStage.h"
#include "plugins/hotvorlano/editor/HotVorlanoWave.h"
#include "tests/support/ComponentHost.h"

extern "C" AudioComponentPlugInInterface* HotVorlanoFactory(const AudioComponentDescription*);

namespace {

using namespace hotvorlano::editor;
using namespace vorlano::test;

AudioComponent hotVorlano() {
  static AudioComponent c = registerComponent({kAudioUnitType_Effect, fourCC("HotV"), fourCC("ToV3"), 0, 0},
                                              CFSTR("VORLANO VST3: Hot Vorlano"), &HotVorlanoFactory);
  return c;
}

class HotVorlanoEditor : public ::testing::Test {
 protected:
  void SetUp() override { ui::setAccessibilityDisplayShouldReduceMotion(false); }
  void TearDown() override { ui::setAccessibilityDisplayShouldReduceMotion(false); }
  // n timer ticks of 0.04 s on the test clock.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      ui::RunLoop::main().setTime(ui::RunLoop::main().now() + 0.04);
      panel->refresh();
    }
  }
  Unit unit{hotVorlano()};
  std::shared_ptr<HotVorlanoPanel_vst3> panel = std::make_shared<HotVorlanoPanel_vst3>(unit.au);
};

TEST_F(HotVorlanoEditor, WithoutRendersTheEyesSleepHalfClosedAndTheLampIsDark) {
  ticks(30);
  EXPECT_FALSE(panel->awake());
  EXPECT_NEAR(panel->cab().opening(), 0.45, 1e-6);
  EXPECT_EQ(panel->cab().level(), 0);
  ASSERT_TRUE(panel->cab().lamp().fillColor());
  EXPECT_EQ(*panel->cab().lamp().fillColor(), ui::Color::rgb(0x5A1020));
  EXPECT_NEAR(panel->cab().lidUp(0).position().y, -45, 1e-4);
  // The dots rest on the last published phase (0): left at the curve's start, right a quarter on.
  EXPECT_EQ(panel->wave().dot(0), panel->wave().at(0));
  EXPECT_EQ(panel->wave().dot(1), panel->wave().at(0.25));
  EXPECT_DOUBLE_EQ(panel->wave().amount(), 0.35);
}

TEST_F(HotVorlanoEditor, HotHeatsTheStageAndRebuildsTheTitleUntilItSettles) {
  ticks(2);
  EXPECT_DOUBLE_EQ(panel->cab().shapedHot(), 0);
  ASSERT_EQ(AudioUnitSetParameter(unit.au, hotvorlano::kHot, kAudioUnitScope_Global, 0, 100, 0), noErr);
  ticks(1);
  EXPECT_DOUBLE_EQ(panel->cab().shapedHot(), 1);
  EXPECT_DOUBLE_EQ(panel->stage().hot(), 0.25);
  EXPECT_DOUBLE_EQ(panel->stage().drawnHot(), 0.25);
  ticks(40);
  EXPECT_GT(panel->stage().hot(), 0.996);
  EXPECT_LT(std::fabs(panel->stage().drawnHot() - panel->stage().hot()), 0.004 + 1e-12);
  // The plasma's clock now runs 2.6 times as fast as the panel's.
  const double before = panel->stage().clock(), panelBefore = panel->clock();
  ticks(5);
  EXPECT_NEAR((panel->stage().clock() - before) / (panel->clock() - panelBefore), 2.6, 1e-3);
}

TEST_F(HotVorlanoEditor, ReducedMotionCrawls) {
  ticks(1);
  double before = panel->clock();
  ticks(10);
  EXPECT_NEAR(panel->clock() - before, 0.4, 1e-6);
  ui::setAccessibilityDisplayShouldReduceMotion(true);
  before = panel->clock();
  ticks(10);
  EXPECT_NEAR(panel->clock() - before, 0.4 * 0.08, 1e-6);
}

}  // namespace
