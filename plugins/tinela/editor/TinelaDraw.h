// The kalimba editor's colours and its one drawing shape, the diamond every part of it uses
// (tick marks, lamps, the bands along the edges, the title's ornament).
//
// Main thread only (drawing).
#pragma once

#include <cstdint>

#include "platform/ui/graphics_context.h"
#include "platform/ui/path.h"

namespace tinela::editor {

inline constexpr uint32_t kInk = 0x1C0D07;
inline constexpr uint32_t kCream = 0xF7E3BC;
inline constexpr uint32_t kAmber = 0xE0901F;
inline constexpr uint32_t kBrown = 0x5B3520;
inline constexpr uint32_t kKnobShadow = 0x4A2412;
inline constexpr uint32_t kKnobLight = 0xF0A93A;
inline constexpr uint32_t kKnobDark = 0xB8650F;
inline constexpr uint32_t kBackCentre = 0x4A2614;
inline constexpr uint32_t kGlow = 0xD9801A;
inline constexpr uint32_t kDiamondRow = 0x7A4522;

inline constexpr char kFace[] = "AvenirNext-DemiBold";

// The rhombus through (cx, cy − h), (cx + w, cy), (cx, cy + h), (cx − w, cy).
inline ui::Path diamondPath(double cx, double cy, double w, double h) {
  ui::Path p;
  p.moveTo({cx, cy - h});
  p.lineTo({cx + w, cy});
  p.lineTo({cx, cy + h});
  p.lineTo({cx - w, cy});
  p.close();
  return p;
}

inline void diamond(ui::GraphicsContext& ctx, double cx, double cy, double w, double h, ui::Color colour) {
  ctx.fill(diamondPath(cx, cy, w, h), colour);
}

}  // namespace tinela::editor
