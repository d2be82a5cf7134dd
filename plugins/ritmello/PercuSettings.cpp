/*
 * Converts raw parameter values into the units the engine computes with: percentages to fractions,
 * decibels to linear gain, and list positions to beats or speed factors. Percentages are not
 * limited here, so they must arrive in range.
 */
#include "plugins/ritmello/PercuSettings.h"

#include <cmath>

namespace ritmello {

// 0.49999997 is the largest float below 0.5; adding 0.5 to that same value would round up to 1. An
// exact 0.5 still gives 1, because its sum rounds to 1.0.
float roundHalfAway(float x) noexcept { return std::trunc(x >= 0.0f ? x + 0.49999997f : x - 0.49999997f); }

namespace {

// A table index from a parameter value: rounded, and kept inside the table whatever the value.
template <int N>
double pick(const double (&table)[N], float value) noexcept {
  // A non-finite value takes the first entry, since lround has no usable result for it.
  long i = std::isfinite(value) ? std::lround(value) : 0;
  if (i < 0) i = 0;
  if (i > N - 1) i = N - 1;
  return table[i];
}

}  // namespace

PercuSettings makePercuSettings(const float (&v)[kParamCount]) noexcept {
  PercuSettings s;
  const int mode = int(roundHalfAway(v[kTocar]));
  s.mode = mode < kParado ? kParado : (mode > kSozinho ? kSozinho : mode);
  s.speed = std::exp2(double(roundHalfAway(v[kVelocidade])) - 1.0);
  s.swing = v[kBalanco] / 100.0;
  s.strangeness = v[kEstranheza] / 100.0;
  s.pitch = roundHalfAway(v[kTom]);
  s.duration = v[kDuracao] / 100.0;
  s.drive = v[kDrive] / 100.0;
  s.crush = v[kEsmaga] / 100.0;
  s.ghost = v[kCordas] / 100.0;
  s.stringNote = roundHalfAway(v[kNotaCordas]);
  s.wah = v[kWah] / 100.0;
  s.flanger = v[kFlanger] / 100.0;
  s.delayMix = v[kDelay] / 100.0;
  s.delayBeats = pick(kRitmoBatidas, v[kDelayRitmo]);
  s.spiral = roundHalfAway(v[kDelayEspiral]);
  s.reverbMix = v[kReverb] / 100.0;
  s.reverbSize = v[kReverbTamanho] / 100.0;
  s.chopBeats = pick(kPicoteBatidas, v[kPicote]);
  s.volume = std::pow(10.0, v[kVolume] / 20.0);
  return s;
}

}  // namespace ritmello
