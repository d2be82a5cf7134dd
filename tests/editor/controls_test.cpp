// The controls in this program, for what the host cannot show: the gesture a knob holds is
// always closed, a control of an instance that is gone sends nothing, unusable geometry draws
// nothing, and the selection rules of pills and buttons.
#include <gtest/gtest.h>

#include <limits>

#include "framework/editor/Button.h"
#include "framework/editor/Gesture.h"
#include "framework/editor/Knob.h"
#include "framework/editor/Pill.h"
#include "tests/editor/InProcess.h"
#include "tests/plugins/editor/TestEffectPanel.h"

namespace vorlano::test {
namespace {

namespace ed = vorlano::editor;
using testeditor::TestEffectKnob_vst3;
using testeditor::TestEffectPill_vst3;

// The test effect's three parameters.
constexpr AudioUnitParameterID kParams = 3;

// The "Ganho" knob (−24 … 24 dB) alone in a window.
struct KnobFixture : ::testing::Test {
  EffectUnit unit;
  EditRecorder events{unit.au, kParams};
  std::shared_ptr<TestEffectKnob_vst3> knob = [this] {
    auto k = std::make_shared<TestEffectKnob_vst3>(ui::Rect{0, 0, 100, 100});
    k->setAu(unit.au);
    k->setParam(0);
    k->setLabel("Ganho");
    k->setRadius(30);
    k->setup();
    return k;
  }();
  std::unique_ptr<ui::Window> window = windowWith(knob, {100, 100});
  const ui::Point centre{50, 50};  // window coordinates

  void press() { window->mouseDown(centre); }
  void dragUp(double dy) { window->mouseDragged({centre.x, centre.y + dy}); }
};

TEST_F(KnobFixture, SetUpReadsTheParameterDescription) {
  EXPECT_STREQ(knob->info().name, "Ganho");
  EXPECT_EQ(knob->info().minValue, -24);
  EXPECT_EQ(knob->info().maxValue, 24);
  EXPECT_EQ(knob->accessibilityLabel(), "Ganho");
  EXPECT_EQ(knob->accessibilityRole(), ui::AccessibilityRole::Slider);
  EXPECT_EQ(knob->toolTip(), "Arraste para cima ou para baixo. Shift: ajuste fino. Clique duplo: valor padrão.");
  knob->setup("Quanto mais, mais alto.");
  EXPECT_EQ(knob->toolTip(), "Quanto mais, mais alto.\nShift: ajuste fino. Clique duplo: valor padrão.");
}

TEST_F(KnobFixture, LeavingTheWindowDuringADragEndsTheGesture) {
  press();
  dragUp(45);
  EXPECT_TRUE(knob->gestureOpen());
  knob->removeFromSuperview();
  EXPECT_FALSE(knob->gestureOpen());
  window->mouseUp(centre);
  EXPECT_EQ(events.count(kBegin), 1);
  EXPECT_EQ(events.count(kEnd), 1);
  EXPECT_EQ(events.sent().back().kind, kEnd);
}

TEST_F(KnobFixture, DisablingDuringADragEndsTheGestureAndIgnoresTheRest) {
  press();
  dragUp(45);
  knob->setEnabled(false);
  EXPECT_EQ(events.count(kEnd), 1);
  const int values = events.count(kSet);
  dragUp(90);
  window->mouseUp(centre);
  window->scrollWheel(centre, 1, false);
  knob->accessibilityPerformIncrement();
  EXPECT_FALSE(knob->isAccessibilityEnabled());
  EXPECT_EQ(events.count(kBegin), 1);
  EXPECT_EQ(events.count(kEnd), 1);
  EXPECT_EQ(events.count(kSet), values);
  EXPECT_NEAR(unit.param(0), 12, 1e-4);  // 45 points of 180: a quarter of the travel up from 0 dB
  // Enabled again, a drag that did not begin on this knob sets nothing.
  knob->setEnabled(true);
  dragUp(10);
  EXPECT_EQ(events.count(kSet), values);
}

TEST_F(KnobFixture, AWheelStepDuringADragStaysInsideTheDragsGesture) {
  press();
  window->scrollWheel(centre, 1, false);
  window->mouseUp(centre);
  EXPECT_EQ(events.count(kBegin), 1);
  EXPECT_EQ(events.count(kEnd), 1);
  EXPECT_NEAR(unit.param(0), 0.96, 1e-4);
}

TEST(Controls, AnInstanceThatIsGoneGetsNoGestures) {
  AudioUnit gone = nullptr;
  {
    EffectUnit unit;
    gone = unit.au;
  }
  EditRecorder events(gone, kParams);
  EXPECT_FALSE(ed::instanceAlive(gone));
  EXPECT_EQ(ed::readParameter(gone, 0), 0);
  EXPECT_EQ(ed::setParameter(gone, 0, 3), kAudioComponentErr_InstanceInvalidated);
  EXPECT_FALSE(ed::sendGestureBegin(gone, 0));

  auto panel = std::make_shared<testeditor::TestEffectPanel_vst3>(gone);
  auto window = windowWith(panel, testeditor::kPanelSize);
  auto at = [&](const ui::Rect& r) { return window->pointFromTopLeft(r.center()); };
  window->mouseDown(at(testeditor::kGanhoFrame));
  window->mouseDragged(at(testeditor::kGanhoFrame) + ui::Point{0, 40});
  window->mouseUp(at(testeditor::kGanhoFrame));
  window->mouseDown(at(testeditor::kPillFrames[2]));
  window->mouseDown(at(testeditor::kFreakFrame));
  window->scrollWheel(at(testeditor::kMixFrame), 3, false);
  const ui::Snapshot s = window->render();
  EXPECT_EQ(s.width, 600);
  EXPECT_TRUE(events.sent().empty());
}

// A knob whose position map gives no number draws its track and body but no value arc.
class UnusableKnob final : public ed::Knob {
 public:
  using ed::Knob::Knob;
  double posFor(double) const override { return std::numeric_limits<double>::quiet_NaN(); }
  std::string valueText() const override { return {}; }
};

TEST(Controls, UnusableGeometryDrawsNothingOfItsOwn) {
  EffectUnit unit;
  auto knob = std::make_shared<UnusableKnob>(ui::Rect{0, 0, 100, 100});
  knob->setAu(unit.au);
  knob->setTint(ui::Color::rgb(0xFF0000));
  knob->setRadius(std::numeric_limits<double>::infinity());
  auto window = windowWith(knob, {100, 100});
  const ui::Snapshot broken = window->render();
  int red = 0;
  for (int y = 0; y < broken.height; ++y)
    for (int x = 0; x < broken.width; ++x) red += broken.at(x, y).r > 200 && broken.at(x, y).g < 60;
  EXPECT_EQ(red, 0);
  knob->setRadius(30);  // the same knob with a usable radius: body, no value arc at p = 0
  const ui::Snapshot s = window->render();
  EXPECT_EQ(s.at(50, 51 - 36), (ui::Snapshot::Pixel{0x1D, 0x4A, 0x5C, 255}));  // the track's top
  EXPECT_EQ(s.at(50, 51 - 20), (ui::Snapshot::Pixel{255, 0, 0, 255}));  // body layer 2, in the tint
}

TEST(SelectionRules, PillsAndButtons) {
  struct Row {
    double value;
    int index;
    bool selects;
  } pills[] = {{2.4, 2, true}, {2.5, 3, true}, {2.5, 2, false}, {-0.5, -1, true}, {0.49, 0, true},
               {std::numeric_limits<double>::quiet_NaN(), 0, false}};
  for (const Row& r : pills) EXPECT_EQ(ed::selectsIndex(r.value, r.index), r.selects) << r.value << " " << r.index;
  EXPECT_TRUE(ed::buttonSelected(ed::Button::kToggle, 0.6));  // a toggle reading 0.6 is on …
  EXPECT_EQ(ed::buttonClickValue(ed::Button::kToggle, true), 0);  // … and a click turns it off
  EXPECT_EQ(ed::buttonClickValue(ed::Button::kToggle, false), 1);
  EXPECT_FALSE(ed::buttonSelected(ed::Button::kToggle, 0.4));
  EXPECT_TRUE(ed::buttonSelected(ed::Button::kAction, 0));
  EXPECT_TRUE(ed::buttonSelected(3, 3.2));
  EXPECT_FALSE(ed::buttonSelected(3, 2.2));
  EXPECT_EQ(ed::buttonClickValue(4, true), 4);
}

TEST(Controls, APillRedrawsItsWholeClassButNothingElse) {
  EffectUnit unit;
  auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 100});
  std::vector<std::shared_ptr<TestEffectPill_vst3>> pills;
  for (int i = 0; i < 3; ++i) {
    pills.push_back(std::make_shared<TestEffectPill_vst3>(ui::Rect{i * 100.0, 0, 100, 40}));
    pills.back()->setAu(unit.au);
    pills.back()->setParam(i == 2 ? 2 : 1);  // one of another parameter, same class
    pills.back()->setIndex(i);
    pills.back()->setLabel(i == 1 ? "Sujo" : "Outro");
    parent->addSubview(pills.back());
  }
  auto other = std::make_shared<ed::Pill>(ui::Rect{0, 50, 100, 40});
  parent->addSubview(other);
  for (auto& v : parent->subviews()) v->clearNeedsDisplay();
  EditRecorder events(unit.au, kParams);
  pills[1]->choose();
  for (auto& p : pills) EXPECT_TRUE(p->needsDisplay());
  EXPECT_FALSE(other->needsDisplay());
  EXPECT_EQ(events.sent(), (std::vector<Edit>{{kBegin, 1, 0}, {kSet, 1, 1}, {kEnd, 1, 0}}));
  pills[1]->choose();  // already selected: the whole gesture again
  EXPECT_EQ(events.sent().size(), 6u);
  EXPECT_EQ(pills[1]->accessibilityLabel(), "Modo Sujo");
  EXPECT_EQ(pills[1]->accessibilityValue().number, 1);
  EXPECT_EQ(pills[0]->accessibilityValue().number, 0);
}

}  // namespace
}  // namespace vorlano::test
