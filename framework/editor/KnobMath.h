// The knob's arithmetic as plain functions: the position maps, the drag and wheel steps, the arc
// angles and the outline of the body's wobbling layers. Knob.cpp and the products' knob variants
// call these; tests call them directly.
//
// Positions run 0 … 1 along the knob's travel; angles are in degrees in a flipped view (y down),
// so 135° is lower left, 270° straight up and 405° lower right, and the travel runs clockwise.
// Any thread.
#pragma once

#include <array>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace vorlano::editor {

// ---- positions ----
// x clamped to 0 … 1; a non-finite x (a map over an empty range, a logarithm of a non-positive
// bound) gives 0, so drawing never receives a NaN angle.
double clampUnit(double x) noexcept;
// (v − min) / (max − min); min + pos × (max − min).
double linearPos(double value, double min, double max) noexcept;
double linearValue(double pos, double min, double max) noexcept;
// ln(v / min) / ln(max / min); min × (max / min)^pos. Meant for ranges with 0 < min < max.
double logPos(double value, double min, double max) noexcept;
double logValue(double pos, double min, double max) noexcept;

// ---- input ----
constexpr double kDragPoints = 180;       // points of vertical drag for the whole travel
constexpr double kFineDragPoints = 1200;  // the same with Shift held
constexpr double kWheelPrecise = 0.002;   // travel per point of a trackpad's delta
constexpr double kWheelLine = 0.02;       // travel per line of a wheel
constexpr double kAccessibilityStep = 0.05;

// The position after a drag step of `dy` points upwards (window coordinates grow upwards).
double dragPosition(double pos, double dy, double pointsPerTravel) noexcept;
// The travel a wheel event moves: 0 without a vertical delta.
double wheelStep(double deltaY, bool precise) noexcept;

// ---- drawing ----
constexpr double kArcStartDegrees = 135;
constexpr double kArcSweepDegrees = 270;
// 135° + 270° × f.
double knobAngleDegrees(double f) noexcept;
// The toolkit knob's centre in a flipped view of the given size: (W / 2, H / 2 + 1).
ui::Point knobCentre(ui::Size bounds) noexcept;
// Big knobs (radius above 45) have a larger caption and value text.
bool isBigKnob(double radius) noexcept;

// The six body layers, back to front: their radii as parts of R, and their fills (layer 0 cream,
// odd layers ink, layers 2 and 4 the tint).
constexpr int kBodyLayers = 6;
constexpr std::array<double, kBodyLayers> kBodyScale = {1, 0.87, 0.74, 0.58, 0.47, 0.3};
ui::Color bodyFill(int layer, ui::Color cream, ui::Color ink, ui::Color tint) noexcept;

// One body layer's closed outline: r(θ) = Rk × (1 − 0.1w + w × (0.1 sin(5θ + k) + 0.06 sin(9θ − 2k)))
// at θ = iπ/36, i = 0 … 71, about `centre`. With w = 0 it is a circle of radius Rk.
constexpr int kBodyPoints = 72;
std::array<ui::Point, kBodyPoints> bodyOutline(ui::Point centre, double layerRadius, int layer, double wobble) noexcept;

// The pointer segment at position p: from 0.3 R to 0.86 R along the angle of p.
struct Segment {
  ui::Point from, to;
};
Segment pointerSegment(ui::Point centre, double radius, double p) noexcept;

}  // namespace vorlano::editor
