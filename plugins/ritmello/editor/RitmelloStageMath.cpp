/*
 * Computes the stage's pixel field and the eye's slow values. fazMapas stores each pixel's
 * distance and angle once; pinta reads them on every frame, so the maps must be filled first and
 * px must hold as many pixels as they do.
 */
#include "plugins/ritmello/editor/RitmelloStageMath.h"

#include <algorithm>
#include <cmath>

namespace ritmello::editor {

namespace {
constexpr uint32_t kCol[8] = {0xB4541E, 0xE08A34, 0x9A3A18, 0xF2B04A, 0xC2283E, 0xE08A34, 0x7A2A5A, 0xC8641E};
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void fazMapas(Mapas& m) {
  m.raio.resize(size_t(kCampoW) * kCampoH);
  m.ang.resize(m.raio.size());
  for (int j = 0; j < kCampoH; ++j)
    for (int k = 0; k < kCampoW; ++k) {
      // One pixel covers 2.5 panel points, so 416 × 312 pixels span 1040 × 780; the 0.5 samples
      // its centre.
      const double X = (k + 0.5) * 2.5 - 762, Y = (j + 0.5) * 2.5 - 50;
      const size_t i = size_t(j) * kCampoW + size_t(k);
      m.raio[i] = float(std::hypot(0.8 * X, Y) / 34);
      m.ang[i] = float(std::atan2(Y, X) / (2 * kPi) + 2);
    }
}

void pinta(uint32_t* px, const Mapas& m, const std::array<float, vorlano::editor::kSineTableSize>& sine, double t,
           double nivel, double x) noexcept {
  // Wrapped before narrowing, because a float loses fine time steps as the value grows.
  const float T = float(std::fmod(t, 1000.0));
  const float fx = float(x), brilho = float(1 + 0.35 * nivel);
  auto S = [&](float v) {
    // The offset keeps the index positive for negative v; the mask needs a power-of-two table
    // size.
    const float idx = (v + 4096.0f) * 4096.0f;
    return sine[size_t(int64_t(idx) & int64_t(vorlano::editor::kSineTableSize - 1))];
  };
  const size_t n = m.raio.size();
  for (size_t i = 0; i < n; ++i) {
    const float r = m.raio[i], a = m.ang[i];
    // The whole part of v picks the colour band. Adding 1024, a multiple of 8, keeps v positive
    // without shifting the colours.
    const float v = 0.55f * ((0.2f + 0.6f * fx) * S(0.06f * T + 11 * a - 0.11f * r) +
                             r * (1 + 0.05f * S(3 * a + 0.03f * T)) + (0.35f + 1.1f * fx) * S(5 * a + 0.06f * r - 0.04f * T)) -
                    0.22f * T + 1024;
    const float fl = std::floor(v);
    const uint32_t c = kCol[int64_t(fl) & 7];
    const float f = v - fl;
    // Darkens the outer tenth of each band: f = 0.05 gives e = 0.5.
    const float e = std::min(10 * std::min(f, 1 - f), 1.0f);
    const float k = (0.35f + 0.55f * e) * (0.82f + 0.18f * S(3.7f * v + 2 * a)) * brilho;
    auto ch = [&](int shift) { return uint32_t(std::min(255.0f, float(int((c >> shift & 255) * k)))); };
    px[i] = 0xFF000000u | ch(16) << 16 | ch(8) << 8 | ch(0);
  }
}

double proximoNivel(double nivel, double level) noexcept {
  // The small addend avoids the logarithm of zero. A level of 0.1 is −20 dB, giving 20 / 38 ≈
  // 0.53.
  double h = (20 * std::log10(std::max(0.0, level) + 1e-6) + 40) / 38;
  h = std::clamp(std::isfinite(h) ? h : 0.0, 0.0, 1.0);
  // Rises by 80 % of the gap per tick but falls by only 25 %.
  return nivel + (h - nivel) * (h > nivel ? 0.8 : 0.25);
}

double abertura(double t, double susto, double nivel, bool reduce) noexcept {
  double b = 1;
  if (!reduce) {
    // A blink takes the first 0.22 of every 4.7 units of stage time and is shut at 0.11.
    const double z = std::fmod(t, 4.7);
    if (z < 0.22) b = std::fabs(z / 0.11 - 1);
  }
  return (0.5 + 0.5 * std::max(susto, nivel)) * b;
}

}  // namespace ritmello::editor
