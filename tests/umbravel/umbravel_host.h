// Umbravel's component as a host sees it, registered with the platform once per process, plus a
// way to the worker members of an instance (to count its wake-ups and builds, or to stop it).
#pragma once

#include <vector>

#include "plugins/umbravel/Oficina.h"
#include "tests/support/ComponentHost.h"

extern "C" AudioComponentPlugInInterface* UmbravelFactory(const AudioComponentDescription*);

namespace vorlano::test {

// The records the factory built, in order: the platform calls the factory once per instance.
inline std::vector<AudioComponentPlugInInterface*>& records() {
  static std::vector<AudioComponentPlugInInterface*> made;
  return made;
}

inline AudioComponentPlugInInterface* recordingFactory(const AudioComponentDescription* d) {
  AudioComponentPlugInInterface* iface = UmbravelFactory(d);
  records().push_back(iface);
  return iface;
}

inline AudioComponent umbravel() {
  static AudioComponent c = registerComponent({kAudioUnitType_Effect, fourCC("UmBv"), fourCC("ToV3"), 0, 0},
                                              CFSTR("VORLANO VST3: Umbravel"), &recordingFactory);
  return c;
}

// One instance with its worker members.
struct Reverb : Unit {
  umbravel::Oficina& own;
  Reverb() : Unit(umbravel()), own(umbravel::oficinaDe(records().back())) {}
};

// Renders `blocks` blocks of `frames` from `io` (its input as it is).
inline void renderBlocks(AudioUnit au, StereoIO& io, int blocks, UInt32 frames) {
  for (int b = 0; b < blocks; ++b) ASSERT_EQ(render(au, frames, io.buffers(frames)), noErr);
}

}  // namespace vorlano::test
