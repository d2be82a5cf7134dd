/*
 * Turns uniform draws into one value per parameter, logarithmic or skewed where a flat spread
 * would not do, and uses between nine and fourteen draws depending on the branches taken.
 */
#include "plugins/umbravel/editor/UmbravelFreakRecipe.h"

#include <cmath>

namespace umbravel::editor {

std::array<FreakValue, kFreakParams> freakRecipe(const std::function<uint32_t(uint32_t)>& uniform) {
  auto u = [&] { return uniform(10001) / 10000.0; };
  std::array<FreakValue, kFreakParams> out{};
  // Each entry draws in its own statement: the order of the draws is part of the recipe.
  out[0] = {kLugar, 1.0 + uniform(7)};
  // Equal steps of u multiply the size equally: 0 gives 25, 0.5 about 112 and 1 gives 500.
  out[1] = {kTamanho, 25 * std::pow(20.0, u())};
  {
    const bool full = u() < 0.5;
    out[2] = {kCauda, full ? 100 : 20 + 80 * u()};
  }
  {
    const bool off = u() < 0.6;
    double espera = 0;
    if (!off) {
      const double u1 = u();
      // The product of two draws favours short delays: 0.5 and 0.5 give 50 ms, not 100.
      espera = 200 * u1 * u();
    }
    out[3] = {kEspera, espera};
  }
  out[4] = {kCortaGrave, 30 * std::pow(10.0, u())};
  out[5] = {kTom, 2000 * std::pow(9.0, u())};
  {
    const bool off = u() < 0.4;
    double enjoo = 0;
    if (!off) {
      const double u1 = u();
      enjoo = 100 * u1 * u();
    }
    out[6] = {kEnjoo, enjoo};
  }
  out[7] = {kLargura, 60 + 140 * u()};
  out[8] = {kContrario, u() < 0.25 ? 1.0 : 0.0};
  return out;
}

}  // namespace umbravel::editor
