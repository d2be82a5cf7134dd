// The panel's lifecycle and clock in this program: the test effect's panel on an instance made
// here, in windows of this program, with the run loop moved by the test.
#include <gtest/gtest.h>

#include "framework/editor/AnimationClock.h"
#include "framework/editor/Control.h"
#include "framework/editor/ViewFactory.h"
#include "tests/editor/InProcess.h"
#include "tests/plugins/editor/TestEffectPanel.h"

namespace vorlano::test {
namespace {

using testeditor::TestEffectPanel_vst3;
namespace ed = vorlano::editor;

TEST(AnimationClock, TicksAreCappedAndSlowedUnderReducedMotion) {
  struct Row {
    double last, now;
    bool reduce;
    double step;
  } rows[] = {
      {0, 1000.5, false, 0},         // the first tick adds nothing
      {1000, 1000.04, false, 0.04},  // one timer interval
      {1000, 1002, false, 0.1},      // a two-second stall adds 0.1 s
      {1000, 1002, true, 0.008},     // … and 0.008 s with reduced motion
      {1000, 1000.04, true, 0.04 * 0.08},
      {1000, 999, false, 0},         // a clock that went back adds nothing
  };
  for (const Row& r : rows) {
    ed::AnimationClock clock{r.last};
    EXPECT_NEAR(clock.step(r.now, r.reduce), r.step, 1e-12) << r.last << " " << r.now;
    EXPECT_EQ(clock.last, r.now);
  }
}

class PanelLifecycle : public ::testing::Test {
 protected:
  void TearDown() override { ui::setAccessibilityDisplayShouldReduceMotion(false); }
  EffectUnit unit;
  std::shared_ptr<TestEffectPanel_vst3> panel = std::make_shared<TestEffectPanel_vst3>(unit.au);
};

TEST_F(PanelLifecycle, TheFirstFrameShowsTheValuesBeforeAnyTimer) {
  EXPECT_EQ(panel->refreshes(), 1);
  EXPECT_EQ(panel->frame(), (ui::Rect{0, 0, 600, 420}));
  EXPECT_TRUE(panel->isFlipped());
  EXPECT_EQ(panel->timer(), nullptr);
  EXPECT_EQ(ui::RunLoop::main().timerCount(), 0u);
  // The view factory gives a panel of the fixed size whatever size is asked for.
  testeditor::TestEffectViewFactory_vst3 factory;
  EXPECT_EQ(factory.interfaceVersion(), 0u);
  EXPECT_EQ(factory.description(), "Efeito de Teste Ação");
  EXPECT_EQ(factory.uiViewForAudioUnit(unit.au, {13, 17})->frame().size, testeditor::kPanelSize);
}

TEST_F(PanelLifecycle, OneTimerWhileInAWindowNoneOutside) {
  auto a = windowWith(panel, testeditor::kPanelSize);
  ASSERT_NE(panel->timer(), nullptr);
  EXPECT_DOUBLE_EQ(panel->timer()->timeInterval(), 0.04);
  EXPECT_EQ(ui::RunLoop::main().timerCount(), 1u);
  ui::Window b(testeditor::kPanelSize);
  b.contentView()->addSubview(panel);  // moved straight from one window to the other
  EXPECT_EQ(panel->window(), &b);
  EXPECT_EQ(ui::RunLoop::main().timerCount(), 1u);
  panel->removeFromSuperview();
  EXPECT_EQ(panel->timer(), nullptr);
  EXPECT_EQ(ui::RunLoop::main().timerCount(), 0u);
  const int before = panel->refreshes();
  ui::RunLoop::main().runFor(1);
  EXPECT_EQ(panel->refreshes(), before);
}

TEST_F(PanelLifecycle, RefreshesEveryIntervalOnlyWhileVisible) {
  auto w = windowWith(panel, testeditor::kPanelSize);
  ui::RunLoop::main().runFor(1.01);
  EXPECT_EQ(panel->refreshes(), 1 + 25);
  w->setVisible(false);  // minimised or covered
  ui::RunLoop::main().runFor(1.0);
  EXPECT_EQ(panel->refreshes(), 1 + 25);
  w->setVisible(true);
  ui::RunLoop::main().runFor(0.04);
  EXPECT_EQ(panel->refreshes(), 1 + 26);
}

// A change made elsewhere (automation, a preset) reaches the controls at the next tick.
TEST_F(PanelLifecycle, ATickRedrawsTheControlsOnlyWhenAValueChanged) {
  auto w = windowWith(panel, testeditor::kPanelSize);
  auto controls = [&] {
    int marked = 0;
    for (const auto& v : panel->subviews()) marked += dynamic_cast<ed::Control*>(v.get()) != nullptr && v->needsDisplay();
    return marked;
  };
  w->render();
  ui::RunLoop::main().runFor(0.05);
  EXPECT_EQ(controls(), 0);
  ASSERT_EQ(unit.setParam(2, 40), noErr);
  ui::RunLoop::main().runFor(0.04);
  EXPECT_EQ(controls(), 2 + 3 + 3 + 1);  // knobs, pills, buttons, the randomiser
  w->render();
  ui::RunLoop::main().runFor(0.04);
  EXPECT_EQ(controls(), 0);
}

TEST_F(PanelLifecycle, AStallAdvancesTheAnimationByATenthAtMost) {
  auto w = windowWith(panel, testeditor::kPanelSize);
  ui::RunLoop::main().runFor(0.2);
  const double t0 = panel->animationTime();
  ui::RunLoop::main().advance(2.0);  // the main thread was away for two seconds
  EXPECT_NEAR(panel->animationTime() - t0, 0.1, 1e-9);
  ui::setAccessibilityDisplayShouldReduceMotion(true);
  const double t1 = panel->animationTime();
  ui::RunLoop::main().advance(2.0);
  EXPECT_NEAR(panel->animationTime() - t1, 0.008, 1e-9);
}

// A stage cycle of one second of animation time then takes 12.5 s.
TEST_F(PanelLifecycle, ReducedMotionRunsTheAnimationAtEightPercent) {
  auto w = windowWith(panel, testeditor::kPanelSize);
  ui::setAccessibilityDisplayShouldReduceMotion(true);
  ui::RunLoop::main().runFor(0.041);  // the first tick in the window
  const double t0 = panel->animationTime();
  ui::RunLoop::main().runFor(10);
  EXPECT_NEAR(panel->animationTime() - t0, 0.8, 1e-6);
}

TEST_F(PanelLifecycle, ClosingTheWindowStopsTheTimer) {
  auto w = windowWith(panel, testeditor::kPanelSize);
  const std::shared_ptr<ui::Timer> timer = panel->timer();
  w.reset();  // the window goes first, as a host closing everything at once
  EXPECT_FALSE(timer->isValid());
  panel.reset();
  ui::RunLoop::main().runFor(0.2);
  EXPECT_EQ(ui::RunLoop::main().timerCount(), 0u);
}

TEST(ViewFactoryClass, RegisteredUnderItsNameInTheModulesRegistry) {
  ASSERT_TRUE(ed::registerViewFactoryClass<testeditor::TestEffectViewFactory_vst3>("PanelTestViewFactory_vst3"));
  EXPECT_FALSE(ed::registerViewFactoryClass<testeditor::TestEffectViewFactory_vst3>("PanelTestViewFactory_vst3"));
  const ui::ViewFactory make = ui::classFromString("PanelTestViewFactory_vst3");
  ASSERT_TRUE(make);
  EffectUnit unit;
  auto view = make(unit.au, {0, 0});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->frame().size, testeditor::kPanelSize);
}

}  // namespace
}  // namespace vorlano::test
