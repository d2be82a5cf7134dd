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

#include "tests/support/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/Golden.h"

namespace {

using namespace vorlano::test;

Module& hotBundle() { return vorlano::test::bundleModule(VORLANO_HOTVORLANO_BUNDLE); }

constexpr ui::Rect kFreak{712, 30, 136, 46};

TEST(HotVorlanoEditorVst3, FirstFrameAtTheDefaults) {
  const std::string golden = std::string(VORLANO_HOTVORLANO_GOLDEN_DIR) + "/hotvorlano_panel_defaults_1x.png";
  ui::Snapshot s;
  ASSERT_NO_FATAL_FAILURE(firstFrame(hotBundle(), 960, 640, golden, s));

  // The title's cream face across the top.
  EXPECT_GT(creamIn(s, {36, 5, 634, 95}), 5000) << "title";
  // The cabinet: its dark box between the grille lines, the left eye's dark pupil and cream white.
  EXPECT_TRUE(near(at(s, {38, 122}), 0x2A0A2E, 14)) << "box";
  EXPECT_TRUE(near(at(s, {162, 219}), 0x1A0420, 14)) << "pupil";
  EXPECT_TRUE(near(at(s, {238, 232}), 0xFFF6DC, 14)) << "white of the eye";
  // The name plate says the default model on its dark face with a yellow rim.
  EXPECT_TRUE(near(at(s, {279, 147}), 0xFFD000, 40)) << "plate rim";
  EXPECT_TRUE(near(at(s, {322, 131}), 0x1A0533, 14)) << "plate face";
  EXPECT_GT(count(s, {287, 136, 70, 16}, [](const Pixel& p) { return near(p, 0xFFD000, 40); }), 40) << "CRUNCH";
  // The pink randomiser; the lower plate's yellow line.
  EXPECT_TRUE(near(at(s, {kFreak.x() + 10, kFreak.midY()}), 0xFF1E8C, 14)) << "SURTAR!";
  EXPECT_TRUE(near(at(s, {21, 480}), 0xFFB000, 14)) << "plate line";
  // Selected pills in their rows' tints, the others idle.
  EXPECT_TRUE(near(at(s, {52, 543}), 0xFFD000, 14)) << "Picote Sem";
  EXPECT_TRUE(near(at(s, {103, 543}), 0x4A1440, 14)) << "Picote 1/4";
  EXPECT_TRUE(near(at(s, {264, 543}), 0xFF5A36, 14)) << "Válvula";
  EXPECT_TRUE(near(at(s, {856, 543}), 0xFF4FA3, 14)) << "Crunch";
  EXPECT_TRUE(near(at(s, {704, 543}), 0x4A1440, 14)) << "Ampli Sem";
  // The flanger picture's face; the big yellow caption of HOT.
  EXPECT_TRUE(near(at(s, {430, 540}), 0x4A1440, 14)) << "wave";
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
  const auto gestures = vorlano::test::gesturesOf(host.edits(), problem);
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
