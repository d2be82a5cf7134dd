// The noise gate in front of the distortion: a peak detector with decay, a 20 ms hold with
// hysteresis (it opens at the threshold and only starts counting down about 5 dB below it) and a
// gain that opens in about 1 ms and closes by 20 dB over the release time.
//
// GateCoefs are worked out once per chunk; gateStep runs once per frame on the render thread,
// shared by all channels (the detector takes the loudest channel).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hotvorlano {

struct GateCoefs {
  double threshold;  // linear
  double close;      // linear, about -5 dB under the threshold
  double decay;      // detector decay per sample
  double open;       // one-pole coefficient while opening
  double closing;    // one-pole coefficient while closing
  int32_t holdSamples;
  bool off;          // the lowest setting leaves the gate open whatever the input
};

inline GateCoefs gateCoefs(double gateDb, double releaseMs, double rate) noexcept {
  const double thr = std::pow(10.0, gateDb / 20.0);
  return {thr,
          0.56 * thr,
          std::exp(-1.0 / (0.012 * rate)),
          std::exp(-1.0 / (0.0008 * rate)),
          std::exp(-2.3 / (0.001 * releaseMs * rate)),
          int32_t(0.02 * rate),
          gateDb <= -79.5};
}

// One frame with detector input p (the largest absolute input over the channels).
inline void gateStep(const GateCoefs& g, double p, double& env, int32_t& hold, double& gain) noexcept {
  env = std::max(env * g.decay, p);
  if (g.off || env >= g.threshold) {
    hold = g.holdSamples;
  } else if (hold > 0) {
    hold = env >= g.close ? std::max(hold, int32_t(2)) : hold - 1;
  }
  const double target = hold > 0 ? 1.0 : 0.0;
  const double k = target > gain ? g.open : g.closing;
  gain += (1.0 - k) * (target - gain);
  if (gain < 1e-7) gain = 0.0;
}

}  // namespace hotvorlano
