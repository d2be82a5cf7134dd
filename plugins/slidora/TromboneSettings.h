// TromboneSettings: what one render asks of the Trombone engine.
//
// The component builds one record on the render thread before every render call, from its
// sixteen atomic parameter values and the host tempo, and hands it to Trombone::configure; the
// engine keeps a copy until the next one. Everything here is pure and may be called from any
// thread.
#pragma once

#include <algorithm>
#include <cmath>

namespace slidora {

struct TromboneSettings {
  double glide = 0;        // "Vara" 0..1
  double brightness = 0;   // "Brilho" 0..1
  double wah = 0;          // "Uá-uá" 0..1
  double tuba = 0;         // sub-octave amount 0..1
  double bugs = 0;         // chance of a random eye sound per note, 0..1
  double drive = 0;        // 0..1
  double volume = 0;       // linear output gain
  double flanger = 0;      // 0..1
  double flangerRate = 0;  // 0..1
  double delayMix = 0;     // delay return 0..1
  double reverbMix = 0;    // reverb send 0..1
  double reverbSize = 0;   // 0..1
  double trip = 0;         // "Viagem" 0..1
  double beatSeconds = 0.5;  // 120 beats per minute, so that no clock divides by 0
  double delaySeconds = 0;
  int spiral = 0;          // semitones of each delay repeat, -12..12
  bool solo = false;       // monophonic legato
};

// Delay lengths in beats of "Ritmo do delay", by value: "1/4", "1/8 pontuada", "1/8",
// "1/8 tercina", "1/16".
inline constexpr double kTempos[5] = {1.0, 0.75, 0.5, 1.0 / 3.0, 0.25};

// The whole number nearest to x, halves away from zero.
inline int nearestWhole(float x) noexcept { return static_cast<int>(std::lround(x)); }

// params in parameter-ID order (see SlidoraTables.h); tempo in beats per minute, already checked
// to be usable by the caller (the framework's host-tempo query gives 120 otherwise).
inline TromboneSettings makeTromboneSettings(const float params[16], double tempo) noexcept {
  auto share = [&](int id) { return static_cast<double>(params[id]) / 100.0; };
  TromboneSettings s;
  s.glide = share(0);
  s.brightness = share(1);
  s.wah = share(2);
  s.tuba = share(3);
  s.bugs = share(4);
  s.drive = share(5);
  s.volume = std::pow(10.0, static_cast<double>(params[6]) / 20.0);
  s.flanger = share(7);
  s.flangerRate = share(8);
  s.delayMix = share(9);
  s.reverbMix = share(12);
  s.reverbSize = share(13);
  s.trip = share(14);
  s.beatSeconds = 60.0 / tempo;
  s.delaySeconds = kTempos[std::clamp(nearestWhole(params[10]), 0, 4)] * s.beatSeconds;
  s.spiral = nearestWhole(params[11]);
  s.solo = params[15] > 0.5f;
  return s;
}

}  // namespace slidora
