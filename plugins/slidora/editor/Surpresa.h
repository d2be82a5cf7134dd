// The "SURTAR!" recipe: fourteen effect parameters, each drawn within its range when it passes its
// chance, else switched off (0). "Volume" and "Solo" are never touched.
//
// The table is constant; surprise() runs on the main thread (one edit gesture per row).
#pragma once

#include <cstdint>

#include "platform/audio_types.h"

namespace slidora::editor {

struct SurpresaRow {
  uint32_t param;
  float minimum, maximum, probability;
};
inline constexpr SurpresaRow kSurpresa[14] = {
    {0,  0,   90,  1.0f},
    {1,  35,  100, 1.0f},
    {2,  30,  100, 0.45f},
    {3,  20,  90,  0.4f},
    {4,  15,  100, 0.4f},
    {5,  10,  95,  0.6f},
    {7,  20,  90,  0.6f},
    {8,  0,   90,  1.0f},
    {9,  20,  85,  0.7f},
    {10, 0,   4,   1.0f},
    {11, -12, 12,  0.5f},
    {12, 15,  85,  0.85f},
    {13, 20,  95,  1.0f},
    {14, 10,  100, 0.5f},
};

// The value of one row for the draws r1 (0 … 10000) and r2 (0 … 999).
double surpresaValue(const SurpresaRow& row, uint32_t r1, uint32_t r2) noexcept;
// Draws and sets every row, each as its own gesture.
void surprise(AudioUnit au);

}  // namespace slidora::editor
