/*
 * Asks the component for one Float64 at global scope; any error or a different returned size gives
 * the fallback.
 */
#include "plugins/murkett/editor/MurkettReadout.h"

namespace murkett::editor {

double readEffectiveSeconds(AudioUnit au) noexcept {
  Float64 value = 0;
  UInt32 size = sizeof value;
  if (AudioUnitGetProperty(au, kPropEstado, kAudioUnitScope_Global, 0, &value, &size) != noErr ||
      size != sizeof value) {
    return kDefaultDelaySeconds;
  }
  return value;
}

}  // namespace murkett::editor
