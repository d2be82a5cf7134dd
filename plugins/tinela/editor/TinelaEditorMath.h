// The kalimba editor's arithmetic, plain functions the views and the tests call: where the tines
// lie on the picture, which tine a point strikes and how hard, the delay of the next scheduled
// note, the glow a tine's level shows, and the knobs' value texts.
//
// No state; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio_toolbox.h"

namespace tinela::editor {

// The picture's coordinate space, in units.
inline constexpr double kPictureWidth = 714;
inline constexpr double kPictureHeight = 847;

// One tine's centre line, from its top to its tip, in picture units.
struct TineLine {
  double topX, topY, tipX, tipY;
};
inline constexpr TineLine kTineLines[8] = {
    {146, 455, 137, 718},
    {201, 455, 193, 688},
    {254, 455, 247, 660},
    {310, 455, 310, 642},
    {364, 455, 369, 650},
    {423, 455, 431, 670},
    {479, 455, 493, 702},
    {536, 455, 552, 710},
};

// The note a tine plays (its root).
int tineRoot(int tine) noexcept;
// The note name of a tine's badge ("C#", …).
const char* tineNoteName(int tine) noexcept;

// The tine under a point given in picture units, or −1.
int tineAtUnits(double px, double py) noexcept;
// The note-on velocity of a strike at picture height `py` on `tine`: 55 at the top of the
// playing zone, 120 at the tip and below.
int strikeVelocity(int tine, double py) noexcept;

// The next note's schedule: `due` (updated) = max(due + delay, now); the sample offset of
// min(due − now, 0.5 s) at `rate`.
UInt32 scheduleOffset(double& due, double now, double delay, double rate) noexcept;

// The glow shown for an engine level: min(√(5 level), 1), 0 up to 0.02.
float shownLevel(float level) noexcept;

// A knob's value text: parameter 7 as decibels with a decimal comma, the others as percent.
std::string knobValueText(AudioUnitParameterID param, double value);

}  // namespace tinela::editor
