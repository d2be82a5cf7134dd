// The arithmetic of the Umbravel stage: the log-polar vortex of coloured rings painted into a
// small bitmap, the way it follows the panel's frame record (size, wobble, width, level, room
// colours and the impulse response's envelope), the eye at its centre (scale, iris wander,
// blink and lids) and the title's perspective mapping.
//
// The vortex is 450 × 340 pixels shown at twice that size over the 900 × 680 panel; its centre
// is the panel point (284, 254), slightly flattened vertically. Each pixel's log radius and angle
// are computed once (VortexMaps); a tick then costs table sines and one interpolation per pixel.
//
// Pure functions and plain data; any thread. paintVortex allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/editor/TitleDots.h"
#include "platform/ui/geometry.h"
#include "platform/ui/path.h"

namespace umbravel::editor {

inline constexpr int kVortexW = 450;
inline constexpr int kVortexH = 340;
inline constexpr ui::Point kVortexCentre{284, 254};
inline constexpr int kEnvelopePoints = 64;

// Per room (0 … 7) five colours: the four ring colours, then the room's own (its pill, the
// iris's outer ring). Colour 1 also fills the iris's middle ring.
inline constexpr uint32_t kPaletas[8][5] = {
    {0xFFD000, 0xFF1E8C, 0x16C7B0, 0x7A2BE0, 0xFFD000},
    {0xFF9A3D, 0xFFD98A, 0xE0483C, 0x7A2A5A, 0xFF9A3D},
    {0x9AD8FF, 0x3F6BE0, 0xE6F2FF, 0x3A2A9A, 0x9AD8FF},
    {0xC8F03C, 0x2E9E5B, 0xFFD000, 0x0E5A50, 0xC8F03C},
    {0x18D0E8, 0x0E6FC0, 0x7CF5D8, 0x123A90, 0x18D0E8},
    {0xF4F0E0, 0xFF7A1F, 0x9AA6B8, 0xD0243C, 0xFF7A1F},
    {0xFF5AC8, 0x7A3CFF, 0x35E0FF, 0xFFE04A, 0xFF5AC8},
    {0xE0305A, 0x7A1238, 0xFF8A7A, 0x3A0A2E, 0xFF8A7A},
};

// The room the palette is taken from: clamped to 0 … 7.
int paletteRoom(int room) noexcept;

// What the panel hands the stage on every tick. The tail is not used by the stage.
struct Quadro {
  int32_t room = 1;
  double size = 1;    // "Tamanho" / 100
  double tail = 1;    // "Cauda" / 100
  double wobble = 0;  // "Enjoo" / 100
  double width = 1;   // "Largura" / 100
  double level = 0;   // the engine's output meter, linear
  bool reversed = false;
  bool calm = false;  // the system asks to reduce motion
  const float* envelope = nullptr;  // 64 values 0 … 1 of the current response, or null
};

// Each pixel's log radius ln(max(d, 6) / 40) and angle in turns (+ 2) about the centre, where d
// is the distance in panel points with the vertical stretched by 1.12; row after row.
struct VortexMaps {
  std::vector<float> raio;
  std::vector<float> ang;
};
void buildVortexMaps(VortexMaps& maps);
struct Polar {
  double raio, ang;
};
Polar vortexPolar(int column, int row) noexcept;

// The stage's animated state: animation time, ring phase, the smoothed size, wobble, width and
// level, the smoothed envelope and the four smoothed ring colours (0 … 255 per component).
struct Vortex {
  double t = 0;
  double onda = 0;
  double tam = 1;
  double enjoo = 0;
  double larg = 1;
  double nivel = 0;
  float des[kEnvelopePoints] = {};
  float cor[4][3] = {};
};

// The share of one tick by which smoothed values move: all the way when calm, else 0.18.
double followRate(bool calm) noexcept;
// The level as 0 … 1: −48 dBFS (and below) 0, −6 dBFS (and above) 1.
double levelTarget(double level) noexcept;
// The smoothed level after one tick: 0.8 of the way when rising, 0.3 when falling.
double followLevel(double nivel, double target) noexcept;
// Steps 1 to 4 of a tick: the smoothed values follow the frame, the time and ring phase advance
// by dt (rings stream faster with the level, the other way when reversed; the phase stays
// non-negative).
void advanceVortex(Vortex& v, double dt, const Quadro& q) noexcept;
// Sets the colours and the envelope to the frame's at once (the first tick: the editor opens on
// the room's own colours rather than fading in from black).
void settleColours(Vortex& v, const Quadro& q) noexcept;

// One pixel 0xFFRRGGBB at log radius `raio` and angle `ang`; `sine` is the stage kit's table.
uint32_t vortexPixel(float raio, float ang, const Vortex& v, const float* sine) noexcept;
// Every pixel; `px` holds kVortexW × kVortexH words.
void paintVortex(const VortexMaps& maps, const Vortex& v, const float* sine, uint32_t* px) noexcept;

// ---- the eye ----
// The eye's scale: larger in small rooms, a little larger with the level.
double eyeScale(double nivel, double tam) noexcept;
// How far the iris wanders at time t (none when calm); layer k of the iris moves kIrisDepth[k]
// times as far.
ui::Point irisWander(double enjoo, double t, bool calm) noexcept;
inline constexpr double kIrisDepth[5] = {1, 1.1, 1.2, 1.3, 1.4};
// The pupil's scale: wider with the level.
double pupilScale(double nivel) noexcept;
// 1 while the eye is open; a blink of 0.22 s every 5.3 s closes it to 0 and opens it again;
// never when calm.
double blinkOpenness(double t, bool calm) noexcept;
// The lids' positions in the iris container: louder sound opens the eye wider.
struct Lids {
  ui::Point upper, lower;
};
Lids lidPositions(double nivel, double openness) noexcept;

// ---- the title ----
// The six title layers' offsets, back to front.
inline constexpr double kTitleOffsets[6] = {4.5, 9, 6, 3, 0, 0};
// A title dot at (x, y) font units mapped onto the stage: the title runs from x ≈ 34 to 624,
// shrinking towards the right and waving gently, moved by `off` on both axes.
ui::Point titlePoint(double x, double y, double titleW, double off) noexcept;
// The whole title at an offset: a subpath per contour, straight lines between dots; empty
// without dots or width.
ui::Path umbravelTitlePath(const vorlano::editor::TitleDots& title, double off);

}  // namespace umbravel::editor
