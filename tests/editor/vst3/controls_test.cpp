// The controls of the test effect's editor through the real VST 3 path: each change a person
// makes reaches the host as exactly one begin/end pair of one parameter with the performs inside,
// ending on the value the control gives.
#include <functional>

#include "tests/editor/vst3/TestEffectEditor.h"

namespace vorlano::test {
namespace {

using testeditor::kActionFrame;
using testeditor::kFreakFrame;
using testeditor::kPillFrames;
using testeditor::kRadioFrame;
using testeditor::kToggleFrame;

// One row of the table: `act` works on an editor opened for that row alone, and the single gesture
// it causes must belong to `id` and end on `normalized`.
struct Case {
  const char* what;
  std::function<void(EditorHost&)> act;
  sv::ParamID id;
  // From 0.5, 45 points down at 180 points for the full travel take away 45 / 180, which gives
  // 0.25; with Shift 180 points are worth 0.15, so 120 add 0.1 and give 0.6. Modo's three steps
  // lie at 0, 0.5 and 1.
  double normalized;     // where the parameter ends, as the host sees it
  // The two reset rows start at 0.9, because from 0.5 a reset that did nothing would still end on
  // the expected value.
  double startGanho = 0.5;  // where Ganho starts (its default is 0.5)
};

// The gestures of `ends` changes, once they all arrived; any stray edit fails the test.
std::vector<HostGesture> settledGestures(EditorHost& host, int ends) {
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value. After a
  // time-out the callers' own size checks end the test.
  EXPECT_TRUE(host.waitForEnds(ends));
  // Keeps pumping after the last expected end, so that a surplus edit arriving late is in the list
  // before it is read.
  host.pumpFor(std::chrono::milliseconds(30));
  std::string problem;
  auto gestures = gesturesOf(host.edits(), problem);
  EXPECT_EQ(problem, "");
  return gestures;
}

void pressOption(EditorHost& h) {
  h.mouseDown(kGanho, ui::kModifierOption);
  h.mouseUp(kGanho, ui::kModifierOption);
}

// Ganho −24 … 24 dB starts at 0 dB (0.5); Mix 0 … 100 % at 100 %; Modo 0 … 2 at 0.
const Case kCases[] = {
    {"drag 45 points down", [](EditorHost& h) { h.drag(kGanho, -45); }, 0, 0.25},
    {"Shift drag 120 points up", [](EditorHost& h) { h.drag(kGanho, 120, ui::kModifierShift); }, 0, 0.6},
    {"drag beyond the top", [](EditorHost& h) { h.drag(kGanho, 400, 0, 8); }, 0, 1.0},
    {"one line of the wheel", [](EditorHost& h) { h.wheel(kGanho, 1, false); }, 0, 0.52},
    {"a trackpad's 10 points", [](EditorHost& h) { h.wheel(kGanho, 10, true); }, 0, 0.52},
    {"double-click", [](EditorHost& h) { h.click(kGanho, 0, 2); }, 0, 0.5, 0.9},
    {"Option-click", pressOption, 0, 0.5, 0.9},
    {"accessibility increment", [](EditorHost& h) { h.element("Ganho")->accessibilityPerformIncrement(); }, 0, 0.55},
    {"accessibility decrement", [](EditorHost& h) { h.element("Mix")->accessibilityPerformDecrement(); }, 2, 0.95},
    {"the pill Sujo", [](EditorHost& h) { h.click(middle(kPillFrames[1])); }, 1, 0.5},
    {"the pill Mudo", [](EditorHost& h) { h.element("Modo Mudo")->accessibilityPerformPress(); }, 1, 1.0},
    {"the radio button Sujo", [](EditorHost& h) { h.click(middle(kRadioFrame)); }, 1, 0.5},
    {"the toggle, off", [](EditorHost& h) { h.click(middle(kToggleFrame)); }, 1, 0.5},
};

TEST(EditorControls, EachChangeIsOneGestureEndingOnItsValue) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new host for each row keeps the edits of one row out of the next. Setting the start value
    // through the controller must not show up as a gesture, since exactly one is expected below.
    EditorHost host(testEffect(), 1,
                    [&](vorlano::host::Instance& i) { i.controller().setParamNormalized(0, c.startGanho); });
    ASSERT_TRUE(host.ok()) << host.error();
    c.act(host);
    const auto gestures = settledGestures(host, 1);
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0].id, c.id);
    // Calling back() on an empty list is undefined, so a gesture without performs has to end the
    // test here.
    ASSERT_FALSE(gestures[0].performs.empty());
    // The value is checked on both sides: the last one sent to the host, and the one the
    // controller holds afterwards.
    EXPECT_NEAR(gestures[0].performs.back(), c.normalized, 1e-6);
    EXPECT_NEAR(host.controller().getParamNormalized(c.id), c.normalized, 1e-6);
  }
}

TEST(EditorControls, ASelectedPillOrAToggleStillSendsWholeGestures) {
  EditorHost host(testEffect());
  ASSERT_TRUE(host.ok()) << host.error();
  host.click(middle(kPillFrames[2]));
  host.click(middle(kPillFrames[2]));  // already selected
  host.click(middle(kToggleFrame));    // Modo 2 reads as on: off
  host.click(middle(kToggleFrame));    // and on again
  const auto gestures = settledGestures(host, 4);
  ASSERT_EQ(gestures.size(), 4u);
  // The second click on the selected pill sends 1.0 again instead of being dropped. The toggle
  // then takes Modo to 0, and switching it on gives 0.5, which is Modo 1 and not the earlier 2.
  const double last[] = {1.0, 1.0, 0.0, 0.5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(gestures[i].id, 1u);
    ASSERT_FALSE(gestures[i].performs.empty());
    EXPECT_NEAR(gestures[i].performs.back(), last[i], 1e-6) << i;
  }
}

TEST(EditorControls, RandomisersSendOneGesturePerParameter) {
  for (const ui::Rect& frame : {kFreakFrame, kActionFrame}) {
    EditorHost host(testEffect());
    ASSERT_TRUE(host.ok()) << host.error();
    host.click(middle(frame));
    // The values are random, so only the number of gestures, their parameters and their order can
    // be checked.
    const auto gestures = settledGestures(host, 2);
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_EQ(gestures[0].id, 0u);  // Ganho, then Mix; Modo is left alone
    EXPECT_EQ(gestures[1].id, 2u);
  }
}

TEST(EditorControls, TheStageLetsClicksThroughAndChangesNothing) {
  EditorHost host(testEffect());
  ASSERT_TRUE(host.ok()) << host.error();
  // The hit test finds the panel itself at this point, so no control or stage view takes the mouse
  // there.
  EXPECT_EQ(host.window().hitTest(host.window().pointFromTopLeft({300, 390})), host.panel().get());
  host.click({300, 390});
  host.drag({300, 390}, 50);
  host.wheel({300, 390}, 3, false);
  // No end is expected, so there is nothing to wait for; pumping gives a wrongly sent edit time to
  // arrive before the list is checked.
  host.pumpFor(std::chrono::milliseconds(60));
  EXPECT_TRUE(host.edits().empty());
}

TEST(EditorControls, AccessibilityTellsWhatEachControlIs) {
  // 0.5 is the middle of Modo's 0 … 2, so Sujo is the selected pill and Limpo is not.
  EditorHost host(testEffect(), 1, [](vorlano::host::Instance& i) { i.controller().setParamNormalized(1, 0.5); });
  ASSERT_TRUE(host.ok()) << host.error();
  ui::View* ganho = host.element("Ganho");
  ASSERT_NE(ganho, nullptr);
  EXPECT_EQ(ganho->accessibilityRole(), ui::AccessibilityRole::Slider);
  // Ganho stays at its default, the middle of −24 … 24 dB; the text uses a decimal comma.
  EXPECT_EQ(host.accessibilityText(*ganho), "0,0 dB");
  ui::View* sujo = host.element("Modo Sujo");
  ASSERT_NE(sujo, nullptr);
  EXPECT_EQ(sujo->accessibilityRole(), ui::AccessibilityRole::RadioButton);
  EXPECT_EQ(sujo->accessibilityValue().number, 1);
  EXPECT_EQ(host.element("Modo Limpo")->accessibilityValue().number, 0);
  EXPECT_EQ(host.element("Sujar")->accessibilityRole(), ui::AccessibilityRole::CheckBox);
  EXPECT_EQ(host.element("Sortear")->accessibilityRole(), ui::AccessibilityRole::Button);
  EXPECT_EQ(host.element("Surtar: sortear um som novo")->accessibilityRole(), ui::AccessibilityRole::Button);
  EXPECT_NE(host.element("VORLANO"), nullptr);
}

}  // namespace
}  // namespace vorlano::test
