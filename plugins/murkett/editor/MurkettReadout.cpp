#include "plugins/murkett/editor/MurkettReadout.h"

#include "framework/editor/Gesture.h"

namespace murkett::editor {

bool readEffectiveSeconds(AudioUnit au, double& seconds) noexcept {
  Float64 value = 0;
  UInt32 size = sizeof value;
  if (AudioUnitGetProperty(au, kPropEstado, kAudioUnitScope_Global, 0, &value, &size) != noErr ||
      size != sizeof value) {
    return false;
  }
  seconds = value;
  return true;
}

double effectiveSecondsOr(AudioUnit au) noexcept {
  double seconds = kDefaultDelaySeconds;
  readEffectiveSeconds(au, seconds);
  return seconds;
}

Readings readAll(AudioUnit au) noexcept {
  Readings r{};
  for (AudioUnitParameterID id = 0; id < kParamCount; ++id) r[id] = vorlano::editor::readParameter(au, id);
  r[kParamCount] = effectiveSecondsOr(au);
  return r;
}

}  // namespace murkett::editor
