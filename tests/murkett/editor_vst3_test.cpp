// The Murkett editor through the real VST 3 path: the bundle loaded as a host loads it, its editor
// opened into a headless window. What a person sees of the first frame (compared with a stored
// picture within a tolerance; VORLANO_UPDATE_GOLDEN=1 rewrites it) with probe pixels for the
// things that matter, and what the host receives from the sync selectors and the time knob.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/support/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/Golden.h"

namespace {

using namespace vorlano::test;

Module& murkettBundle() { return vorlano::test::bundleModule(VORLANO_MURKETT_BUNDLE); }

// The panel's layout, in points from its top left.
ui::Rect syncFrame(int i) { return {38 + 98.5 * i, 330, 94.5, 36}; }
ui::Rect knobFrame(int i) { return {40 + 156.0 * i, 388, 156, 170}; }
ui::Point knobCentre(int i) { return {knobFrame(i).midX(), 388 + 82}; }
// A point on a knob's track ring (radius 52) at position f of its travel.
ui::Point onTrack(int knob, double f) {
  const double a = ui::degrees(135 + 270 * f);
  const ui::Point c = knobCentre(knob);
  return {c.x + 52 * std::cos(a), c.y + 52 * std::sin(a)};
}

// A stored picture of this panel.
std::string golden(const std::string& name) { return std::string(VORLANO_MURKETT_GOLDEN_DIR) + "/" + name; }

TEST(MurkettEditorVst3, FirstFrameAtTheDefaults) {
  ui::Snapshot s;
  ASSERT_NO_FATAL_FAILURE(firstFrame(murkettBundle(), 860, 596, golden("murkett_panel_defaults_1x.png"), s));

  // The title stands at the top in cream letters.
  EXPECT_GT(creamIn(s, {34, 15, 716, 62}), 4000) << "title";
  // The dry eye is white at time 0 (panel x 100, y 198); the first echo sits 81 points later.
  EXPECT_TRUE(near(at(s, {140, 198}), 0xFFFFFF, 4)) << "dry eye";
  const Pixel echo = at(s, {181 + 32, 198});
  EXPECT_GT(std::max({echo.r, echo.g, echo.b}), 200) << "first echo";
  // The display panel is dark where no eye lies, with its second labels on the time axis.
  const Pixel empty = at(s, {700, 130});
  EXPECT_LT(std::max({empty.r, empty.g, empty.b}), 90) << "display panel";
  // The second labels are cream at 85 % over the dark panel.
  auto label = [](const Pixel& p) { return std::min({p.r, p.g, p.b}) > 150; };
  EXPECT_GT(count(s, {75, 267, 50, 18}, label), 8) << "0 s";
  EXPECT_GT(count(s, {769, 267, 50, 18}, label), 8) << "3 s";
  EXPECT_EQ(count(s, {150, 267, 50, 18}, label), 0) << "no label between 0 s and 1 s";
  // "Livre" is selected (pink), the other selectors idle.
  EXPECT_TRUE(near(at(s, {syncFrame(0).x() + 14, syncFrame(0).midY()}), 0xFF1E8C)) << "Livre";
  for (int i = 1; i < 8; ++i) EXPECT_TRUE(near(at(s, {syncFrame(i).x() + 14, syncFrame(i).midY()}), 0x3A1763)) << i;
  // Each knob's value arc in its tint near the start, the track near the end.
  const uint32_t tints[5] = {0x00E5FF, 0xB6F000, 0xFF1E8C, 0xFFD000, 0xA974FF};
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(near(at(s, onTrack(k, 0.15)), tints[k])) << "value arc " << k;
    EXPECT_TRUE(near(at(s, onTrack(k, 0.97)), 0x54307D)) << "track " << k;
    EXPECT_GT(creamIn(s, {knobFrame(k).x() + 20, 388 + 143, 116, 20}), 40) << "value text " << k;
    EXPECT_GT(creamIn(s, {knobFrame(k).x() + 20, 388, 116, 22}), 30) << "caption " << k;
  }
  // The logo's dark disc over the bright stage.
  EXPECT_GT(count(s, {774, 16, 66, 66}, [](const Pixel& p) { return std::max({p.r, p.g, p.b}) < 60; }), 1500)
      << "logo";
}

TEST(MurkettEditorVst3, SyncSelectorClickIsOneGestureOnParameterOne) {
  EditorHost host(murkettBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  host.click(syncFrame(5).center());  // "1/4"
  ASSERT_TRUE(host.waitForEnds(1));
  host.pumpFor(std::chrono::milliseconds(30));
  const auto edits = host.edits();
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].kind, vorlano::host::HostEdit::Begin);
  EXPECT_EQ(edits[1].kind, vorlano::host::HostEdit::Perform);
  EXPECT_EQ(edits[2].kind, vorlano::host::HostEdit::End);
  for (const auto& e : edits) EXPECT_EQ(e.id, 1u);
  EXPECT_NEAR(edits[1].value, 5.0 / 7.0, 1e-6);
  // The time knob now shows the synced time and refuses the user.
  ASSERT_TRUE(host.pumpUntil([&] { return !host.element("Tempo")->isAccessibilityEnabled(); },
                             std::chrono::milliseconds(2000)));
  EXPECT_EQ(host.accessibilityText(*host.element("Tempo")), "500 ms");
}

TEST(MurkettEditorVst3, SyncedTimeKnobIgnoresTheUser) {
  EditorHost host(murkettBundle(), 1,
                  [](vorlano::host::Instance& i) { i.controller().setParamNormalized(1, 5.0 / 7.0); });
  ASSERT_TRUE(host.ok()) << host.error();
  ui::View* time = host.element("Tempo");
  ASSERT_NE(time, nullptr);
  EXPECT_FALSE(time->isAccessibilityEnabled());  // already in the first frame
  const double before = host.controller().getParamNormalized(0);
  host.drag(knobCentre(0), 60);
  host.click(knobCentre(0), 0, 2);
  host.click(knobCentre(0), ui::kModifierOption);
  host.wheel(knobCentre(0), 3, false);
  time->accessibilityPerformIncrement();
  host.pumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(host.edits().empty());
  EXPECT_EQ(host.controller().getParamNormalized(0), before);
  // The other knobs still answer.
  host.wheel(knobCentre(1), 1, false);
  EXPECT_TRUE(host.waitForEnds(1));
}

}  // namespace
