// DelaySettings: what one render asks of the DirtyDelay engine.
//
// The component builds one record on the render thread for every block that is not bypassed,
// from its six atomic parameter values and its stored host tempo, and hands it to
// DirtyDelay::process by reference; nothing keeps it past the block. The delay-time rule sits
// here, in one function, because the component's effective-time property must answer with the
// very number the engine is given. Everything here is pure and may be called from any thread.
#pragma once

#include <algorithm>
#include <cmath>

namespace murkett {

struct DelaySettings {
  double seconds = 0.35;  // delay time
  double feedback = 0.45; // feedback gain, 0 to 0.95
  double drive = 8;       // linear drive gain, 1 to 100
  double toneHz = 4500;   // cut-off of the low-pass inside the loop
  double mix = 0.35;      // wet share, 0 to 1
};

// Delay length in beats for each value of "Sincronizar"; 0 means the free time in milliseconds.
inline constexpr double kSyncBeats[8] = {
    0,         // "Livre (ms)"
    0.25,      // "1/16"
    1.0 / 3.0, // "1/8 T"
    0.5,       // "1/8"
    0.75,      // "1/8 pontuada"
    1,         // "1/4"
    1.5,       // "1/4 pontuada"
    2,         // "1/2"
};

// The ring holds four seconds; no rule may ask for more.
inline constexpr double kMaxDelaySeconds = 4;

// The delay time the engine plays: the free time in milliseconds while "Sincronizar" rounds below
// 1, else the synced beat length at the host tempo (beats per minute); never more than 4 s.
inline double effectiveDelaySeconds(float tempoParamMs, float syncParam, double hostTempo) noexcept {
  const long k = std::lround(syncParam);
  const double seconds = k < 1 ? static_cast<double>(tempoParamMs) / 1000.0
                               : kSyncBeats[std::min(k, 7L)] * 60.0 / hostTempo;
  return std::min(seconds, kMaxDelaySeconds);
}

// params in parameter-ID order: "Tempo" ms, "Sincronizar", "Feedback" %, "Drive" dB, "Tom" Hz,
// "Mix" %.
inline DelaySettings makeDelaySettings(const float params[6], double hostTempo) noexcept {
  DelaySettings s;
  s.seconds = effectiveDelaySeconds(params[0], params[1], hostTempo);
  s.feedback = static_cast<double>(params[2]) / 100.0;
  s.drive = std::pow(10.0, static_cast<double>(params[3]) / 20.0);
  s.toneHz = static_cast<double>(params[4]);
  s.mix = static_cast<double>(params[5]) / 100.0;
  return s;
}

}  // namespace murkett
