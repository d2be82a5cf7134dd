// Colours: sRGB red, green, blue and alpha from 0 to 1, not premultiplied. The editors write
// colours as 0xRRGGBB words; rgb() turns one into a colour (each byte / 255).
//
// Plain values; any thread. Every drawing surface of this layer is sRGB, so a colour is drawn
// with its components as they are.
#pragma once

#include <cstdint>

namespace ui {

struct Color {
  double red = 0, green = 0, blue = 0, alpha = 1;
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color srgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  static constexpr Color rgb(uint32_t rrggbb, double a = 1) {
    return {double((rrggbb >> 16) & 255) / 255.0, double((rrggbb >> 8) & 255) / 255.0,
            double(rrggbb & 255) / 255.0, a};
  }
  static constexpr Color white(double a = 1) { return {1, 1, 1, a}; }
  static constexpr Color black(double a = 1) { return {0, 0, 0, a}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
  // Component-wise mix: t = 0 gives this colour, t = 1 gives `o`.
  constexpr Color blended(const Color& o, double t) const {
    return {red + (o.red - red) * t, green + (o.green - green) * t, blue + (o.blue - blue) * t,
            alpha + (o.alpha - alpha) * t};
  }
};

}  // namespace ui
