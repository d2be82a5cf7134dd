// The framework's two test plug-ins, registered once per process.
#pragma once

#include "tests/support/ComponentHost.h"

extern "C" AudioComponentPlugInInterface* TestEffectFactory(const AudioComponentDescription*);
extern "C" AudioComponentPlugInInterface* TestInstrumentFactory(const AudioComponentDescription*);

namespace vorlano::test {
// Type and subtype tell the two plug-ins apart while the manufacturer code is shared, so both can
// be registered side by side.
inline AudioComponentDescription effectDesc() {
  return {kAudioUnitType_Effect, fourCC("TsFx"), fourCC("ToV3"), 0, 0};
}
inline AudioComponentDescription instrumentDesc() {
  return {kAudioUnitType_MusicDevice, fourCC("TsIn"), fourCC("ToV3"), 0, 0};
}

// The local static of an inline function is one object across all the sources that include this
// header, so their tests share a single registration.
inline AudioComponent effectComponent() {
  static AudioComponent c = registerComponent(effectDesc(), CFSTR("Test effect"), &TestEffectFactory);
  return c;
}
inline AudioComponent instrumentComponent() {
  static AudioComponent c =
      registerComponent(instrumentDesc(), CFSTR("Test instrument"), &TestInstrumentFactory);
  return c;
}

}  // namespace vorlano::test
