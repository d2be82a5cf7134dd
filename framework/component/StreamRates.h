// The sample rates a component runs at. Its stream formats take these and no others, and the VST 3
// layer refuses any other rate already when a host sets up processing, so that a setup it accepts
// also activates.
#pragma once

namespace vorlano {

inline constexpr double kMinStreamRate = 8000.0;
inline constexpr double kMaxStreamRate = 768000.0;

// False for a NaN as well.
constexpr bool streamRateSupported(double rate) noexcept {
  return rate >= kMinStreamRate && rate <= kMaxStreamRate;
}

}  // namespace vorlano
