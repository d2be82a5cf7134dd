/*
 * Turns the panel's frame record into eased animation state, and that state into vortex pixels,
 * eye placement and title outlines. advanceVortex moves the state once per tick; frameOf then
 * condenses it into terms that pixelOf combines with the radius and angle maps, which must be
 * built before painting. The eye functions keep no state of their own.
 */
#include "plugins/umbravel/editor/UmbravelStageMath.h"

#include <algorithm>
#include <cmath>

#include "framework/editor/StageLayers.h"

namespace umbravel::editor {

namespace {

constexpr double kFollow = 0.18;
// Must stay a multiple of four: ring numbers pick colours modulo 4, so wrapping the phase by 256
// leaves the colours unchanged.
constexpr double kOndaWrap = 256;
// Both time terms make whole turns in this span (0.05 × 1000 = 50, 0.35 × 1000 = 350), so the wrap
// causes no jump.
constexpr double kTimeWrap = 1000;

// What paint needs of the state, worked out once per frame. The time terms of the sines are
// kept as fractions of a turn: the table repeats every turn, and small arguments keep every
// bit of the table index in single precision.
struct Frame {
  float phase1;  // 0.05 τ, in turns mod 1
  float phase3;  // 0.35 τ, in turns mod 1
  float rings;   // rings per unit of log radius
  float flow;    // 1024 − the ring phase
  float enjoo;
  float larg;
  float nivel;
  const float* des;
  const float (*cor)[3];
};

Frame frameOf(const Vortex& v) noexcept {
  const double tau = std::fmod(v.t, kTimeWrap);
  const double onda = std::fmod(v.onda, kOndaWrap);
  return {float(std::fmod(0.05 * tau, 1.0)),
          float(std::fmod(0.35 * tau, 1.0)),
          float(2.1 + 1.5 * std::log2(1 + std::max(v.tam, 0.0))),
          float(1024 - onda),
          float(0.22 * v.enjoo),
          float(0.4 * v.larg),
          float(0.5 * v.nivel),
          v.des,
          v.cor};
}

// A sine of x turns from the table. Every argument here is above −16 turns; the offset only
// keeps the truncation a floor.
inline float sineTurns(const float* sine, float x) noexcept {
  return sine[int((x + 16.0f) * 4096.0f) & (vorlano::editor::kSineTableSize - 1)];
}

inline uint32_t channel(float c, float b) noexcept {
  const float v = c * b;
  return v <= 0 ? 0u : v >= 255 ? 255u : uint32_t(v);
}

inline uint32_t pixelOf(float r, float a, const Frame& f, const float* sine) noexcept {
  const float i1 = sineTurns(sine, 3 * a + f.phase1);
  const float i2 = sineTurns(sine, 8 * a - 0.6f * r);
  const float j1 = sineTurns(sine, 2 * a + 0.5f * r + f.phase3);
  const float j2 = sineTurns(sine, 8 * a + f.larg * r);
  const float v = (r + 0.06f * i1 + 0.035f * i2 + f.enjoo * j1) * f.rings + f.flow;
  const float ring = std::floor(v);
  const float frac = v - ring;
  // Darkens both borders of a ring: frac 0.05 gives 0.45, while 1/9 to 8/9 gives full brightness.
  const float edge = std::min(1.0f, 9 * std::min(frac, 1 - frac));
  const float pos = 63 * std::clamp((r + 0.1f) / 2.45f, 0.0f, 1.0f);
  // A log radius of 2.35 or more gives pos 63; capping k at 62 keeps des[k + 1] inside the 64
  // points and still yields the last one.
  const int k = std::min(int(pos), kEnvelopePoints - 2);
  const float e = f.des[k] + (f.des[k + 1] - f.des[k]) * (pos - float(k));
  const float b = (1 + f.nivel * e) * (0.3f + 0.7f * edge) * (0.46f + 0.62f * e) * (0.86f + 0.14f * j2);
  const float* c = f.cor[unsigned(int(ring)) & 3u];
  return 0xFF000000u | channel(c[0], b) << 16 | channel(c[1], b) << 8 | channel(c[2], b);
}

}  // namespace

int paletteRoom(int room) noexcept { return std::clamp(room, 0, 7); }

Polar vortexPolar(int column, int row) noexcept {
  const double x = 2 * (column + 0.5) - kVortexCentre.x;
  const double y = 1.12 * (2 * (row + 0.5) - kVortexCentre.y);
  // The angle jumps by one turn at its seam, which stays invisible because pixelOf multiplies it
  // by whole numbers.
  return {std::log(std::max(std::hypot(x, y), 6.0) / 40), std::atan2(y, x) / (2 * ui::kPi) + 2};
}

void buildVortexMaps(VortexMaps& maps) {
  const size_t n = size_t(kVortexW) * kVortexH;
  maps.raio.resize(n);
  maps.ang.resize(n);
  for (int y = 0; y < kVortexH; ++y)
    for (int x = 0; x < kVortexW; ++x) {
      const Polar p = vortexPolar(x, y);
      const size_t k = size_t(y) * kVortexW + size_t(x);
      maps.raio[k] = float(p.raio);
      maps.ang[k] = float(p.ang);
    }
}

double followRate(bool calm) noexcept { return calm ? 1 : kFollow; }

double levelTarget(double level) noexcept {
  // A NaN let through here would stay in the smoothed level for good. For scale, a level of 0.1 is
  // −20 dB and gives 28 / 42 ≈ 0.67.
  if (!std::isfinite(level)) return 0;
  return std::clamp((20 * std::log10(std::fabs(level) + 1e-6) + 48) / 42, 0.0, 1.0);
}

double followLevel(double nivel, double target) noexcept {
  return nivel + (target - nivel) * (target > nivel ? 0.8 : 0.3);
}

void settleColours(Vortex& v, const Quadro& q) noexcept {
  const uint32_t* row = kPaletas[paletteRoom(q.room)];
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) v.cor[i][c] = float((row[i] >> (16 - 8 * c)) & 255);
  if (q.envelope != nullptr) std::copy(q.envelope, q.envelope + kEnvelopePoints, v.des);
}

void advanceVortex(Vortex& v, double dt, const Quadro& q) noexcept {
  const double k = followRate(q.calm);
  v.tam += (q.size - v.tam) * k;
  v.enjoo += (q.wobble - v.enjoo) * k;
  v.larg += (q.width - v.larg) * k;
  // Comes before the flow below, which uses the new level; its rates ignore calm.
  v.nivel = followLevel(v.nivel, levelTarget(q.level));
  const uint32_t* row = kPaletas[paletteRoom(q.room)];
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) {
      const float target = float((row[i] >> (16 - 8 * c)) & 255);
      v.cor[i][c] += (target - v.cor[i][c]) * float(k);
    }
  if (q.envelope != nullptr)
    for (int i = 0; i < kEnvelopePoints; ++i) v.des[i] += (q.envelope[i] - v.des[i]) * float(k);
  v.t += dt;
  const double flow = (0.35 + 2.2 * v.nivel) * dt;
  // A growing phase lowers the ring value at a given radius, so rings travel outward; reversed,
  // they travel inward.
  v.onda += q.reversed ? -flow : flow;
  // A phase of −0.1 becomes 255.9; forward growth is wrapped later, in frameOf.
  if (v.onda < 0) v.onda = std::fmod(v.onda, kOndaWrap) + kOndaWrap;
}

uint32_t vortexPixel(float raio, float ang, const Vortex& v, const float* sine) noexcept {
  return pixelOf(raio, ang, frameOf(v), sine);
}

void paintVortex(const VortexMaps& maps, const Vortex& v, const float* sine, uint32_t* px) noexcept {
  const Frame f = frameOf(v);
  const size_t n = std::min(maps.raio.size(), maps.ang.size());
  const float* r = maps.raio.data();
  const float* a = maps.ang.data();
  for (size_t k = 0; k < n; ++k) px[k] = pixelOf(r[k], a[k], f, sine);
}

double eyeScale(double nivel, double tam) noexcept {
  // The floor of 0.01 keeps the power finite at size 0. In silence, size 1 gives 1.95 and size
  // 0.25 about 3.49.
  return (1 + 0.06 * nivel) * std::pow(std::max(tam, 0.01), -0.42) * 1.95;
}

ui::Point irisWander(double enjoo, double t, bool calm) noexcept {
  if (calm) return {0, 0};
  const double a = enjoo + 1;
  return {a * std::sin(0.6 * t) * 6, a * std::sin(0.43 * t + 1) * 4};
}

double pupilScale(double nivel) noexcept { return 1 + 0.35 * nivel; }

double blinkOpenness(double t, bool calm) noexcept {
  if (calm) return 1;
  const double p = std::fmod(t, 5.3);
  // The first blink starts at t = 0: p = 0.055 gives 0.5, 0.11 gives 0 and 0.165 gives 0.5 again.
  return p >= 0 && p < 0.22 ? std::fabs(p / 0.11 - 1) : 1;
}

Lids lidPositions(double nivel, double openness) noexcept {
  const double o = 0.55 + 0.45 * nivel;
  // At openness 0 the lids rest at −8 and −4 whatever the level; fully open in silence they sit at
  // −26.7 and 15.8.
  return {{0, -34 * o * openness - 8}, {0, 36 * o * openness - 4}};
}

ui::Point titlePoint(double x, double y, double titleW, double off) noexcept {
  // Spacing and height shrink together along the title, from about 1.22 at e = 0 to 0.72 at e = 1.
  const double e = x / titleW;
  return {(1.225 * e - 0.25 * e * e) * 590 / 0.975 + 34 + off,
          (y - 21.5) * (590 / titleW) * (1.22 - 0.5 * e) * -1.15 + 57 + 3 * std::sin(9 * e) + off};
}

ui::Path umbravelTitlePath(const vorlano::editor::TitleDots& title, double off) {
  ui::Path path;
  // The negated test also refuses a NaN width, and keeps titlePoint from dividing by zero.
  if (!(title.width > 0)) return path;
  for (const vorlano::editor::Dot& d : title.dots) {
    const ui::Point p = titlePoint(d.x, d.y, title.width, off);
    if (d.move != 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  return path;
}

}  // namespace umbravel::editor
