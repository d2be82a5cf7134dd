/*
 * Places the eyes, hit-tests points against them and computes their opening and lids; no state is
 * kept, so the caller passes the last `pop` back in.
 */
#include "plugins/slidora/editor/EyesMath.h"

#include <cmath>

namespace slidora::editor {

ui::Point eyeCentre(int i, double w, double h) noexcept {
  const int col = i % 4, row = i / 4;
  return {(col + 0.5) * w / 4, (row + 0.5) * h / 3 + (col % 2 == 1 ? 9 : -9)};
}

int eyeAt(ui::Point p, double w, double h) noexcept {
  for (int i = 0; i < kEyeCount; ++i) {
    const ui::Point c = eyeCentre(i, w, h);
    if (std::hypot((p.x - c.x) / 34, (p.y - c.y) / 28) < 1) return i;
  }
  return -1;
}

float popStep(float pop, bool on) noexcept {
  const float target = on ? 1.0f : 0.0f;
  return pop + (target - pop) * (on ? 0.6f : 0.15f);
}

float lidFor(int i, double t, float pop) noexcept {
  if (pop > 0.1f) return 0;
  // Each eye's phase is offset by 0.37, so they blink at different moments, for 3.5 % of a cycle.
  const double phi = 0.37 * i + 0.23 * t;
  if (phi - std::trunc(phi) < 0.035) return 1;
  return float(0.3 + 0.12 * std::sin(i + 0.7 * t));
}

}  // namespace slidora::editor
