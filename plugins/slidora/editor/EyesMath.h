// The eyes' arithmetic: where each of the twelve eyes sits, which eye a point hits, and how the
// opening and the lid follow the engine's eye flags and the animation time.
//
// Pure functions; any thread.
#pragma once

#include "platform/ui/geometry.h"

namespace slidora::editor {

inline constexpr int kEyeCount = 12;

// Eye i's centre in a view w × h (4 columns × 3 rows, odd columns 18 points lower).
ui::Point eyeCentre(int i, double w, double h) noexcept;
// The first eye whose 34 × 28 ellipse holds p, −1 for none.
int eyeAt(ui::Point p, double w, double h) noexcept;
// One tick of an eye's opening: fast toward 1 while its sound plays, slowly back to 0.
float popStep(float pop, bool on) noexcept;
// The lid closure (0 open … 1 closed) of eye i at time t with opening `pop`.
float lidFor(int i, double t, float pop) noexcept;

}  // namespace slidora::editor
