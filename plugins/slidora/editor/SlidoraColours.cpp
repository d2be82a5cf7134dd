/*
 * Blends neighbouring palette entries around a closed loop, then scales the channels to 0 … 1 for
 * drawing.
 */
#include "plugins/slidora/editor/SlidoraColours.h"

#include <algorithm>
#include <cmath>

namespace slidora::editor {

Rgb paletteRgb(double x) noexcept {
  const double q = 7 * (x - std::floor(x));
  // For a tiny negative x the fraction can round to 1, making q 7; the cap then gives i = 6, f =
  // 1, which is entry 0.
  const int i = std::min(int(std::floor(q)), 6);
  const double f = q - i;
  const double s = f * f * (3 - 2 * f);
  const uint32_t a = kAcid[i], b = kAcid[(i + 1) % 7];
  auto mix = [s](uint32_t ca, uint32_t cb) { return double(ca & 255) * (1 - s) + double(cb & 255) * s; };
  return {mix(a >> 16, b >> 16), mix(a >> 8, b >> 8), mix(a, b)};
}

ui::Color palette(double x, double alpha) noexcept {
  const Rgb c = paletteRgb(x);
  return ui::Color::srgb(c.r / 255, c.g / 255, c.b / 255, alpha);
}

}  // namespace slidora::editor
