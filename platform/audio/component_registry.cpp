/*
 * Keeps the process's audio components in one mutex-guarded list and answers searches and queries
 * on it. Registration appends a heap-allocated record and hands out its address as the handle;
 * find and count walk the list under one shared matching rule. The accessors check a handle under
 * the lock but read the record after the lock is dropped, which relies on records being neither
 * removed nor edited once added.
 */
#include "platform/audio/component_registry.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio_toolbox.h"
#include "platform/cf.h"

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<OpaqueAudioComponent>> components;  // in registration order

  // Gives back the reference AudioComponentRegister took on each name; the unique_ptrs free only
  // the records.
  ~Registry() {
    for (auto& c : components) CFRelease(c->name);
  }

  // Index of `component` in the list, or the list's size when it is not there. Caller holds mutex.
  size_t indexOf(AudioComponent component) const {
    // Compares addresses without dereferencing the argument, so any pointer value may be looked
    // up.
    const auto at = std::find_if(components.begin(), components.end(),
                                 [component](const auto& c) { return c.get() == component; });
    return size_t(at - components.begin());
  }
};

Registry& registry() {
  // Built on first use, so a registration made during another file's static initialization finds
  // it ready.
  static Registry r;
  return r;
}

// Used for a null description: zero codes and a zero mask match every component except the
// unsearchable ones.
const AudioComponentDescription kMatchAll{};

}  // namespace

namespace vorlano::platform {

bool isRegisteredComponent(AudioComponent component) {
  if (!component) return false;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.indexOf(component) < r.components.size();
}

bool componentMatches(const AudioComponentDescription& registered,
                      const AudioComponentDescription& search) noexcept {
  const auto codeMatches = [](OSType have, OSType want) { return want == 0 || want == have; };
  if (!codeMatches(registered.componentType, search.componentType) ||
      !codeMatches(registered.componentSubType, search.componentSubType) ||
      !codeMatches(registered.componentManufacturer, search.componentManufacturer))
    return false;
  // Bits outside the mask are ignored. With mask 2, registered flags 3 and search flags 2 both
  // reduce to 2 and match.
  const UInt32 mask = search.componentFlagsMask;
  if ((registered.componentFlags & mask) != (search.componentFlags & mask)) return false;
  const bool namesAll = search.componentType != 0 && search.componentSubType != 0 &&
                        search.componentManufacturer != 0;
  return namesAll || !(registered.componentFlags & kAudioComponentFlag_Unsearchable);
}

}  // namespace vorlano::platform

AudioComponent AudioComponentRegister(const AudioComponentDescription* desc, CFStringRef name,
                                      UInt32 version, AudioComponentFactoryFunction factory) {
  if (!desc || !name || !factory) return nullptr;
  auto component = std::make_unique<OpaqueAudioComponent>(
      OpaqueAudioComponent{*desc, static_cast<CFStringRef>(CFRetain(name)), version, factory});
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.components.push_back(std::move(component));
  // Growth of the vector moves the unique_ptrs, not the records, so this address stays valid after
  // later registrations.
  return r.components.back().get();
}

AudioComponent AudioComponentFindNext(AudioComponent after, const AudioComponentDescription* desc) {
  const AudioComponentDescription& search = desc ? *desc : kMatchAll;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  size_t from = 0;
  if (after) {
    // An unknown handle ends the search instead of restarting it. With matches at 0 and 2, passing
    // component 0 starts at 1 and returns component 2.
    from = r.indexOf(after);
    if (from == r.components.size()) return nullptr;
    ++from;
  }
  for (size_t i = from; i < r.components.size(); ++i) {
    if (vorlano::platform::componentMatches(r.components[i]->desc, search))
      return r.components[i].get();
  }
  return nullptr;
}

UInt32 AudioComponentCount(const AudioComponentDescription* desc) {
  const AudioComponentDescription& search = desc ? *desc : kMatchAll;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return UInt32(std::count_if(r.components.begin(), r.components.end(), [&search](const auto& c) {
    return vorlano::platform::componentMatches(c->desc, search);
  }));
}

OSStatus AudioComponentCopyName(AudioComponent component, CFStringRef* outName) {
  if (!outName) return kAudio_ParamError;
  *outName = nullptr;
  // This check takes the registry's non-recursive mutex itself, so the caller must not hold it.
  if (!vorlano::platform::isRegisteredComponent(component)) return kAudio_ParamError;
  *outName = static_cast<CFStringRef>(CFRetain(component->name));
  return noErr;
}

OSStatus AudioComponentGetDescription(AudioComponent component, AudioComponentDescription* outDesc) {
  if (!outDesc || !vorlano::platform::isRegisteredComponent(component)) return kAudio_ParamError;
  *outDesc = component->desc;
  return noErr;
}

OSStatus AudioComponentGetVersion(AudioComponent component, UInt32* outVersion) {
  if (!outVersion || !vorlano::platform::isRegisteredComponent(component)) return kAudio_ParamError;
  *outVersion = component->version;
  return noErr;
}
