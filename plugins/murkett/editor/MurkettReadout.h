// What the Murkett editor reads of its component besides the parameters (which the toolkit's
// readParameter and pollParameters read): the effective delay time, custom property 64000
// (`kPropEstado`, one double in seconds), which a synced delay takes from the host tempo and
// which no parameter carries. The parameter IDs are the component's table's (MurkettTables.h).
//
// The editor reads it on every panel tick and whenever the time knob draws; nothing is cached.
//
// Main thread (the read crosses to the component through the AudioUnit call, which reads atomics).
#pragma once

#include "platform/audio_toolbox.h"
#include "plugins/murkett/MurkettTables.h"

namespace murkett::editor {

using murkett::kPropEstado;
inline constexpr double kDefaultDelaySeconds = 0.35;

// The effective delay time in seconds, or kDefaultDelaySeconds when it cannot be read.
double readEffectiveSeconds(AudioUnit au) noexcept;

}  // namespace murkett::editor
