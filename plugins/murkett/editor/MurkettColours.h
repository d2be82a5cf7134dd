// The Murkett editor's palette and its neon wheel, the six-colour ring that tints the sync
// selectors and the echo eyes.
//
// Constant data and pure functions; any thread.
#pragma once

#include <cstdint>

#include "platform/ui/color.h"

namespace murkett::editor {

inline constexpr uint32_t kCream = 0xFFF6DC;
inline constexpr uint32_t kNight = 0x0E0320;
inline constexpr uint32_t kInk = 0x1A0533;  // rims and outlines
inline constexpr uint32_t kCyan = 0x00E5FF;
inline constexpr uint32_t kLime = 0xC8FF00;
inline constexpr uint32_t kPink = 0xFF1E8C;

// Knob track and the pointer of a disabled knob.
inline constexpr uint32_t kKnobTrack = 0x54307D;
inline constexpr uint32_t kKnobDisabledPointer = 0x9A86B4;

// Sync selector when not chosen.
inline constexpr uint32_t kSyncIdleFill = 0x3A1763;
inline constexpr uint32_t kSyncIdleStroke = 0x7B4FB0;

// The time display's panel.
inline constexpr uint32_t kDisplayFill = 0x12032B;

inline constexpr uint32_t kNeon[6] = {
    0xFF1E8C,  // pink
    0xFF7A1F,  // orange
    0xFFD000,  // yellow
    0xB6F000,  // lime
    0x00E5FF,  // cyan
    0x9A5CFF,  // violet
};

// The wheel at position p (0 ≤ p < 1; other values are wrapped): a linear blend between
// neighbouring kNeon colours, once round the six.
ui::Color neonWheel(double p) noexcept;

// The colour of the selected sync selector `index` (0 … 7): the wheel at index / 8.
ui::Color syncColour(int index) noexcept;

}  // namespace murkett::editor
