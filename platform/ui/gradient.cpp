/*
 * Builds gradients whose stops are finite, clamped and in ascending order, an order colorAt relies
 * on when it walks neighbouring pairs.
 */
#include "platform/ui/gradient.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool finiteColor(const Color& c) {
  return std::isfinite(c.red) && std::isfinite(c.green) && std::isfinite(c.blue) && std::isfinite(c.alpha);
}

}  // namespace

Gradient::Gradient(std::vector<GradientStop> stops) {
  for (auto& s : stops) {
    if (!std::isfinite(s.location) || !finiteColor(s.color)) continue;
    s.location = std::clamp(s.location, 0.0, 1.0);
    stops_.push_back(s);
  }
  // Stable, so stops sharing a location keep the caller's order and make a hard colour edge there.
  std::stable_sort(stops_.begin(), stops_.end(),
                   [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
}

Gradient Gradient::evenlySpaced(const std::vector<Color>& colors) {
  std::vector<GradientStop> stops;
  const size_t n = colors.size();
  for (size_t i = 0; i < n; ++i) stops.push_back({n == 1 ? 0.0 : double(i) / double(n - 1), colors[i]});
  if (n == 1) stops.push_back({1.0, colors[0]});
  return Gradient(std::move(stops));
}

Color Gradient::colorAt(double t) const {
  if (stops_.empty()) return Color::clear();
  // Written negated so that a NaN location also ends here, with the first colour.
  if (!(t > stops_.front().location)) return stops_.front().color;
  if (!(t < stops_.back().location)) return stops_.back().color;
  for (size_t i = 1; i < stops_.size(); ++i) {
    const auto& a = stops_[i - 1];
    const auto& b = stops_[i];
    if (t <= b.location) {
      const double span = b.location - a.location;
      // Between stops at 0.2 and 0.6, t = 0.3 gives the blend fraction 0.25.
      return span > 0 ? a.color.blended(b.color, (t - a.location) / span) : b.color;
    }
  }
  return stops_.back().color;
}

}  // namespace ui
