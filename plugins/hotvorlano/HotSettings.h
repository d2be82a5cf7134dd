// HotSettings: what one render asks of the HotEngine.
//
// The component builds one record on the render thread for every render call, from its fifteen
// atomic parameter values, its stored host tempo, the host's beat of this call and the bypass
// switch, and hands it to HotEngine::render by reference; nothing keeps it past the call. Pure
// data and pure functions: any thread may call them.
#pragma once

#include <cmath>
#include <cstdint>

namespace hotvorlano {

struct HotSettings {
  double hot = 0;           // "HOT" macro, 0 to 1
  double gateDb = -55;      // gate threshold, -80 (off) to 0 dB
  double releaseMs = 90;    // gate release, 5 to 1000 ms
  double chopBeats = 0;     // chopper step in beats, 0 when off
  double drive = 0.45;      // 0 to 1
  int32_t dist = 0;         // distortion model, 0 to 3 (kDistNames)
  double flanger = 0.35;    // 0 to 1
  double rateHz = 0.3;      // flanger sweep rate
  double feedback = 0.45;   // flanger feedback, -0.95 to 0.95
  int32_t amp = 2;          // amplifier model, 0 to 4 (kAmpNames)
  double bassDb = 0;
  double midDb = 0;
  double trebleDb = 0;
  double mix = 1;           // wet share, 0 to 1
  double volume = 1;        // linear output gain
  double tempo = 120;       // beats per minute
  double beat = 0;          // the host's beat at the start of this call (0 when not valid)
  bool beatValid = false;   // the host told its beat and a usable tempo in this call
  bool bypass = false;      // output the dry input, delayed like the wet path
};

// The chopper's step length in beats for each value of "Picote" (names in kChopNames).
inline constexpr double kChopBeats[7] = {0, 1, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125};

// A list parameter's value as an index into its names, whatever value reached the parameter.
inline int32_t listIndex(float value, int32_t count) noexcept {
  const long i = std::lround(value);
  return int32_t(i < 0 ? 0 : i >= count ? count - 1 : i);
}

// params in parameter-ID order (see HotVorlanoTables.h); `beat` is taken only when `beatValid`.
inline HotSettings makeHotSettings(const float params[15], double tempo, double beat, bool beatValid,
                                   bool bypass) noexcept {
  HotSettings s;
  s.hot = double(params[0]) / 100.0;
  s.gateDb = double(params[1]);
  s.releaseMs = double(params[2]);
  s.chopBeats = kChopBeats[listIndex(params[3], 7)];
  s.drive = double(params[4]) / 100.0;
  s.dist = listIndex(params[5], 4);
  s.flanger = double(params[6]) / 100.0;
  s.rateHz = double(params[7]);
  s.feedback = double(params[8]) / 100.0;
  s.amp = listIndex(params[9], 5);
  s.bassDb = double(params[10]);
  s.midDb = double(params[11]);
  s.trebleDb = double(params[12]);
  s.mix = double(params[13]) / 100.0;
  s.volume = std::pow(10.0, double(params[14]) / 20.0);
  s.tempo = tempo;
  s.beat = beatValid ? beat : 0.0;
  s.beatValid = beatValid;
  s.bypass = bypass;
  return s;
}

}  // namespace hotvorlano
