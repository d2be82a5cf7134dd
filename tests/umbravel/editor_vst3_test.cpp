// The Umbravel editor through the real VST 3 path: the bundle loaded as a host loads it, its
// editor opened into a headless window. What a person sees of the first frame (compared with a
// stored picture within a tolerance; VORLANO_UPDATE_GOLDEN=1 rewrites it) with probe pixels for
// the things that matter, the target's look while a file hovers, and what the host receives when
// a recording is dropped and when the randomiser draws a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "tests/support/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/Golden.h"
#include "tests/umbravel/fixtures.h"

namespace {

using vorlano::host::HostEdit;
using namespace vorlano::test;

Module& umbravelBundle() { return vorlano::test::bundleModule(VORLANO_UMBRAVEL_BUNDLE); }

// The panel's layout, in points from its top left.
constexpr ui::Rect kTarget{104, 378, 360, 42};
constexpr ui::Rect kFreak{660, 28, 136, 46};
ui::Rect roomPill(int room) {
  if (room == 0) return {656, 498, 198, 34};
  return {44 + 204.0 * ((room - 1) % 4), room <= 4 ? 458.0 : 498.0, 198, 34};
}
// A point on a knob's arc ring (radius 1.2 R about the knob's centre) at position f of its travel.
ui::Point onArc(const ui::Rect& frame, double radius, double f) {
  const double a = ui::degrees(135 + 270 * f);
  const ui::Point c{frame.midX(), frame.midY() + 1};
  return {c.x + 1.2 * radius * std::cos(a), c.y + 1.2 * radius * std::sin(a)};
}

// A stored picture of this panel.
std::string golden(const std::string& name) { return std::string(VORLANO_UMBRAVEL_GOLDEN_DIR) + "/" + name; }

TEST(UmbravelEditorVst3, FirstFrameAtTheDefaults) {
  ui::Snapshot s;
  ASSERT_NO_FATAL_FAILURE(firstFrame(umbravelBundle(), 900, 680, golden("umbravel_panel_defaults_1x.png"), s));

  // The title's cream face across the top, shrinking to the right.
  EXPECT_GT(creamIn(s, {34, 5, 300, 105}), 6000) << "title, left";
  EXPECT_GT(creamIn(s, {330, 5, 300, 105}), 3000) << "title, right";
  EXPECT_LT(creamIn(s, {330, 5, 300, 105}), creamIn(s, {34, 5, 300, 105}));
  // The eye at the vortex's centre (scale 1.95 at the defaults): the dark pupil, room 1's orange
  // outer iris ring and its pale middle ring, the cream white of the eye left and right of it.
  EXPECT_TRUE(near(at(s, {284, 263}), 0x071E2B)) << "pupil";
  EXPECT_TRUE(near(at(s, {284 + 20 * 1.95, 254 + 4 * 1.95}), 0xFF9A3D)) << "outer iris";
  EXPECT_TRUE(near(at(s, {284 + 14 * 1.95, 254 + 4 * 1.95}), 0xFFD98A)) << "middle iris";
  EXPECT_TRUE(near(at(s, {284 + 33 * 1.95, 254}), 0xFFF6DC)) << "white of the eye";
  // The lids: the upper teal above the iris, the lower darker teal below it.
  EXPECT_TRUE(near(at(s, {284, 254 - 33 * 1.95}), 0x2BB5A0)) << "upper lid";
  EXPECT_TRUE(near(at(s, {284, 254 + 32 * 1.95}), 0x1A8C86)) << "lower lid";
  // The vortex around it glows in room 1's warm colours, with dark seams between the rings.
  const ui::Rect vortex{20, 150, 160, 200};
  const int area = int(vortex.width() * vortex.height());
  EXPECT_GT(count(s, vortex, [](const Pixel& p) { return brightest(p) > 60 && p.r > p.b + 20; }), area / 2) << "rings";
  EXPECT_GT(count(s, vortex, [](const Pixel& p) { return brightest(p) < 30; }), 20) << "seams";
  // The boxes: dark faces framed in teal (the face covers the inner half of the rim).
  EXPECT_TRUE(near(at(s, {557, 262}), 0x16C7B0)) << "upper box rim";
  EXPECT_TRUE(near(at(s, {600, 106}), 0x0A2A38)) << "upper box face";
  EXPECT_TRUE(near(at(s, {21, 600}), 0x16C7B0)) << "lower box rim";
  // "SURTAR!" is yellow with dark letters.
  EXPECT_TRUE(near(at(s, {kFreak.x() + 10, kFreak.midY()}), 0xFFD000)) << "randomiser";
  EXPECT_GT(count(s, kFreak.insetBy(20, 10), [](const Pixel& p) { return brightest(p) < 60; }), 150);
  // The target is dark with its cream dashes and the invitation in cream.
  EXPECT_LT(brightest(at(s, {kTarget.x() + 20, kTarget.midY()})), 70) << "target";
  EXPECT_GT(creamIn(s, {kTarget.x() + 12, kTarget.midY() - 9, kTarget.width() - 24, 19}), 150) << "target text";
  EXPECT_GT(creamIn(s, {kTarget.x(), kTarget.y(), kTarget.width(), 4}), 150) << "dashes";
  // "Quartinho" is selected (its orange), the other rooms idle; "Normal" selected.
  EXPECT_TRUE(near(at(s, {roomPill(1).x() + 14, roomPill(1).midY()}), 0xFF9A3D)) << "Quartinho";
  for (int room : {0, 2, 3, 4, 5, 6, 7})
    EXPECT_TRUE(near(at(s, {roomPill(room).x() + 14, roomPill(room).midY()}), 0x123A4A)) << room;
  EXPECT_TRUE(near(at(s, {582 + 14, 366 + 18}), 0x16C7B0)) << "Normal";
  EXPECT_TRUE(near(at(s, {721 + 14, 366 + 18}), 0x123A4A)) << "Ao contrário";
  // Value arcs: "Tamanho" at 100 % (0.47 of its logarithmic travel), "Mix" at 30 %, "Espera" at 0.
  const ui::Rect tamanho{572, 116, 180, 226}, mix{756, 114, 106, 112}, espera{206.4, 544, 162.4, 104};
  EXPECT_TRUE(near(at(s, onArc(tamanho, 50, 0.2)), 0xFFD000)) << "Tamanho arc";
  EXPECT_TRUE(near(at(s, onArc(tamanho, 50, 0.8)), 0x1D4A5C)) << "Tamanho track";
  EXPECT_TRUE(near(at(s, onArc(mix, 27, 0.15)), 0xFF1E8C)) << "Mix arc";
  EXPECT_TRUE(near(at(s, onArc(mix, 27, 0.6)), 0x1D4A5C)) << "Mix track";
  EXPECT_TRUE(near(at(s, onArc(espera, 25, 0.1)), 0x1D4A5C)) << "no arc at the minimum";
  // The big caption in the knob's yellow, the value texts in cream.
  EXPECT_GT(count(s, {600, 116, 124, 40}, [](const Pixel& p) { return near(p, 0xFFD000, 30); }), 300);
  EXPECT_GT(creamIn(s, {630, 316, 64, 20}), 60) << "100%";
  EXPECT_GT(creamIn(s, {44 + 50, 630, 62, 18}), 40) << "Cauda's value";
  // The logo's dark disc.
  EXPECT_GT(count(s, {812, 18, 66, 66}, [](const Pixel& p) { return brightest(p) < 60; }), 1200) << "logo";
}

TEST(UmbravelEditorVst3, HoveringAudioFileTurnsTheTargetYellow) {
  EditorHost host(umbravelBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  ui::Pasteboard pb;
  pb.fileURLs = {"/tmp/qualquer palma.wav"};
  EXPECT_EQ(host.window().dragEnter(host.window().pointFromTopLeft({300, 300}), pb), ui::DragOperation::Copy);
  ui::Snapshot s = host.editor().render();
  EXPECT_TRUE(near(at(s, {kTarget.x() + 20, kTarget.midY()}), 0xFFD000)) << "drop colour";
  EXPECT_GT(count(s, {kTarget.midX() - 60, kTarget.midY() - 9, 120, 19},
                  [](const Pixel& p) { return near(p, 0x071E2B, 40); }),
            80)
      << "dark \"Pode soltar!\"";
  host.window().dragLeave();
  s = host.editor().render();
  EXPECT_LT(brightest(at(s, {kTarget.x() + 20, kTarget.midY()})), 70) << "restored";
}

TEST(UmbravelEditorVst3, DroppedRecordingIsOneGestureOnLugarSelectingItsRoom) {
  fixtures::Folder dir;
  ASSERT_TRUE(dir.write("palma forte.wav", fixtures::Clap{}));
  EditorHost host(umbravelBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  ui::Pasteboard pb;
  pb.fileURLs = {(dir.path / "palma forte.wav").string()};
  const ui::Point over = host.window().pointFromTopLeft({300, 600});
  ASSERT_EQ(host.window().dragEnter(over, pb), ui::DragOperation::Copy);
  EXPECT_TRUE(host.window().dragDrop(over));
  ASSERT_TRUE(host.waitForEnds(1));
  host.pumpFor(std::chrono::milliseconds(30));
  std::string problem;
  const auto gestures = vorlano::test::gesturesOf(host.edits(), problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(gestures.size(), 1u);
  EXPECT_EQ(gestures[0].id, 0u);
  ASSERT_EQ(gestures[0].performs.size(), 1u);
  EXPECT_EQ(gestures[0].performs[0], 0.0);
  EXPECT_EQ(host.controller().getParamNormalized(0), 0.0);
  // The panel's next ticks name the recording and make its pill a plain room pill.
  ASSERT_TRUE(host.pumpUntil([&] { return host.element("♪ palma forte") != nullptr; }, std::chrono::seconds(2)));
  EXPECT_NE(host.element("Lugar O seu som"), nullptr);
}

TEST(UmbravelEditorVst3, RandomiserIsNineGesturesAndLeavesMixAlone) {
  EditorHost host(umbravelBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  const double mix = host.controller().getParamNormalized(9);
  host.click(kFreak.center());
  ASSERT_TRUE(host.waitForEnds(9));
  host.pumpFor(std::chrono::milliseconds(30));
  std::string problem;
  const auto gestures = vorlano::test::gesturesOf(host.edits(), problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(gestures.size(), 9u);
  for (size_t i = 0; i < gestures.size(); ++i) {
    EXPECT_EQ(gestures[i].id, i);
    EXPECT_EQ(gestures[i].performs.size(), 1u) << i;
  }
  EXPECT_GE(host.controller().getParamNormalized(0), 1.0 / 7 - 1e-9);  // never the user's room
  EXPECT_EQ(host.controller().getParamNormalized(9), mix);
}

}  // namespace
