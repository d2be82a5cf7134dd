// The Slidora editor through the real VST 3 path: the bundle loaded as a host loads it, its editor
// opened into a headless window. The first frame is compared with a stored picture within a
// tolerance (VORLANO_UPDATE_GOLDEN=1 rewrites it), with probe pixels for what matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tests/support/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/Golden.h"

namespace {

using namespace vorlano::test;

Module& slidoraBundle() { return vorlano::test::bundleModule(VORLANO_SLIDORA_BUNDLE); }

TEST(SlidoraEditorVst3, FirstFrameAtTheDefaults) {
  const std::string golden = std::string(VORLANO_SLIDORA_GOLDEN_DIR) + "/slidora_panel_defaults_1x.png";
  ui::Snapshot s;
  ASSERT_NO_FATAL_FAILURE(firstFrame(slidoraBundle(), 1000, 780, golden, s));

  // The slide's gradient starts on the first palette colour (pink) below its white top strip and
  // runs through yellow a seventh of a third of the way along.
  EXPECT_TRUE(near(s.at(16 + 8, 684 + 60), 0xFF1F8F, 30)) << "slide start";
  // An octave line in ink at C3 (pitch 60: 22 + 24/36 · 924 points into the slide).
  const int c3 = 16 + 22 + 616;
  EXPECT_LT(std::max({s.at(c3, 684 + 60).r, s.at(c3, 684 + 60).g}), 80) << "C3 line";
  // The title's cream face in the top left, the horn's brass across the middle.
  EXPECT_GT(creamIn(s, {34, 40, 386, 90}, 1, 20), 3000) << "title";
  EXPECT_TRUE(near(s.at(1000 / 2 - 100, 117 + 250 * 200 / 500 + 2), 0xE8B03A, 60)) << "horn";
  // No marker before the engine has played.
  const Pixel mid = s.at(16 + 484, 684 + 70);
  EXPECT_FALSE(near(mid, 0xFFF6DC, 20)) << "no marker";
}

// The trombone picture the bundle ships keeps clear of the logo: the stage stretches it over
// {-8, 117, 717, 250} and the logo sits at {24, 312, 66, 66}, so that corner of the picture is
// transparent (the stage's ghosts still pass under the logo as they swing).
TEST(SlidoraEditorVst3, TheTrombonePictureLeavesTheLogosCornerEmpty) {
  const auto picture = ui::Image::fromFile(std::string(VORLANO_SLIDORA_BUNDLE) + "/Contents/Resources/trombone.png");
  ASSERT_TRUE(picture);
  const ui::Snapshot s = picture->snapshot();
  ASSERT_EQ(s.width, 1312);
  ASSERT_EQ(s.height, 500);
  const double kx = s.width / 717.0, ky = s.height / 250.0;
  const ui::Rect logo{24, 312, 66, 66};
  int under = 0, drawn = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      if (s.at(x, y).a == 0) continue;
      ++drawn;
      const double px = x / kx - 8, py = y / ky + 117;  // panel points
      under += px >= logo.minX() - 2 && px <= logo.maxX() + 2 && py >= logo.minY() - 2 && py <= logo.maxY() + 2;
    }
  EXPECT_EQ(under, 0);
  EXPECT_GT(drawn, s.width * s.height / 8) << "the trombone";
}

TEST(SlidoraEditorVst3, SlideMakesNoParameterEdits) {
  EditorHost host(slidoraBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  const ui::Point p = host.window().pointFromTopLeft({16 + 400, 684 + 40});
  host.mouseDown(p);
  host.mouseDragged({p.x + 100, p.y});
  host.mouseUp({p.x + 100, p.y});
  host.pumpFor(std::chrono::milliseconds(60));
  EXPECT_TRUE(host.edits().empty()) << "the slide plays notes, it edits nothing";
}

}  // namespace
