// Murkett's component for the editor tests and the benchmark: registered once with the platform
// under its own codes, and a host tempo the component's beat-and-tempo callback reads.
#pragma once

#include "platform/audio_toolbox.h"
#include "platform/cf.h"

extern "C" AudioComponentPlugInInterface* MurkettFactory(const AudioComponentDescription*);

namespace murketttest {

inline AudioComponent murkettComponent() {
  static AudioComponent c = [] {
    AudioComponentDescription d{kAudioUnitType_Effect, fourCC("MrKt"), fourCC("ToV3"), 0, 0};
    return AudioComponentRegister(&d, CFSTR("VORLANO VST3: Delay Distort Tov"), 0x10000, &MurkettFactory);
  }();
  return c;
}

struct HostTempo {
  double bpm = 120;
  static OSStatus proc(void* ref, Float64* beat, Float64* tempo) {
    *beat = 0;
    *tempo = static_cast<HostTempo*>(ref)->bpm;
    return noErr;
  }
};

}  // namespace murketttest
