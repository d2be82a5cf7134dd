// The room reverb's randomiser recipe: the distributions "SURTAR!" draws a new sound from. One of
// the seven built-in rooms (never the user's recording), a size from 25 % to 500 % on a
// logarithmic scale, a tail that is full half of the time, a pre-delay that is off most of the
// time and short when on, a low cut from 30 to 300 Hz, a tone from 2 to 18 kHz, a wobble that is
// off 40 % of the time, a width from 60 % to 200 % and a reversed response one time in four. Mix
// is never drawn, so randomising never changes the balance of dry and wet sound.
//
// The draws come from `uniform(n)`, a uniform integer on 0 … n − 1 (the system's generator in
// the editor, a script in tests), in the order the parameters are listed; a draw u on 0 … 1 is
// uniform(10001) / 10000.
//
// Pure function; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "plugins/umbravel/UmbravelTables.h"

namespace umbravel::editor {

struct FreakValue {
  AudioUnitParameterID id;
  double value;
};

constexpr int kFreakParams = 9;  // "Lugar" … "Contrário"

// The new values of parameters 0 … 8, in ID order.
std::array<FreakValue, kFreakParams> freakRecipe(const std::function<uint32_t(uint32_t)>& uniform);

}  // namespace umbravel::editor
