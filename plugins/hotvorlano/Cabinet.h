// The speaker cabinet each amplifier model plays through: six biquads at the base rate and an
// output gain. "Limpo", "Crunch" and "Pesado" share one layout (low cut, a low bump, a low-mid dip,
// a presence peak and a fourth-order Butterworth top cut); "Radinho" is a narrow small-speaker
// band. "Desligado" has no cabinet (all pass-through, gain 1).
//
// designCabinet is a pure function; the engine calls it on the render thread at a model change or
// after a reset, never per sample.
#pragma once

#include <cstdint>

#include "plugins/hotvorlano/Biquad.h"

namespace hotvorlano {

// The top cut of models 0 to 3 ("Radinho" has its own design).
inline constexpr double kCabinetTopHz[4] = {0, 6200, 5200, 4700};

struct CabinetDesign {
  Biquad cab[6];
  double gain = 1;
};

CabinetDesign designCabinet(int32_t model, double sampleRate) noexcept;

}  // namespace hotvorlano
