// ArpSettings: what one render block asks of the arpeggiator, and the step lengths of its rhythms.
//
// The component builds one record on the render thread for every block from parameters 8 to 13
// and passes it to every Arp call of that block. Pure; any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tinela {

struct ArpSettings {
  uint8_t on = 0;          // "Arpejo"
  uint8_t hold = 0;        // "Arpejo: segurar"
  int32_t mode = 0;        // "Arpejo: modo", an ArpMode
  double stepBeats = 0.25; // "Arpejo: ritmo" as a step length in beats
  int32_t octaves = 1;     // "Arpejo: oitavas" 1–3
  double swing = 0;        // "Arpejo: swing" 0…1
};

// The orders of "Arpejo: modo" (value = index of kModos).
enum ArpMode : int32_t { kSobe, kDesce, kVaivem, kAcaso, kTocada, kAcorde };

// Step length in beats of each "Arpejo: ritmo" value ("1/4", "1/8", "1/8 T", "1/16", "1/16 T",
// "1/32").
inline constexpr double kPassos[6] = {1.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125};

// params: the values of parameters 8 to 13 in order ("Arpejo", modo, ritmo, oitavas, swing,
// segurar). Indexed values are rounded and kept inside their tables.
inline ArpSettings makeArpSettings(const float params[6]) noexcept {
  ArpSettings s;
  s.on = std::lroundf(params[0]) != 0;
  s.mode = int32_t(std::clamp(std::lroundf(params[1]), 0L, 5L));
  s.stepBeats = kPassos[std::clamp(std::lroundf(params[2]), 0L, 5L)];
  s.octaves = int32_t(std::clamp(std::lroundf(params[3]), 1L, 3L));
  s.swing = double(params[4]) / 100.0;
  s.hold = std::lroundf(params[5]) != 0;
  return s;
}

}  // namespace tinela
