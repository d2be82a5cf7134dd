// The arithmetic of the Murkett stage: the plasma of neon rings that flows out from the dry eye,
// the smoothing of the drive that makes it and the title "dirty", and the deformation that slices
// the title's middle word sideways.
//
// The plasma is a small bitmap (430 × 298 pixels over the 860 × 596 panel) recomputed on every
// tick from per-pixel polar maps made once and a 4096-entry sine table, in single precision; the
// stage view stretches it over the panel.
//
// Pure functions; any thread. paintPlasma allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/editor/TitleDots.h"
#include "platform/ui/geometry.h"

namespace murkett::editor {

inline constexpr int kPlasmaW = 430;
inline constexpr int kPlasmaH = 298;
inline constexpr double kStageW = 860;
inline constexpr double kStageH = 596;
// The point the rings flow out from: where the dry eye sits.
inline constexpr ui::Point kSwirlCentre{100, 190};

// Band colours, by band number mod 8.
inline constexpr uint32_t kPlasmaColours[8] = {
    0xFF1E8C, 0xFF6A1F, 0xFFD000, 0xFF6A1F, 0xFF1E8C, 0x8B3DFF, 0x00D5FF, 0x8B3DFF,
};

// One entry per pixel, row after row.
struct PlasmaMaps {
  std::vector<float> radius;  // distance from the swirl centre, panel points
  std::vector<float> angle;   // angle about the centre, turns
  std::vector<float> far;     // 0 within 90 points of the centre, rising to 1 at 610
};
void buildPlasmaMaps(PlasmaMaps& maps);

// One pixel, 0xFFRRGGBB, for plasma time h (seconds, already wrapped) and dirt d (0 … 1); `sine`
// is the stage kit's 4096-entry table (sineTable()).
uint32_t plasmaPixel(float radius, float angle, float far, float h, float d, const float* sine) noexcept;
// Every pixel for animation time t and dirt; `px` holds kPlasmaW × kPlasmaH words.
void paintPlasma(const PlasmaMaps& maps, const float* sine, double t, double dirt, uint32_t* px) noexcept;

// The dirt after one tick towards the drive `target` (0 … 1): a quarter of the way.
double smoothDirt(double dirt, double target) noexcept;
// Whether the title must be rebuilt: the dirt moved by more than 0.004 since the last build.
bool titleNeedsRebuild(double dirt, double drawn) noexcept;

// A title dot (font units, y up from the baseline) deformed for dirt g: word 1 is cut into
// slices 7.2 units tall pushed alternately left and right, the other words ride a slow wave.
ui::Point deformTitleDot(double x, double y, int word, double g) noexcept;
// Where the title is drawn: scaled to 716 points from x 34, its baseline at y 71.
inline constexpr vorlano::editor::TitlePlacement kTitlePlacement{716, 34, 71};

}  // namespace murkett::editor
