// The knob's arithmetic: position maps, drag and wheel steps, arc angles and the body outline.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/editor/KnobMath.h"

namespace vorlano::editor {
namespace {

TEST(KnobMath, PositionMapsAndTheirInverses) {
  EXPECT_DOUBLE_EQ(linearPos(0, -24, 24), 0.5);
  EXPECT_DOUBLE_EQ(linearValue(0.25, -24, 24), -12);
  // Half the travel of a logarithmic 500 … 20000 Hz knob is the geometric mean of its range.
  EXPECT_NEAR(logValue(0.5, 500, 20000), std::sqrt(500.0 * 20000.0), 1e-9);
  EXPECT_NEAR(logPos(std::sqrt(500.0 * 20000.0), 500, 20000), 0.5, 1e-12);
  for (double p : {0.0, 0.13, 0.5, 0.87, 1.0}) {
    EXPECT_NEAR(linearPos(linearValue(p, 0, 100), 0, 100), p, 1e-12);
    EXPECT_NEAR(logPos(logValue(p, 30, 300), 30, 300), p, 1e-12);
  }
}

TEST(KnobMath, ClampUnitTurnsUnusableResultsIntoTheStart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(clampUnit(nan), 0);
  EXPECT_EQ(clampUnit(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(clampUnit(1.7), 1);
  EXPECT_EQ(clampUnit(-0.2), 0);
  // An empty range or a logarithm of a non-positive bound maps to the start of the travel.
  EXPECT_EQ(clampUnit(linearPos(3, 5, 5)), 0);
  EXPECT_EQ(clampUnit(logPos(3, 0, 10)), 0);
}

TEST(KnobMath, DragAndWheelSteps) {
  struct Row {
    double start, dy, points, end;
  } rows[] = {
      {0.0, 180, kDragPoints, 1.0},        // 180 points up: minimum to maximum
      {0.0, 180, kFineDragPoints, 0.15},   // the same drag with Shift
      {0.5, -45, kDragPoints, 0.25},       // downwards lowers
      {0.9, 90, kDragPoints, 1.0},         // beyond the top clamps
      {0.1, -90, kDragPoints, 0.0},        // beyond the bottom clamps
  };
  for (const Row& r : rows) EXPECT_NEAR(dragPosition(r.start, r.dy, r.points), r.end, 1e-12) << r.start << " " << r.dy;
  EXPECT_DOUBLE_EQ(wheelStep(1, false), 0.02);   // one notch of a line-based wheel
  EXPECT_DOUBLE_EQ(wheelStep(10, true), 0.02);   // a trackpad's delta of 10
  EXPECT_DOUBLE_EQ(wheelStep(-3, false), -0.06);
  EXPECT_EQ(wheelStep(0, true), 0);
}

TEST(KnobMath, ArcAnglesRunClockwiseFromLowerLeft) {
  EXPECT_EQ(knobAngleDegrees(0), 135);
  EXPECT_EQ(knobAngleDegrees(0.5), 270);  // straight up in a flipped view
  EXPECT_EQ(knobAngleDegrees(1), 405);
  const Segment s = pointerSegment({100, 100}, 50, 0.5);
  EXPECT_NEAR(s.from.x, 100, 1e-9);
  EXPECT_NEAR(s.from.y, 100 - 15, 1e-9);
  EXPECT_NEAR(s.to.y, 100 - 43, 1e-9);
}

TEST(KnobMath, BodyLayersAreDiscsUntilTheyWobble) {
  const ui::Point c{50, 60};
  for (const auto& p : bodyOutline(c, 20, 3, 0)) EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), 20, 1e-9);
  double least = 1e9, most = 0;
  for (const auto& p : bodyOutline(c, 20, 3, 1)) {
    const double r = std::hypot(p.x - c.x, p.y - c.y);
    least = std::min(least, r);
    most = std::max(most, r);
  }
  // r = R (0.9 + 0.1 sin(5θ + k) + 0.06 sin(9θ − 2k)) stays within 0.74 R … 1.06 R.
  EXPECT_GT(most - least, 4);
  EXPECT_GE(least, 0.74 * 20 - 1e-9);
  EXPECT_LE(most, 1.06 * 20 + 1e-9);
  const ui::Color cream{1, 1, 1, 1}, ink{0, 0, 0, 1}, tint{1, 0, 0, 1};
  const ui::Color expected[] = {cream, ink, tint, ink, tint, ink};
  for (int k = 0; k < kBodyLayers; ++k) EXPECT_EQ(bodyFill(k, cream, ink, tint), expected[k]) << k;
}

}  // namespace
}  // namespace vorlano::editor
