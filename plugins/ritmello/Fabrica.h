// The ten factory presets: each a name, the 19 parameter values and the groove in text form.
// Applying one sets parameters 1 to 18 (parameter 0, "Tocar", stays) and replaces the groove.
//
// Constant data read from any thread.
#pragma once

#include "plugins/ritmello/Groove.h"
#include "plugins/ritmello/PercuSettings.h"

namespace ritmello {

struct Fabrica {
  const char* name;  // UTF-8
  float values[kParamCount];
  Linha linhas[kTrackCount];
};

inline constexpr int kFabricaCount = 10;
extern const Fabrica kFabrica[kFabricaCount];

}  // namespace ritmello
