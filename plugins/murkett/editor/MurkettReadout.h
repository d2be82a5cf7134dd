// What the Murkett editor reads of its component: the six parameters and the effective delay
// time (custom property 64000, `kPropEstado`, one double in seconds), which a synced delay takes
// from the host tempo and which no parameter carries.
//
// The editor reads these on every panel tick and whenever a control draws; nothing is cached.
// A failed parameter read gives 0, a failed time read the default 0.35 s.
//
// Main thread (the reads cross to the component through the AudioUnit calls, which read atomics).
#pragma once

#include <array>

#include "platform/audio_toolbox.h"
#include "plugins/murkett/MurkettTables.h"

namespace murkett::editor {

inline constexpr AudioUnitPropertyID kPropEstado = 64000;
inline constexpr double kDefaultDelaySeconds = 0.35;

// The effective delay time in seconds into `seconds`; false (and `seconds` untouched) when the
// property cannot be read.
bool readEffectiveSeconds(AudioUnit au, double& seconds) noexcept;
// The effective delay time, or kDefaultDelaySeconds when it cannot be read.
double effectiveSecondsOr(AudioUnit au) noexcept;

// Parameters 0 to 5 and the effective delay time, in that order: what the panel compares on each
// tick (`_seen`).
using Readings = std::array<double, 7>;
Readings readAll(AudioUnit au) noexcept;

}  // namespace murkett::editor
