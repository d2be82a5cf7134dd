/*
 * Turns polar coordinates, time and dirt into ring colours, and dirt into title distortion.
 * buildPlasmaMaps must fill the maps before paintPlasma, which indexes them unchecked. The stage
 * smooths the dirt first, then uses that value for the plasma, the rebuild test and the title
 * dots.
 */
#include "plugins/murkett/editor/MurkettStageMath.h"

#include "framework/editor/StageLayers.h"

#include <algorithm>
#include <cmath>

namespace murkett::editor {

namespace {

constexpr float kFarStart = 90;
constexpr float kFarSpan = 520;
constexpr double kDirtFollow = 0.25;
constexpr double kTitleThreshold = 0.004;
constexpr double kPlasmaWrap = 2000;

constexpr double kSliceHeight = 7.2;
constexpr double kSlip[6] = {0.2, -0.8, 0.9, -0.35, 1.0, -0.6};


// A sine of v turns from the table.
inline float sineTurns(const float* sine, float v) noexcept {
  // The offset keeps the index non-negative for v down to −4096 and the mask drops whole turns:
  // −0.25 gives 16776192, masked to 3072, three quarters round.
  return sine[int((v + 4096.0f) * 4096.0f) & (vorlano::editor::kSineTableSize - 1)];
}

}  // namespace

void buildPlasmaMaps(PlasmaMaps& maps) {
  const size_t n = size_t(kPlasmaW) * kPlasmaH;
  maps.radius.resize(n);
  maps.angle.resize(n);
  maps.far.resize(n);
  for (int i = 0; i < kPlasmaH; ++i) {
    for (int j = 0; j < kPlasmaW; ++j) {
      const double x = (j + 0.5) * kStageW / kPlasmaW - kSwirlCentre.x;
      const double y = (i + 0.5) * kStageH / kPlasmaH - kSwirlCentre.y;
      const size_t k = size_t(i) * kPlasmaW + j;
      const double r = std::hypot(x, y);
      maps.radius[k] = float(r);
      maps.angle[k] = float(std::atan2(y, x) / (2 * ui::kPi));
      maps.far[k] = std::clamp((float(r) - kFarStart) / kFarSpan, 0.0f, 1.0f);
    }
  }
}

uint32_t plasmaPixel(float r, float a, float far, float h, float d, const float* sine) noexcept {
  // The angle factors 9, 5 and 31 are whole, so the waves meet without a seam where the angle
  // jumps by a full turn.
  const float w = 0.9f * sineTurns(sine, 9 * a + 0.0011f * r + 0.03f * h) +
                  0.6f * sineTurns(sine, 0.0042f * r - 5 * a - 0.041f * h) +
                  0.35f * d * sineTurns(sine, 31 * a + 0.006f * r);
  // One unit of v is one ring, about 28 points wide, moving outwards some 15 points per second.
  // Adding 4096, a multiple of 8, keeps v positive without shifting the colours.
  const float v = 0.036f * r - 0.55f * h + far * (1.5f * d + 0.35f) * w + 4096.0f;
  const float band = std::floor(v);
  const float f = v - band;
  // Bright in the middle of a band, down to 22 % in a thin seam at each edge.
  const int k = int(256.0f * (0.22f + 0.78f * std::min(1.0f, 9.0f * std::min(f, 1.0f - f))));
  const uint32_t c = kPlasmaColours[unsigned(int(band)) & 7u];
  const uint32_t red = ((c >> 16) & 255) * uint32_t(k) / 256;
  const uint32_t green = ((c >> 8) & 255) * uint32_t(k) / 256;
  const uint32_t blue = (c & 255) * uint32_t(k) / 256;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

void paintPlasma(const PlasmaMaps& maps, const float* sine, double t, double dirt, uint32_t* px) noexcept {
  const float h = float(std::fmod(t, kPlasmaWrap));
  const float d = float(dirt);
  const size_t n = size_t(kPlasmaW) * kPlasmaH;
  const float* r = maps.radius.data();
  const float* a = maps.angle.data();
  const float* far = maps.far.data();
  for (size_t k = 0; k < n; ++k) px[k] = plasmaPixel(r[k], a[k], far[k], h, d, sine);
}

double smoothDirt(double dirt, double target) noexcept { return dirt + (target - dirt) * kDirtFollow; }

// Measured from the last build, not the last tick, so slow drifts add up; the stage's initial −1
// forces a first build.
bool titleNeedsRebuild(double dirt, double drawn) noexcept { return std::fabs(dirt - drawn) > kTitleThreshold; }

ui::Point deformTitleDot(double x, double y, int word, double g) noexcept {
  if (word == 1) {
    const double slice = y / kSliceHeight;
    // The test catches dots below the baseline, whose negative index would leave the table; y = 20
    // gives slice 2.
    const int m = slice < 1 ? 0 : std::min(int(slice), 5);
    const double r = 2.2 + 3.6 * g;
    return {x + r * kSlip[m], y + 0.22 * r * std::sin(0.31 * x)};
  }
  return {x, y + 3 * std::sin(0.024 * x)};
}


}  // namespace murkett::editor
