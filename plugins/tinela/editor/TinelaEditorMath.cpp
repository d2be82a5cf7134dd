/*
 * Turns picture points into tines and velocities, engine levels into glow, and knob values into
 * text. A strike takes two steps: tineAtUnits picks the tine, then strikeVelocity indexes the tine
 * table with it unchecked, so −1 must be dropped in between.
 */
#include "plugins/tinela/editor/TinelaEditorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "plugins/tinela/KalimbaZones.h"
#include "plugins/tinela/TinelaTables.h"

namespace tinela::editor {

namespace {

constexpr double kZoneTop = 520;
constexpr double kZoneBottom = 765;
constexpr double kReach = 29;
constexpr double kMostAhead = 0.5;

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

}  // namespace

int tineRoot(int tine) noexcept { return tine >= 0 && tine < kTines ? kZonas[tine].root : 0; }

const char* tineNoteName(int tine) noexcept { return kNoteNames[tineRoot(tine) % 12]; }

int tineAtUnits(double px, double py) noexcept {
  // Negating the range test makes a NaN height miss as well.
  if (!(py >= kZoneTop && py <= kZoneBottom)) return -1;
  int best = -1;
  double bestD = kReach;
  for (int t = 0; t < kTines; ++t) {
    const TineLine& l = kTineLines[t];
    // The tines slant, so x is taken on the centre line at this height: tine 0 at y 586.5 is
    // halfway down, giving 141.5.
    const double x = l.topX + (l.tipX - l.topX) * (py - l.topY) / (l.tipY - l.topY);
    const double d = std::fabs(px - x);
    if (d < bestD) {
      bestD = d;
      best = t;
    }
  }
  return best;
}

int strikeVelocity(int tine, double py) noexcept {
  const double v = std::clamp((py - kZoneTop) / (kTineLines[tine].tipY - kZoneTop), 0.0, 1.0);
  return int(55 + 65 * v);
}

UInt32 scheduleOffset(double& due, double now, double delay, double rate) noexcept {
  // Only the returned offset is capped; `due` keeps the full backlog, so later notes stay in order
  // behind it.
  due = std::max(due + delay, now);
  return UInt32(std::min(due - now, kMostAhead) * rate);
}

float shownLevel(float level) noexcept {
  const float a = std::min(std::sqrt(5 * std::max(level, 0.0f)), 1.0f);
  return a > 0.02f ? a : 0.0f;
}

std::string knobValueText(AudioUnitParameterID param, double value) {
  char text[32];
  if (param == kVolume) {
    // Values that would round to a negative zero are shown as plain zero.
    std::snprintf(text, sizeof text, "%.1f dB", std::fabs(value) < 0.05 ? 0.0 : value);
    for (char* c = text; *c != 0; ++c)
      if (*c == '.') *c = ',';
  } else {
    std::snprintf(text, sizeof text, "%.0f%%", std::round(value));
  }
  return text;
}

}  // namespace tinela::editor
