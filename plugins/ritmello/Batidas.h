// The sixteen embedded percussion sounds: where each lies in the bundle's "__amostras" section
// (16-bit mono at 48 kHz, back to back, ending exactly at the end of the section). The row index
// is the sound number everywhere: groove tracks, MIDI notes, the editor's labels.
//
// Constant data read from any thread; the sounds generator lays the section out by these rows.
#pragma once

#include <cstdint>

namespace ritmello {

struct Batida {
  const char* name;  // UTF-8
  int32_t offset;    // in samples from the start of the section
  int32_t length;    // in samples
};

inline constexpr int kBatidaCount = 16;
inline constexpr double kBatidaRate = 48000.0;

inline constexpr Batida kBatidas[kBatidaCount] = {
    {"Bumbo",   0,       12421},
    {"Barriga", 12421,   17446},
    {"Tum",     29867,   13411},
    {"Tampo",   43278,   13680},
    {"Caixote", 56958,   25920},
    {"Toco",    82878,   15706},
    {"Osso",    98584,   9620},
    {"Joelho",  108204,  17760},
    {"Porta",   125964,  11025},
    {"Tapa",    136989,  15840},
    {"Estalo",  152829,  13200},
    {"Unha",    166029,  13440},
    {"Lasca",   179469,  12240},
    {"Areia",   191709,  8978},
    {"Faísca",  200687,  14160},
    {"Grilo",   214847,  50640},
};

// The whole section: the sounds end exactly here.
inline constexpr int32_t kSectionSamples = kBatidas[kBatidaCount - 1].offset + kBatidas[kBatidaCount - 1].length;
inline constexpr unsigned long kSectionBytes = static_cast<unsigned long>(kSectionSamples) * 2;
static_assert(kSectionBytes == 530974);

constexpr bool batidasBackToBack() {
  for (int i = 1; i < kBatidaCount; ++i) {
    if (kBatidas[i].offset != kBatidas[i - 1].offset + kBatidas[i - 1].length) return false;
  }
  return kBatidas[0].offset == 0;
}
static_assert(batidasBackToBack());

}  // namespace ritmello
