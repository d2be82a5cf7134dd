// The process's registered components (one registry per module that carries the platform). A
// component record is never freed while the module is loaded, so an AudioComponent handle found in
// the registry stays valid. Any thread; internally locked (not for real-time threads).
#pragma once

#include "platform/audio_types.h"

struct OpaqueAudioComponent {
  AudioComponentDescription desc;
  CFStringRef name;  // retained
  UInt32 version;
  AudioComponentFactoryFunction factory;
};

namespace vorlano::platform {

// True when `component` was returned by AudioComponentRegister.
bool isRegisteredComponent(AudioComponent component);

// The matching rule of AudioComponentFindNext: zero type, subtype and manufacturer are wildcards,
// flags are compared under the search's mask, and an unsearchable component needs a search that
// names all three codes.
bool componentMatches(const AudioComponentDescription& registered,
                      const AudioComponentDescription& search) noexcept;

}  // namespace vorlano::platform
