// The tempo-synchronised chopper on the wet signal: the first half of every step sounds, the
// second is silent, each edge smoothed over about 1.5 ms. It looks 64 samples back, to the input
// that the wet sample came from, so the windows fall on the host's beats as heard.
//
// ChopCoefs are worked out once per chunk; chopOn runs per frame on the render thread.
#pragma once

#include <cmath>

namespace hotvorlano {

struct ChopCoefs {
  double beatsPerSample;
  double latencyBeats;  // the chain's 64 samples in beats
  double smoothing;     // one-pole coefficient of the gain
};

inline ChopCoefs chopCoefs(double tempo, double rate) noexcept {
  const double beta = tempo / 60.0 / rate;
  return {beta, 64.0 * beta, 1.0 - std::exp(-1.0 / (0.0015 * rate))};
}

// 1 while the step that `beatPos` (less the latency) falls in is in its first half; always 1 when
// the chopper is off (chopBeats 0).
inline double chopOn(double beatPos, double latencyBeats, double chopBeats) noexcept {
  if (!(chopBeats > 0.0)) return 1.0;
  const double phi = (beatPos - latencyBeats) / chopBeats + 1e-6;
  return phi - std::floor(phi) < 0.5 ? 1.0 : 0.0;
}

}  // namespace hotvorlano
