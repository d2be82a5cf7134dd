// The kalimba's tine table: where each of the eight recorded tines lies in the embedded sample
// section, the pitch it was measured at and the note it stands for.
//
// Constant data read from any thread: the engine picks and retunes tines with it, the component
// maps its latch mask onto the roots, the editor maps a tine to its root note, and the build's
// recordings generator reads these very rows (resources/tinela/gera_amostras.py parses this
// file, so each row stays on one line in this form).
#pragma once

#include <cstdint>

namespace tinela {

// One tine: 24 bytes, little-endian, as the section's layout describes it.
struct Zona {
  int32_t start;   // first sample of the tine in the section
  int32_t length;  // samples
  double pitch;    // measured pitch of the recording, fractional MIDI note
  int32_t root;    // the MIDI note the tine stands for
  int32_t padding;
};
static_assert(sizeof(Zona) == 24);

inline constexpr int kTines = 8;

// Row index = tine number, left to right on the instrument.
inline constexpr Zona kZonas[kTines] = {
    //  start     length   pitch     root
    {0,        180010,  61.3351,  61, 0},
    {180010,   172301,  64.9639,  65, 0},
    {352311,   131948,  69.4313,  69, 0},
    {484259,   179817,  72.9417,  73, 0},
    {664076,   160962,  73.9667,  74, 0},
    {825038,   114209,  71.0251,  71, 0},
    {939247,   137311,  66.6162,  67, 0},
    {1076558,  133554,  62.2827,  62, 0},
};

// The section holds the eight tines back to back: 16-bit mono samples at 48 kHz.
inline constexpr double kRecordingRate = 48000.0;
inline constexpr unsigned long kSectionBytes = 2420224;
static_assert(kSectionBytes == 2ul * (kZonas[7].start + kZonas[7].length));

// The tine that plays `note`: the nearest root, the earlier row on a tie.
constexpr int zoneFor(int note) noexcept {
  int best = 0;
  for (int t = 1; t < kTines; ++t) {
    const int d = kZonas[t].root > note ? kZonas[t].root - note : note - kZonas[t].root;
    const int b = kZonas[best].root > note ? kZonas[best].root - note : note - kZonas[best].root;
    if (d < b) best = t;
  }
  return best;
}

}  // namespace tinela
