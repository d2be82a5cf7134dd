// The stage's arithmetic: the plasma's polar maps, colour table and per-pixel formula, and where
// the photo's tinted ghosts swing to.
//
// Pure functions over caller-owned buffers (nothing allocates after the maps are built); any
// thread. The stage and the tests call them directly.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/path.h"

namespace slidora::editor {

inline constexpr int kPlasmaW = 400, kPlasmaH = 312;
inline constexpr double kSwirlX = 664, kSwirlY = 248;  // panel points
inline constexpr ui::Rect kHornFrame{-8, 117, 717, 250};

// Per pixel: distance from the swirl centre (panel points) and the angle in turns.
struct PlasmaMaps {
  std::vector<float> radius, angle;
};
void buildPlasmaMaps(PlasmaMaps& maps);
// palette(k / 1024) as 0x00RRGGBB, each channel truncated.
std::array<uint32_t, 1024> paletteTable();

// One frame of kPlasmaW × kPlasmaH opaque 0xFFRRGGBB pixels at time t with the smoothed level
// and trip (0 … 1). `sine` is the 4096-entry table of one turn.
void paintPlasma(const PlasmaMaps& maps, const float* sine, const uint32_t* lut, double t, double level,
                 double trip, uint32_t* px) noexcept;

// Ghost h's frame (h = 0 … 6) at time t.
ui::Rect ghostFrame(int h, double t, double level, double trip) noexcept;
// How far the ghosts orbit per step of k: 16 · min(level, 1) + 7 · trip + 5.
double ghostAmplitude(double level, double trip) noexcept;

}  // namespace slidora::editor

namespace slidora::editor {

// One title glyph: its outline (font units, y up from the baseline) and its x offset.
struct TitleGlyph {
  ui::Path outline;
  double x;
};
// A title point (px, py) of a glyph at offset gx, in stage points, waving with t and trip.
ui::Point titlePoint(double px, double py, double gx, double titleW, double t, double trip) noexcept;
// The whole title path; straight segments are split in four so their edges bend with the wave.
ui::Path titlePath(const std::vector<TitleGlyph>& glyphs, double titleW, double t, double trip);

}  // namespace slidora::editor
