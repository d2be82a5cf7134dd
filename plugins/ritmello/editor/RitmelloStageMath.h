// The percussion stage's arithmetic: the swirling pixel field, the smoothed level, which string
// a sound plucks and how much it startles the eye, the strings' shapes and the lids' opening.
// Plain functions for the stage and for tests. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/editor/StageLayers.h"

namespace ritmello::editor {

inline constexpr int kCampoW = 416;
inline constexpr int kCampoH = 312;
inline constexpr int kCordas = 6;

// The field's polar maps about the swirl centre (762, 50), one entry per pixel.
struct Mapas {
  std::vector<float> raio, ang;
};
void fazMapas(Mapas& m);

// Paints the field for stage time t, level and strangeness x (0–1) into px (kCampoW × kCampoH).
void pinta(uint32_t* px, const Mapas& m, const std::array<float, vorlano::editor::kSineTableSize>& sine, double t,
           double nivel, double x) noexcept;

// The level after one tick towards the snapshot's peak (−40 dB … −2 dB map to 0–1).
double proximoNivel(double nivel, double level) noexcept;
// The string a sound plucks, and how much it startles the eye.
inline constexpr int cordaDe(int sound) noexcept { return 6 * sound / 16; }
inline constexpr double sustoDe(int sound) noexcept { return sound <= 5 ? 1.0 : 0.5; }
// The lids' opening o: half open when quiet, wide when loud or startled, shut in a blink.
double abertura(double t, double susto, double nivel, bool reduce) noexcept;
// A pluck's strength after one tick.
inline constexpr double decai(double forca) noexcept { return forca < 0.03 ? 0.0 : forca * 0.82; }

}  // namespace ritmello::editor
