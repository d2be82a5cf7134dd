// Colour gradients: an ordered list of colour stops from location 0 to 1, drawn by a
// GraphicsContext along a line (linear) or between two circles (radial).
//
// Extend modes say whether the colour of the first stop continues before the start and the colour
// of the last stop after the end; without them nothing is painted there.
//
// Plain value; any thread.
#pragma once

#include <vector>

#include "platform/ui/color.h"

namespace ui {

struct GradientStop {
  double location;  // 0 … 1
  Color color;
};

enum GradientExtend : unsigned {
  kGradientExtendNone = 0,
  kGradientExtendBefore = 1,  // paint the first colour before the start point / inside the start circle
  kGradientExtendAfter = 2,   // paint the last colour after the end point / outside the end circle
  kGradientExtendBoth = 3,
};

class Gradient {
 public:
  Gradient() = default;
  // Stops are sorted by location and clamped to 0 … 1; non-finite ones are dropped.
  explicit Gradient(std::vector<GradientStop> stops);
  Gradient(Color start, Color end) : Gradient(std::vector<GradientStop>{{0, start}, {1, end}}) {}
  // n colours at locations i / (n − 1) (one colour: a plain fill).
  static Gradient evenlySpaced(const std::vector<Color>& colors);

  const std::vector<GradientStop>& stops() const { return stops_; }
  bool isEmpty() const { return stops_.empty(); }
  // The colour at a location, interpolating between stops (clamped at the ends).
  Color colorAt(double location) const;

 private:
  std::vector<GradientStop> stops_;
};

}  // namespace ui
