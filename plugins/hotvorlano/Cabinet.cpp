/*
 * Maps a model number to filter coefficients and a gain, keeping no state: the caller copies the
 * result and runs the filters with its own memories.
 */
#include "plugins/hotvorlano/Cabinet.h"

#include <cmath>

namespace hotvorlano {

namespace {

// The peak gains as the cookbook's A = 10^(dB / 40).
constexpr double kPlus4 = 1.2589254117941673;
constexpr double kPlus9 = 1.6788040181225603;

}  // namespace

CabinetDesign designCabinet(int32_t model, double rate) noexcept {
  CabinetDesign d;
  switch (model) {
    case 1:
    case 2:
      d.gain = model == 1 ? 1.0 : 0.9;
      d.cab[0] = highPass(62, rate, 0.8);
      // The exponent 0.0625 is 2.5 / 40, a bump of 2.5 dB; model 3 uses 0.1, which is 4 dB.
      d.cab[1] = peaking(115, rate, 1.1, std::pow(10.0, 0.0625));
      d.cab[2] = peaking(420, rate, 0.9, std::pow(10.0, -2.0 / 40.0));
      d.cab[3] = peaking(2700, rate, 1.2, kPlus4);
      // Q 0.54 and 1.31 at one shared corner make the Butterworth pair, so change them together.
      d.cab[4] = lowPass(kCabinetTopHz[model], rate, 0.54);
      d.cab[5] = lowPass(kCabinetTopHz[model], rate, 1.31);
      break;
    case 3:
      d.gain = 0.7;
      d.cab[0] = highPass(75, rate, 0.8);
      d.cab[1] = peaking(115, rate, 1.1, std::pow(10.0, 0.1));
      d.cab[2] = peaking(420, rate, 0.9, std::pow(10.0, -4.0 / 40.0));
      d.cab[3] = peaking(2700, rate, 1.2, kPlus4);
      d.cab[4] = lowPass(kCabinetTopHz[3], rate, 0.54);
      d.cab[5] = lowPass(kCabinetTopHz[3], rate, 1.31);
      break;
    case 4:
      d.gain = 0.5;
      d.cab[0] = highPass(520, rate, 0.8);
      d.cab[1] = highPass(420, rate, 0.7);
      d.cab[2] = peaking(1500, rate, 1.6, kPlus9);
      d.cab[3] = lowPass(3300, rate, 0.9);
      d.cab[4] = lowPass(3800, rate, 0.7);
      break;
    // Model 0 and unknown numbers end here, before any table lookup, as pass-through.
    default: break;
  }
  return d;
}

}  // namespace hotvorlano
