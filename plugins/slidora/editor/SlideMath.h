// The slide's arithmetic: where a pitch sits on the strip, which pitch a pointer position asks
// for (with the soft pull toward whole semitones), and the value the slide property carries.
//
// Pure functions; any thread. The view and the tests call them directly.
#pragma once

#include <cstdint>

namespace slidora::editor {

inline constexpr double kSlideLow = 36, kSlideHigh = 72;  // the strip's first and last note
inline constexpr double kSlideMargin = 22;                // points from each edge to those notes

// x of `pitch` on a strip `width` points wide.
double slideX(double pitch, double width) noexcept;
// The pitch at x, clamped to the strip's notes; unless `free`, pulled softly toward the nearest
// semitone (a quarter tone off a note lands 0.109 semitone from it).
double slidePitch(double x, double width, bool free) noexcept;
// The soft pull alone.
double softSnap(double pitch) noexcept;
// The slide property's value for a pitch: 100 · pitch rounded, 0 (release) for pitch ≤ 0.
uint32_t slideValue(double pitch) noexcept;
// The marker's left edge for a centre at x on a strip `width` points wide (22 points wide marker).
double markerLeft(double x, double width) noexcept;

}  // namespace slidora::editor
