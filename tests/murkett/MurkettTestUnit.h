// Murkett's component for the editor tests and the benchmark: registered once with the platform
// under its own codes.
#pragma once

#include "platform/audio_toolbox.h"
#include "platform/cf.h"

extern "C" AudioComponentPlugInInterface* MurkettFactory(const AudioComponentDescription*);

namespace vorlano::test {

inline AudioComponent murkettComponent() {
  static AudioComponent c = [] {
    AudioComponentDescription d{kAudioUnitType_Effect, fourCC("MrKt"), fourCC("ToV3"), 0, 0};
    return AudioComponentRegister(&d, CFSTR("VORLANO VST3: Delay Distort Tov"), 0x10000, &MurkettFactory);
  }();
  return c;
}

}  // namespace vorlano::test
