// Random grooves: a new groove from a 32-bit seed, the same groove for the same seed. Two candidate
// sounds per track in the kit's order, mostly sixteen-step tracks with a few shorter ones, an
// occasional pitch offset and mute, hits drawn with a per-track density and a per-step weight that
// favours the beat. Plain function, any thread.
#pragma once

#include <cstdint>

#include "plugins/ritmello/Groove.h"

namespace ritmello {

Groove inventa(uint32_t seed) noexcept;

// The chance weight of step s (0…15) on track t (0…7), before the track's density.
double inventaPeso(int track, int step) noexcept;
// The track's hit density.
double inventaDensidade(int track) noexcept;

}  // namespace ritmello
