// Drawing into views: shapes land on the right pixels in flipped and unflipped views at 1x and 2x,
// gradients end on their colours, source-atop and clips limit painting, and non-finite geometry
// leaves the context working.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform_ui/ui_test_support.h"

namespace ui::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Colours are 0xRRGGBB, the form taken by both Color::rgb and near.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// One way of showing the view: flipped puts y = 0 at the top with y growing downwards, and scale
// is the number of device pixels per point.
struct Placement {
  bool flipped;
  double scale;
};

class ShapePlacement : public ::testing::TestWithParam<Placement> {};

// Device row of the top edge of a band [y, y + h) of user space in a 100-point-high view.
int deviceTop(const Placement& p, double y, double h) { return int((p.flipped ? y : 100 - y - h) * p.scale); }

// The drawing commands are the same for all four placements; only the expected pixel positions
// change, worked out from flipped and scale.
TEST_P(ShapePlacement, RectOvalAndArcLandWhereTheViewSaysTheyAre) {
  const Placement p = GetParam();
  const double s = p.scale;
  const Snapshot snap = renderDrawing({100, 100}, p.flipped, s, [](GraphicsContext& ctx, const Rect&) {
    ctx.fillRect({10, 10, 20, 10}, Color::rgb(kRed));
    Path oval;
    oval.addOval({50, 10, 40, 20});
    ctx.fill(oval, Color::rgb(kBlue));
    // A knob track: 135° to 405° about (30, 70), radius 15; angles are in the view's coordinates.
    Path arc;
    arc.addArc({30, 70}, 15, degrees(135), degrees(405));
    ctx.stroke(arc, Color::rgb(0x00FF00), StrokeStyle::rounded(4));
  });
  ASSERT_EQ(snap.width, int(100 * s));
  // The band from y = 10 to 20 starts at row 10 when flipped and at row 100 - 10 - 10 = 80 when
  // not; at 2x these become 20 and 160.
  const int rectTop = deviceTop(p, 10, 10);
  EXPECT_TRUE(near(snap.at(int(20 * s), rectTop + int(5 * s)), kRed));
  // The blank probes stay a little away from the edges, so a partly covered edge row cannot decide
  // the result.
  EXPECT_TRUE(isBlank(snap.at(int(20 * s), rectTop - 2)));
  EXPECT_TRUE(isBlank(snap.at(int(20 * s), rectTop + int(10 * s) + 1)));
  const int ovalTop = deviceTop(p, 10, 20);
  EXPECT_TRUE(near(snap.at(int(70 * s), ovalTop + int(10 * s)), kBlue));
  EXPECT_TRUE(isBlank(snap.at(int(52 * s), ovalTop + int(1 * s))));  // the bounding box's corner
  // The arc's gap lies at 90°: towards +y, which is down on screen only in a flipped view.
  auto arcPixel = [&](double deg) {
    // A point on the middle of the stroke. For 270° it is (30, 55), which is row 55 when flipped
    // and row 45 when not, at 1x.
    const double x = 30 + 15 * std::cos(degrees(deg)), y = 70 + 15 * std::sin(degrees(deg));
    return snap.at(int(x * s), int((p.flipped ? y : 100 - y) * s));
  };
  EXPECT_TRUE(near(arcPixel(180), 0x00FF00, 40));
  EXPECT_TRUE(near(arcPixel(270), 0x00FF00, 40));
  // 0° is painted because the sweep runs past 360° to 405°, which is 45°.
  EXPECT_TRUE(near(arcPixel(0), 0x00FF00, 40));
  // The round caps add only 2 points beyond the ends at 45° and 135°, while 90° is almost 12
  // points along the arc from either end.
  EXPECT_TRUE(isBlank(arcPixel(90)));
}

INSTANTIATE_TEST_SUITE_P(Views, ShapePlacement,
                         ::testing::Values(Placement{true, 1}, Placement{false, 1}, Placement{true, 2},
                                           Placement{false, 2}));

TEST(Drawing, DashesLeaveGapsAndRoundedRectsClampTheirRadius) {
  const Snapshot snap = renderDrawing({60, 40}, true, 1, [](GraphicsContext& ctx, const Rect&) {
    Path line;
    line.moveTo({0, 5});
    line.lineTo({60, 5});
    StrokeStyle dashed;
    dashed.width = 4;
    // Starting at x = 0, the line is painted over 0 to 10, bare over 10 to 20 and painted again
    // over 20 to 30, hence the probes at 5, 15 and 25.
    dashed.dash = {10, 10};
    ctx.stroke(line, Color::rgb(kRed), dashed);
    Path capsule;
    capsule.addRoundedRect({0, 20, 60, 20}, 1000);  // radius limited to half the height
    ctx.fill(capsule, Color::rgb(kBlue));
  });
  EXPECT_TRUE(near(snap.at(5, 5), kRed));
  EXPECT_TRUE(isBlank(snap.at(15, 5)));
  EXPECT_TRUE(near(snap.at(25, 5), kRed));
  EXPECT_TRUE(near(snap.at(30, 30), kBlue));
  EXPECT_TRUE(near(snap.at(12, 30), kBlue));
  // With the radius held to 10, the left end is a half circle about (10, 30). This corner pixel is
  // about 12 points from that centre, so it stays bare.
  EXPECT_TRUE(isBlank(snap.at(1, 21)));
}

TEST(Drawing, GradientsEndOnTheirColoursAndExtendOnlyWhereAsked) {
  const Gradient g(Color::rgb(kRed), Color::rgb(kBlue));
  const Snapshot snap = renderDrawing({100, 60}, true, 1, [&](GraphicsContext& ctx, const Rect&) {
    ctx.drawLinearGradient(g, Rect{0, 0, 100, 20}, 0);
    // Clips intersect, so each band needs its own save and restore. Without them the band at y =
    // 40 to 60 would be cut by the one at 20 to 40 and nothing would be painted.
    ctx.save();
    ctx.clipToRect({0, 20, 100, 20});
    // The axis lies at y = 0, outside the clipped band, but a linear gradient's colour depends
    // only on the position along its axis, here x.
    ctx.drawLinearGradient(g, Point{20, 0}, Point{80, 0}, kGradientExtendBefore);
    ctx.restore();
    ctx.save();
    ctx.clipToRect({0, 40, 100, 20});
    // The circle grows from radius 0 to 8, so the rest of this band is painted only through the
    // extension.
    ctx.drawRadialGradient(g, Point{50, 50}, 0, Point{50, 50}, 8, kGradientExtendAfter);
    ctx.restore();
  });
  EXPECT_TRUE(near(snap.at(0, 10), kRed, 6));
  EXPECT_TRUE(near(snap.at(99, 10), kBlue, 6));
  const auto mid = snap.at(50, 10);
  EXPECT_NEAR(mid.r, 128, 10);
  EXPECT_NEAR(mid.b, 128, 10);
  // Before only: the first colour before the start, nothing after the end.
  EXPECT_TRUE(near(snap.at(5, 30), kRed, 2));
  // At x = 78 the gradient is about 97% of the way from 20 to 80, so a little red remains and the
  // tolerance is wider.
  EXPECT_TRUE(near(snap.at(78, 30), kBlue, 12));
  EXPECT_TRUE(isBlank(snap.at(90, 30)));
  // After only: the last colour outside the end circle.
  EXPECT_TRUE(near(snap.at(50, 50), kRed, 40));
  EXPECT_TRUE(near(snap.at(95, 45), kBlue, 2));
}

TEST(Drawing, SourceAtopPaintsOnlyOverExistingCoverageAndClipsLimitPainting) {
  const Snapshot snap = renderDrawing({60, 30}, true, 1, [](GraphicsContext& ctx, const Rect&) {
    Path disc;
    disc.addCircle({15, 15}, 10);
    ctx.fill(disc, Color::rgb(kRed));
    ctx.save();
    ctx.setBlendMode(BlendMode::SourceAtop);
    ctx.fillRect({0, 0, 30, 30}, Color::rgb(0x00FF00));
    // Puts the normal blend mode back. Under source-atop the blue rectangle below would have no
    // coverage to paint on and would not show.
    ctx.restore();
    ctx.save();
    ctx.clipToRect({40, 10, 10, 10});
    ctx.fillRect({30, 0, 30, 30}, Color::rgb(kBlue));
    ctx.restore();
  });
  EXPECT_TRUE(near(snap.at(15, 15), 0x00FF00));
  EXPECT_TRUE(isBlank(snap.at(2, 2)));  // outside the disc: nothing to paint on
  // The clip leaves x 40 to 50 and y 10 to 20 of the larger blue rectangle; the two probes after
  // this one lie left of it and above it.
  EXPECT_TRUE(near(snap.at(45, 15), kBlue));
  EXPECT_TRUE(isBlank(snap.at(35, 15)));
  EXPECT_TRUE(isBlank(snap.at(45, 5)));
}

TEST(Drawing, AlphaBlendsOverWhatIsThere) {
  const Snapshot snap = renderDrawing({10, 10}, true, 1, [](GraphicsContext& ctx, const Rect& b) {
    ctx.fillRect(b, Color::white());
    ctx.setAlpha(0.5);
    ctx.fillRect(b, Color::black());
  });
  EXPECT_NEAR(snap.at(5, 5).r, 128, 2);
  // Half-transparent black halves the white to about 128, but the result stays opaque: 0.5 + 1 ×
  // (1 - 0.5) = 1.
  EXPECT_EQ(snap.at(5, 5).a, 255);
}

TEST(Drawing, NonFiniteGeometryIsIgnoredAndDrawingGoesOn) {
  const Snapshot snap = renderDrawing({40, 40}, true, 1, [](GraphicsContext& ctx, const Rect&) {
    // Each step has a bad coordinate, radius or sweep. Pieces with finite parts lie near the top
    // left corner, which the final probes avoid.
    Path bad;
    bad.moveTo({kNaN, 3});
    bad.lineTo({10, kInf});
    bad.curveTo({0, 0}, {kNaN, 0}, {1, 1});
    bad.addRect({0, 0, kNaN, 10});
    bad.addRoundedRect({0, 0, 10, 10}, kInf);
    bad.addArc({5, 5}, kNaN, 0, 1);
    bad.addArc({5, 5}, 3, 0, 1e300);
    ctx.fill(bad, Color::rgb(kRed));
    ctx.fill(bad, Color{kNaN, 0, 0, 1});
    StrokeStyle odd;
    odd.width = kNaN;
    ctx.stroke(bad, Color::rgb(kRed), odd);
    odd.width = 2;
    // A negative dash, and then a pattern of zero total length, which would never advance along
    // the line.
    odd.dash = {-1, 0};
    ctx.stroke(bad, Color::rgb(kRed), odd);
    odd.dash = {0, 0};
    ctx.stroke(bad, Color::rgb(kRed), odd);
    ctx.save();
    ctx.translate(kNaN, 0);
    ctx.scale(0, 0);
    ctx.rotate(kInf);
    // Each matrix is finite, but two such scales multiply to 1e616, beyond the largest double of
    // about 1.8e308, so checking the arguments alone would not catch it.
    ctx.concat({1e308, 0, 0, 1e308, 0, 0});
    ctx.concat({1e308, 0, 0, 1e308, 0, 0});
    ctx.setAlpha(kNaN);
    ctx.drawLinearGradient(Gradient(Color::white(), Color::black()), Point{kNaN, 0}, Point{1, 1}, kGradientExtendBoth);
    ctx.drawRadialGradient(Gradient(Color::white(), Color::black()), Point{0, 0}, -1, Point{1, 1}, 2,
                           kGradientExtendBoth);
    // Drops whatever the transforms and the alpha above left behind; the last blue fill relies on
    // the plain state saved before them.
    ctx.restore();
    ctx.restore();  // unbalanced
    ctx.restore();
    // Must be ignored rather than taken as an empty clip, which would hide the blue square.
    ctx.clipToRect({kNaN, 0, 1, 1});
    Path far;
    // Finite but huge: the outline runs far outside the 40 × 40 view, so its stroke leaves no red
    // at the probes.
    far.addRect({-1e300, -1e300, 2e300, 2e300});
    ctx.stroke(far, Color::rgb(kRed), StrokeStyle{});
    ctx.fillRect({10, 10, 20, 20}, Color::rgb(kBlue));
  });
  // The blue square shows that the context still paints in the right place after all the bad
  // input, and the bare pixel beyond it that nothing spilled over.
  EXPECT_TRUE(near(snap.at(20, 20), kBlue));
  EXPECT_TRUE(isBlank(snap.at(35, 35)));
}

TEST(Drawing, ImagesComeOutUprightInFlippedAndUnflippedViews) {
  // A 2 × 2 picture: red top row, blue bottom row.
  const uint32_t px[4] = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
  // The 8 is the bytes per row: two pixels of four bytes.
  const auto image = Image::fromPixels(px, 2, 2, 8, PixelLayout::XRGB32LE);
  ASSERT_TRUE(image);
  for (const bool flipped : {true, false}) {
    const Snapshot snap = renderDrawing({20, 20}, flipped, 1, [&](GraphicsContext& ctx, const Rect& b) {
      // Without smoothing, each source pixel becomes a plain 10 × 10 block with a hard edge
      // between the red and blue halves.
      ctx.setInterpolationQuality(InterpolationQuality::None);
      ctx.drawImage(*image, b);
    });
    // Snapshot rows count from the top in both cases, so the same probes serve the flipped and the
    // unflipped view.
    EXPECT_TRUE(near(snap.at(10, 2), kRed)) << flipped;
    EXPECT_TRUE(near(snap.at(10, 17), kBlue)) << flipped;
  }
}

}  // namespace
}  // namespace ui::test
