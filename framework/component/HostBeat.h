// The one bound on a host's musical position that the whole framework keeps: the VST 3 bridge
// takes the host's beat only within it, and a component that asks its host for the beat does the
// same. Beyond it there is no position at all, so the engines that follow the beat run freely.
//
// Pure functions; any thread.
#pragma once

#include <cmath>

namespace vorlano {

// 2^40 beats are about 17,000 years at 120 beats per minute: no song gets there, while step
// numbers counted from such beats stay far from the limits of 64-bit integers and a beat's
// fraction still shows in a double.
inline constexpr double kBeatLimit = 1099511627776.0;  // 2^40

inline bool usableBeat(double beat) noexcept { return std::isfinite(beat) && std::fabs(beat) < kBeatLimit; }

}  // namespace vorlano
