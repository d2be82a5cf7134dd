/*
 * Blends neighbouring palette colours around a closed ring and places the sync indices an eighth
 * of a turn apart.
 */
#include "plugins/murkett/editor/MurkettColours.h"

#include <algorithm>
#include <cmath>

namespace murkett::editor {

ui::Color neonWheel(double p) noexcept {
  p -= std::floor(p);
  const double h = 6 * p;
  // A tiny negative p can round to exactly 1 after wrapping, making h 6; the cap then gives i = 5
  // and f = 1, which is kNeon[0] again.
  const int i = std::min(int(std::floor(h)), 5);
  const double f = h - i;
  const ui::Color from = ui::Color::rgb(kNeon[i]);
  const ui::Color to = ui::Color::rgb(kNeon[(i + 1) % 6]);
  return {from.red * (1 - f) + to.red * f, from.green * (1 - f) + to.green * f,
          from.blue * (1 - f) + to.blue * f, 1};
}

ui::Color syncColour(int index) noexcept { return neonWheel(index * 0.125); }

}  // namespace murkett::editor
