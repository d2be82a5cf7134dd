/*
 * Maps grid points to fields, rows and steps, turns vertical drags into clamped box values and
 * keeps the undo list. The two x lookups differ on purpose: campoEm yields a valid field code for
 * any x, while passoEm can return steps outside the grid, so its caller must check the range.
 */
#include "plugins/ritmello/editor/RitmelloGradeMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ritmello::editor {

int campoEm(double x) noexcept {
  if (x < 24) return kCampoMudo;
  if (x < 42) return kCampoAntes;
  if (x < 122) return kCampoNome;
  if (x < 142) return kCampoDepois;
  if (x < 191) return kCampoTom;
  if (x < kCellsLeft) return kCampoVolume;
  // For example x = 300 gives (300 − 246) / 41 = 1, so code 101.
  if (x < kCellsRight) return kCampoCelula + std::min(kMaxSteps - 1, int((x - kCellsLeft) / kCellWidth));
  return kCampoPassos;
}

int linhaEm(double y) noexcept {
  // The negated test also sends NaN to row 0, before the conversion to int.
  if (!(y >= 0)) return 0;
  return std::min(kTrackCount - 1, int(y / kRowHeight));
}

ui::Rect celula(int row, int step) noexcept {
  return {kCellsLeft + kCellWidth * step, kRowHeight * row, kCellWidth, kRowHeight};
}

int passoEm(double x) noexcept {
  const double k = std::trunc((x - kCellsLeft) / kCellWidth);
  // NaN and huge quotients become −1000000, since converting them to int would be undefined.
  if (!(std::fabs(k) < 1e6)) return -1000000;
  return int(k);
}

namespace {
int arredonda(double v, int lo, int hi) noexcept {
  const double r = std::round(v);  // halves away from zero
  if (!(r >= lo)) return lo;
  return r > hi ? hi : int(r);
}
}  // namespace

int arrastaVolume(double v0, double d) noexcept { return arredonda(v0 + d, 0, 100); }
int arrastaTom(double v0, double d) noexcept { return arredonda(v0 + d / 5, -24, 24); }
int arrastaPassos(double v0, double d) noexcept { return arredonda(v0 + d / 9, 1, kMaxSteps); }

int cabeca(int counter, int passos) noexcept {
  if (counter < 0 || passos <= 0) return -1;
  return counter % passos;
}

bool mesmo(const Groove& a, const Groove& b) noexcept { return std::memcmp(&a, &b, sizeof(Groove)) == 0; }

void Antes::lembra(const Groove& g) {
  if (list_.size() >= kUndoDepth) list_.pop_front();
  list_.push_back(g);
}

// Entries equal to the current groove are discarded, so one call makes a visible change or returns
// false with out untouched.
bool Antes::desfaz(const Groove& now, Groove& out) {
  while (!list_.empty()) {
    const Groove g = list_.back();
    list_.pop_back();
    if (!mesmo(g, now)) {
      out = g;
      return true;
    }
  }
  return false;
}

}  // namespace ritmello::editor
