// The layout of the trombone's embedded recordings: where each of the four looped trombone notes
// (the zones) and each of the twelve creature one-shots (the eyes) lies in the "__amostras"
// section, and which zone a played pitch reads.
//
// Constant data and pure functions; any thread. The engine reads the section through these rows,
// and the recordings' generator (resources/slidora) writes the section by the very same rows.
#pragma once

#include <cmath>
#include <cstdint>

namespace slidora {

// The recordings: 16-bit signed mono at this rate.
inline constexpr double kRecordingRate = 48000.0;

// One looped trombone recording. Positions are in samples; the loop points are relative to
// `start`, and every zone keeps four samples after `loopEnd` for the interpolation's neighbours.
// Each loop holds a whole number of periods of the root, to within a hundredth of a period: a held
// note plays its loop over and over, so the loop's length sets the pitch the note sustains.
struct Zona {
  int32_t start;
  int32_t length;
  int32_t loopStart;
  int32_t loopEnd;
  double root;  // the recording's pitch as a fractional MIDI note
};
static_assert(sizeof(Zona) == 24);

inline constexpr int kZoneCount = 4;

//                                    start    length  loopStart loopEnd  root
inline constexpr Zona kZonas[kZoneCount] = {
    {0,       79679,  50461,  79675,  45.0144},  // soft low notes only
    {79679,   28065,  12061,  28061,  44.2},
    {107744,  8478,   3885,   8474,   48.6704},
    {116222,  6299,   4235,   6295,   57.9946},
};

// One creature one-shot, by absolute position in the section.
struct Bicho {
  int32_t start;
  int32_t length;
};
static_assert(sizeof(Bicho) == 8);

inline constexpr int kEyeCount = 12;

//                                     start    length
inline constexpr Bicho kBichos[kEyeCount] = {
    {122521,  20640},
    {143161,  18720},
    {161881,  14399},
    {176280,  50880},
    {227160,  28800},
    {255960,  11040},
    {267000,  10560},
    {277560,  60480},
    {338040,  17280},
    {355320,  12480},
    {367800,  61920},
    {429720,  73920},
};

// The section holds exactly the zones followed by the eyes; the last eye ends at its end.
inline constexpr int32_t kSectionSamples = 503640;
inline constexpr unsigned long kSectionBytes = 2ul * kSectionSamples;
static_assert(kBichos[kEyeCount - 1].start + kBichos[kEyeCount - 1].length == kSectionSamples);
static_assert(kZonas[kZoneCount - 1].start + kZonas[kZoneCount - 1].length == kBichos[0].start);

// The nearest of zones 1 to 3 to `pitch` (zone 0 is never chosen by distance); a tie keeps the
// lower zone.
inline int nearestZone(double pitch) noexcept {
  const int m = std::fabs(pitch - kZonas[1].root) > std::fabs(pitch - kZonas[2].root) ? 2 : 1;
  return std::fabs(pitch - kZonas[m].root) > std::fabs(pitch - kZonas[3].root) ? 3 : m;
}

// The zone a voice of this pitch and velocity (0..1) reads: the soft recording for soft low
// notes, otherwise the nearest.
inline int zoneFor(double pitch, double velocity) noexcept {
  if (pitch < 53.0 && velocity < 0.42) return 0;
  return nearestZone(pitch);
}

}  // namespace slidora
