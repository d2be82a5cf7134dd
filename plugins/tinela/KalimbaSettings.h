// KalimbaSettings: what one render block asks of the Kalimba engine.
//
// The component builds one record on the render thread for every block from its first eight
// atomic parameter values and hands it to every Kalimba::process call of that block; nothing
// keeps it past the block. Pure; any thread.
#pragma once

#include <cmath>

namespace tinela {

struct KalimbaSettings {
  double brightness = 0.75;  // "Brilho" 0…1
  double duration = 0.9;     // "Duração" 0…1
  double buzz = 0;           // "Chocalho" 0…1
  double tuning = 0;         // "Afinação original" 0…1: 0 equal temperament, 1 the tine's own
  double spread = 0.6;       // "Abertura" 0…1
  double reverbMix = 0.35;   // "Reverb" 0…1
  double reverbSize = 0.45;  // "Tamanho" 0…1
  double volume = 1;         // "Volume" as a linear gain
};

// params in parameter-ID order: the six percentages, "Reverb" and "Tamanho" in percent, "Volume"
// in decibels.
inline KalimbaSettings makeKalimbaSettings(const float params[8]) noexcept {
  KalimbaSettings s;
  s.brightness = double(params[0]) / 100.0;
  s.duration = double(params[1]) / 100.0;
  s.buzz = double(params[2]) / 100.0;
  s.tuning = double(params[3]) / 100.0;
  s.spread = double(params[4]) / 100.0;
  s.reverbMix = double(params[5]) / 100.0;
  s.reverbSize = double(params[6]) / 100.0;
  s.volume = std::pow(10.0, double(params[7]) / 20.0);
  return s;
}

}  // namespace tinela
