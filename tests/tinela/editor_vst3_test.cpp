// The kalimba editor through the real VST 3 path: the bundle loaded as a host loads it, its editor
// opened into a headless window. The first frame compared with a stored picture (VORLANO_UPDATE_GOLDEN=1
// rewrites it) with probe pixels for what matters — the picture shipped in the bundle, the badges,
// the knobs, the dimmed arpeggiator buttons — and a click on "Arpejo" as one host gesture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "tests/support/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/Golden.h"

namespace {

using namespace vorlano::test;

Module& tinelaBundle() { return vorlano::test::bundleModule(VORLANO_TINELA_BUNDLE); }

TEST(TinelaEditorVst3, FirstFrameAtTheDefaults) {
  const std::string golden = std::string(VORLANO_TINELA_GOLDEN_DIR) + "/tinela_panel_defaults_1x.png";
  ui::Snapshot s;
  ASSERT_NO_FATAL_FAILURE(firstFrame(tinelaBundle(), 940, 706, golden, s));

  // The picture from the bundle's resources: a silver tine on tine 3's line (x 310 units, at
  // scale 484 / 847) and the wooden board beside it.
  const double k = 484.0 / 847;
  const Pixel tine = s.at(int(266 + 310 * k), int(48 + 560 * k));
  EXPECT_GT(std::min({tine.r, tine.g, tine.b}), 170) << "tine";
  const Pixel wood = s.at(int(266 + 283 * k), int(48 + 560 * k));
  EXPECT_GT(wood.r, wood.b + 60) << "board";
  // The picture is cut out: around the board the panel's glow runs on through the picture's
  // frame (266, 48, 408, 484) without a step at its edges.
  for (const auto& [inside, outside] : {std::pair{ui::Point{268, 50}, ui::Point{263, 50}},
                                        {ui::Point{470, 50}, ui::Point{470, 45}},
                                        {ui::Point{268, 300}, ui::Point{263, 300}},
                                        {ui::Point{672, 300}, ui::Point{677, 300}},
                                        {ui::Point{470, 530}, ui::Point{470, 535}}}) {
    const Pixel a = s.at(int(inside.x), int(inside.y)), b = s.at(int(outside.x), int(outside.y));
    EXPECT_LE(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}), 14)
        << "edge at " << inside.x << ", " << inside.y;
  }
  // Tine 3's badge, idle: ink at 0.88 over the board, with its cream note name inside.
  const Pixel badge = s.at(int(266 + 310 * k - 11), int(48 + 642 * k + 10));
  EXPECT_LT(std::max({badge.r, badge.g, badge.b}), 50) << "badge";
  // Knob "Brilho" at 75 %: tick 9 lit amber, tick 10 brown; "Chocalho" at 0: every tick brown.
  auto tickAt = [&](ui::Rect frame, int t) {
    const double a = (135 + 270 * t / 12.0) * M_PI / 180;
    return s.at(int(std::lround(frame.x() + 55 + 33 * std::cos(a))), int(std::lround(frame.y() + 58 + 33 * std::sin(a))));
  };
  EXPECT_TRUE(near(tickAt({34, 214, 110, 116}, 9), 0xE0901F, 14)) << "lit tick";
  EXPECT_TRUE(near(tickAt({34, 214, 110, 116}, 10), 0x5B3520, 14)) << "dark tick";
  EXPECT_TRUE(near(tickAt({34, 358, 110, 116}, 0), 0x5B3520, 14)) << "Chocalho at 0";
  // The knob's ink pointer near its centre, the amber body around it.
  EXPECT_TRUE(near(s.at(89, 272 + 30), 0x4A2412, 60) || s.at(89, 302).r > 100) << "body";
  // "Arpejo" is off: its plate brown at full strength; "Sobe" (selected mode) amber at 55 %.
  const Pixel arpejo = s.at(40 + 100, 574 + 4);
  EXPECT_TRUE(near(arpejo, 0x5B3520, 14)) << "Arpejo plate";
  const Pixel sobe = s.at(236 + 60, 574 + 4);
  EXPECT_GT(sobe.r, 100) << "Sobe dimmed amber";
  EXPECT_LT(sobe.r, 0xE0 - 20) << "Sobe dimmed amber";
  // The ink background at a corner below the bands, the amber band along the top.
  int amber = 0;
  for (int x = 0; x < 940; ++x)
    for (int y = 0; y < 30; ++y) amber += near(s.at(x, y), 0xE0901F, 30);
  EXPECT_GT(amber, 1500) << "top band";
}

TEST(TinelaEditorVst3, ArpejoClickIsOneGestureAndUndims) {
  EditorHost host(tinelaBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  host.clearEdits();
  host.click({96, 590});
  ASSERT_TRUE(host.waitForEnds(1));
  std::string problem;
  const auto gestures = vorlano::test::gesturesOf(host.edits(), problem);
  EXPECT_TRUE(problem.empty()) << problem;
  ASSERT_EQ(gestures.size(), 1u);
  EXPECT_EQ(gestures[0].id, 8u);
  ASSERT_FALSE(gestures[0].performs.empty());
  EXPECT_EQ(gestures[0].performs.back(), 1.0);
  const ui::Snapshot s = host.editor().render();
  EXPECT_TRUE(near(s.at(40 + 100, 574 + 4), 0xE0901F, 14)) << "Arpejo selected";
  EXPECT_TRUE(near(s.at(236 + 60, 574 + 4), 0xE0901F, 14)) << "Sobe at full strength";
}

// A drag across the picture strikes every tine it crosses: once the host has processed the
// notes and the panel's timer has ticked, every tine glows amber over its line.
TEST(TinelaEditorVst3, StrumAcrossThePictureGlows) {
  EditorHost host(tinelaBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  const double k = 484.0 / 847;
  const double y = 48 + 600 * k;
  host.mouseDown({266 + 100 * k, y});
  host.mouseDragged({266 + 600 * k, y});
  host.mouseUp({266 + 600 * k, y});
  vorlano::host::Block block{512, false};
  for (int i = 0; i < 12; ++i) ASSERT_EQ(block.run(host.instance().processor(), 512), Steinberg::kResultOk);
  host.pumpFor(std::chrono::milliseconds(100));
  const ui::Snapshot s = host.editor().render();
  const double tipX[8] = {137, 193, 247, 310, 369, 431, 493, 552};
  const double tipY[8] = {718, 688, 660, 642, 650, 670, 702, 710};
  for (int t = 0; t < 8; ++t) {
    // The badge turns to the sounding colour.
    const Pixel badge = s.at(int(266 + tipX[t] * k - 11), int(48 + tipY[t] * k + 10));
    EXPECT_TRUE(near(badge, 0xFFC04D, 30)) << "tine " << t << " badge " << int(badge.r) << "," << int(badge.g) << "," << int(badge.b);
  }
}

}  // namespace
