#include "plugins/ritmello/Inventa.h"

#include <algorithm>
#include <cstring>

#include "plugins/ritmello/Hash.h"

namespace ritmello {

namespace {

constexpr uint8_t kLens[kTrackCount] = {16, 16, 16, 12, 14, 10, 7, 5};

// Draw number k of the stream (k = 1, 2, 3, …); a draw a condition skips is never taken, so the
// order of the draws below is part of the format.
class Sorteio {
 public:
  explicit Sorteio(uint32_t seed) noexcept : s_(seed * 0x9E3779B1u) {}
  double next() noexcept {
    ++c_;
    return unit32((c_ * 0x85EBCA77u) ^ s_ ^ 0x8FBE6859u);
  }

 private:
  uint32_t s_;
  uint32_t c_ = 0;
};

// Which kind a drawn number k gives a hit.
uint8_t jeitoSorteado(double k) noexcept {
  if (k < 0.62) return kBatida;
  if (k < 0.74) return kForte;
  if (k < 0.80) return kContrario;
  if (k < 0.86) return kGagueira;
  if (k < 0.91) return kMergulho;
  if (k < 0.95) return kEsquilo;
  return kTalvez;
}

}  // namespace

double inventaDensidade(int track) noexcept {
  if (track == 0) return 0.26;
  if (track == 1) return 0.16;
  return track <= 4 ? 0.2 : 0.32;
}

double inventaPeso(int track, int step) noexcept {
  if (track == 0) return step % 8 == 0 ? 4.0 : (step % 4 == 0 ? 1.4 : 0.6);
  if (track == 1) return step % 8 == 4 ? 5.0 : 0.5;
  return step % 2 == 0 ? 1.2 : 0.9;
}

Groove inventa(uint32_t seed) noexcept {
  Groove g;
  std::memset(&g, 0, sizeof g);
  Sorteio draw(seed);
  for (int t = 0; t < kTrackCount; ++t) {
    Trilha& tr = g.t[t];
    tr.batida = uint8_t(std::min(15.0, 2.0 * t + 2.0 * draw.next()));
    tr.passos = kMaxSteps;
    if (t >= 2 && draw.next() >= 0.5) tr.passos = kLens[std::min(7, int(8.0 * draw.next()))];
    tr.tom = 0;
    if (draw.next() >= 0.7) tr.tom = int8_t(int(15.0 * draw.next() - 7.0));  // towards zero
    const double v = draw.next();
    const double m = draw.next();
    tr.volume = uint8_t(t <= 2 ? 85.0 + 15.0 * v : 55.0 + 35.0 * v);
    tr.mudo = t > 2 && m < 0.1 ? 1 : 0;
    const double p = inventaDensidade(t);
    for (int s = 0; s < kMaxSteps; ++s) {
      if (draw.next() <= inventaPeso(t, s) * p) tr.passo[s] = jeitoSorteado(draw.next());
    }
    if (t == 0) tr.passo[0] = kForte;
  }
  return g;
}

}  // namespace ritmello
