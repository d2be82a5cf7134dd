// The HotVorlano editor through the real VST 3 path: the bundle loaded as a host loads it, its
// editor opened into a headless window. The first frame (compared with a stored picture within
// a tolerance; VORLANO_UPDATE_GOLDEN=1 rewrites it) with probe pixels for what matters, and what
// the host receives when the randomiser draws a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "tests/editor/host/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/editor/host/Golden.h"

namespace {

using editortest::EditorHost;
using editortest::Module;
using Pixel = ui::Snapshot::Pixel;

Module& hotBundle() { return vorlano::test::bundleModule(VORLANO_HOTVORLANO_BUNDLE); }

constexpr ui::Rect kFreak{712, 30, 136, 46};

bool near(const Pixel& p, uint32_t rgb, int tolerance = 14) {
  auto close = [&](int a, uint32_t b) { return std::abs(a - int(b & 255)) <= tolerance; };
  return p.a == 255 && close(p.r, rgb >> 16) && close(p.g, rgb >> 8) && close(p.b, rgb);
}
Pixel at(const ui::Snapshot& s, ui::Point p) { return s.at(int(p.x), int(p.y)); }

template <class Test>
int count(const ui::Snapshot& s, const ui::Rect& r, Test test) {
  int n = 0;
  for (int y = int(r.minY()); y < int(r.maxY()); ++y)
    for (int x = int(r.minX()); x < int(r.maxX()); ++x) n += test(s.at(x, y));
  return n;
}

TEST(HotVorlanoEditorVst3, FirstFrameAtTheDefaults) {
  EditorHost host(hotBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  const ui::Snapshot s = host.editor().render();
  ASSERT_EQ(s.width, 960);
  ASSERT_EQ(s.height, 640);
  const editortest::GoldenCheck check =
      editortest::checkGolden(s, std::string(VORLANO_HOTVORLANO_GOLDEN_DIR) + "/hotvorlano_panel_defaults_1x.png");
  EXPECT_FALSE(check.missing) << "no stored picture (VORLANO_UPDATE_GOLDEN=1 writes it)";
  EXPECT_TRUE(check.passed()) << check.differing << " pixels differ, " << check.allowed << " allowed";

  // The title's cream face across the top.
  EXPECT_GT(count(s, {36, 5, 634, 95}, [](const Pixel& p) { return near(p, 0xFFF6DC, 24); }), 5000) << "title";
  // The cabinet: its dark box between the grille lines, the left eye's dark pupil and cream white.
  EXPECT_TRUE(near(at(s, {38, 122}), 0x2A0A2E)) << "box";
  EXPECT_TRUE(near(at(s, {162, 219}), 0x1A0420)) << "pupil";
  EXPECT_TRUE(near(at(s, {238, 232}), 0xFFF6DC)) << "white of the eye";
  // The name plate says the default model on its dark face with a yellow rim.
  EXPECT_TRUE(near(at(s, {279, 147}), 0xFFD000, 40)) << "plate rim";
  EXPECT_TRUE(near(at(s, {322, 131}), 0x1A0533)) << "plate face";
  EXPECT_GT(count(s, {287, 136, 70, 16}, [](const Pixel& p) { return near(p, 0xFFD000, 40); }), 40) << "CRUNCH";
  // The pink randomiser; the lower plate's yellow line.
  EXPECT_TRUE(near(at(s, {kFreak.x() + 10, kFreak.midY()}), 0xFF1E8C)) << "SURTAR!";
  EXPECT_TRUE(near(at(s, {21, 480}), 0xFFB000)) << "plate line";
  // Selected pills in their rows' tints, the others idle.
  EXPECT_TRUE(near(at(s, {52, 543}), 0xFFD000)) << "Picote Sem";
  EXPECT_TRUE(near(at(s, {103, 543}), 0x4A1440)) << "Picote 1/4";
  EXPECT_TRUE(near(at(s, {264, 543}), 0xFF5A36)) << "Válvula";
  EXPECT_TRUE(near(at(s, {856, 543}), 0xFF4FA3)) << "Crunch";
  EXPECT_TRUE(near(at(s, {704, 543}), 0x4A1440)) << "Ampli Sem";
  // The flanger picture's face; the big yellow caption of HOT.
  EXPECT_TRUE(near(at(s, {430, 540}), 0x4A1440)) << "wave";
  EXPECT_GT(count(s, {648, 108, 180, 40}, [](const Pixel& p) { return near(p, 0xFFB000, 30); }), 250) << "HOT";
}

TEST(HotVorlanoEditorVst3, RandomiserIsTwelveGesturesAndLeavesGateMixAndVolumeAlone) {
  EditorHost host(hotBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  const double gate = host.controller().getParamNormalized(1);
  const double mix = host.controller().getParamNormalized(13);
  const double volume = host.controller().getParamNormalized(14);
  host.click(kFreak.center());
  ASSERT_TRUE(host.waitForEnds(12));
  host.pumpFor(std::chrono::milliseconds(30));
  std::string problem;
  const auto gestures = editortest::gesturesOf(host.edits(), problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(gestures.size(), 12u);
  const unsigned expected[12] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (size_t i = 0; i < gestures.size(); ++i) {
    EXPECT_EQ(gestures[i].id, expected[i]);
    EXPECT_EQ(gestures[i].performs.size(), 1u) << i;
  }
  EXPECT_EQ(host.controller().getParamNormalized(1), gate);
  EXPECT_EQ(host.controller().getParamNormalized(13), mix);
  EXPECT_EQ(host.controller().getParamNormalized(14), volume);
}

}  // namespace
