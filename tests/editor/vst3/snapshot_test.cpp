// What a person sees of the test effect's editor: the first frame through the real VST 3 path
// compared with stored pictures (within a tolerance; VORLANO_UPDATE_GOLDEN=1 rewrites them), and
// probe pixels for the things that matter: the arcs in their colours, the selected pill, text
// where captions and values stand, the title and the logo.
#include <cmath>

#include "tests/support/Golden.h"
#include "tests/editor/vst3/TestEffectEditor.h"

namespace vorlano::test {
namespace {

// A point on a knob's arc ring at position f of its travel.
ui::Point onArc(ui::Point centre, double radius, double f) {
  const double a = ui::degrees(135 + 270 * f);
  return {centre.x + 1.2 * radius * std::cos(a), centre.y + 1.2 * radius * std::sin(a)};
}

// A stored picture of the test panel.
std::string golden(const std::string& name) { return std::string(VORLANO_EDITOR_GOLDEN_DIR) + "/" + name; }

TEST(EditorSnapshot, FirstFrameAtTheDefaults) {
  ui::Snapshot s;
  ASSERT_NO_FATAL_FAILURE(firstFrame(testEffect(), 600, 420, golden("test_panel_defaults_1x.png"), s));

  // Ganho at 0 dB: the yellow value arc runs from the lower left to the top, the track beyond.
  EXPECT_TRUE(near(at(s, onArc(kGanho, 50, 0.25), 1), 0xFFD000, 10)) << "value arc";
  EXPECT_TRUE(near(at(s, onArc(kGanho, 50, 0.75), 1), 0x1D4A5C, 10)) << "track";
  // Mix at 100 %: its pink arc reaches the lower right.
  EXPECT_TRUE(near(at(s, onArc(kMix, 27, 0.97), 1), 0xFF1E8C, 10)) << "full arc";
  // The selected pill "Limpo" is filled with its tint, the others idle.
  EXPECT_TRUE(near(at(s, {testeditor::kPillFrames[0].x() + 14, testeditor::kPillFrames[0].midY()}, 1), 0x16C7B0, 10));
  EXPECT_TRUE(near(at(s, {testeditor::kPillFrames[2].x() + 14, testeditor::kPillFrames[2].midY()}, 1), 0x123A4A, 10));
  // Captions and values are written where they belong; the title stands at the top.
  const ui::Rect ganho = testeditor::kGanhoFrame;
  EXPECT_GT(creamIn(s, {ganho.x() + 40, ganho.maxY() - 24, ganho.width() - 80, 20}, 1), 40) << "value text";
  EXPECT_GT(creamIn(s, {testeditor::kMixFrame.x(), testeditor::kMixFrame.y(), testeditor::kMixFrame.width(), 19}, 1),
            20)
      << "caption";
  EXPECT_GT(creamIn(s, {30, 30, 420, 45}, 1), 3000) << "title";
  EXPECT_EQ(creamIn(s, {ganho.x(), ganho.maxY() + 10, ganho.width(), 40}, 1), 0) << "nothing below the knob";
  EXPECT_FALSE(near(at(s, middle(testeditor::kLogoFrame), 1), 0x1D4A5C, 40)) << "logo";
}

void otherSettings(vorlano::host::Instance& i) {
  i.controller().setParamNormalized(0, 0.75);  // +12 dB
  i.controller().setParamNormalized(1, 1.0);   // Mudo
  i.controller().setParamNormalized(2, 0.0);   // Mix 0 %
}

TEST(EditorSnapshot, FirstFrameOfOtherSettings) {
  EditorHost host(testEffect(), 1, otherSettings);
  ASSERT_TRUE(host.ok()) << host.error();
  expectGolden(host.editor().render(), golden("test_panel_settings_1x.png"));
}

// At twice the backing scale the same picture has twice the pixels in each direction.
TEST(EditorSnapshot, TwiceTheScale) {
  EditorHost host(testEffect(), 2, otherSettings);
  ASSERT_TRUE(host.ok()) << host.error();
  const ui::Snapshot s = host.editor().render();
  ASSERT_EQ(s.width, 1200);
  ASSERT_EQ(s.height, 840);
  EXPECT_TRUE(near(at(s, onArc(kGanho, 50, 0.7), 2), 0xFFD000, 10));
  EXPECT_TRUE(near(at(s, onArc(kGanho, 50, 0.8), 2), 0x1D4A5C, 10));
  EXPECT_TRUE(near(at(s, onArc(kMix, 27, 0.03), 2), 0x1D4A5C, 10)) << "no value arc at the minimum";
  EXPECT_TRUE(near(at(s, {testeditor::kPillFrames[2].x() + 14, testeditor::kPillFrames[2].midY()}, 2), 0x16C7B0, 10));
  EXPECT_TRUE(near(at(s, {testeditor::kPillFrames[0].x() + 14, testeditor::kPillFrames[0].midY()}, 2), 0x123A4A, 10));
}

}  // namespace
}  // namespace vorlano::test
