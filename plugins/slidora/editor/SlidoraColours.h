// The Slidora editor's palette: the seven acid colours every view cycles through, the ink of all
// outlines and the cream of texts and highlights.
//
// Constant data and pure functions; any thread.
#pragma once

#include <cstdint>

#include "platform/ui/color.h"

namespace slidora::editor {

inline constexpr uint32_t kInk = 0x1A0533;
inline constexpr uint32_t kCream = 0xFFF6DC;

inline constexpr uint32_t kAcid[7] = {
    0xFF1F8F,  // pink
    0xFF5A1F,  // orange
    0xFFC400,  // yellow
    0xB6F000,  // lime
    0x00D9A3,  // teal
    0x1E9BFF,  // blue
    0x8A2BFF,  // violet
};

// The closed loop of the palette at position x (whole turns repeat): 7 · frac(x) picks an entry
// and blends toward the next with a smoothstep weight. Channels 0 … 255, not rounded.
struct Rgb {
  double r, g, b;
};
Rgb paletteRgb(double x) noexcept;
ui::Color palette(double x, double alpha = 1) noexcept;

}  // namespace slidora::editor
