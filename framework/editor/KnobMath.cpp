/*
 * Pure arithmetic for a rotary knob, from a parameter value to a travel position, from input
 * deltas to travel, and from a position to the points that get drawn. No state is kept between
 * calls. Only dragPosition clamps its result; the value maps return whatever the formula gives, so
 * clamping them is left to the caller.
 */
#include "framework/editor/KnobMath.h"

#include <algorithm>
#include <cmath>

namespace vorlano::editor {

double clampUnit(double x) noexcept {
  // Needed ahead of std::clamp, which would hand a NaN back unchanged and turn +infinity into 1
  // rather than 0.
  if (!std::isfinite(x)) return 0;
  return std::clamp(x, 0.0, 1.0);
}

double linearPos(double value, double min, double max) noexcept { return (value - min) / (max - min); }

double linearValue(double pos, double min, double max) noexcept { return min + pos * (max - min); }

// Equal ratios cover equal travel: over 20 … 20000, the value 200 gives ln 10 / ln 1000, a third
// of the way.
double logPos(double value, double min, double max) noexcept {
  return std::log(value / min) / std::log(max / min);
}

double logValue(double pos, double min, double max) noexcept { return min * std::pow(max / min, pos); }

double dragPosition(double pos, double dy, double pointsPerTravel) noexcept {
  return clampUnit(pos + dy / pointsPerTravel);
}

double wheelStep(double deltaY, bool precise) noexcept {
  if (deltaY == 0 || !std::isfinite(deltaY)) return 0;
  return deltaY * (precise ? kWheelPrecise : kWheelLine);
}

double knobAngleDegrees(double f) noexcept { return kArcStartDegrees + kArcSweepDegrees * f; }

ui::Point knobCentre(ui::Size bounds) noexcept { return {bounds.width / 2, bounds.height / 2 + 1}; }

bool isBigKnob(double radius) noexcept { return radius > 45; }

ui::Color bodyFill(int layer, ui::Color cream, ui::Color ink, ui::Color tint) noexcept {
  if (layer == 0) return cream;
  return layer % 2 == 1 ? ink : tint;
}

std::array<ui::Point, kBodyPoints> bodyOutline(ui::Point centre, double layerRadius, int layer,
                                                double wobble) noexcept {
  std::array<ui::Point, kBodyPoints> points{};
  const double k = layer;
  for (int i = 0; i < kBodyPoints; ++i) {
    const double theta = i * ui::kPi / 36;
    // The factor stays within 1 − 0.26w and 1 + 0.06w, so a wobble up to 1 barely exceeds
    // layerRadius. The whole-number 5 and 9 make the curve meet itself after 360°.
    const double r = layerRadius * (1 - 0.1 * wobble +
                                    wobble * (0.1 * std::sin(5 * theta + k) + 0.06 * std::sin(9 * theta - 2 * k)));
    points[size_t(i)] = {centre.x + r * std::cos(theta), centre.y + r * std::sin(theta)};
  }
  return points;
}

Segment pointerSegment(ui::Point centre, double radius, double p) noexcept {
  const double a = ui::degrees(knobAngleDegrees(p));
  const ui::Point dir{std::cos(a), std::sin(a)};
  return {centre + dir * (0.3 * radius), centre + dir * (0.86 * radius)};
}

}  // namespace vorlano::editor
