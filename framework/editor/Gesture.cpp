/*
 * Wraps parameter reads, sets and gesture notifications for a component handle, in global scope,
 * element 0. editParameter runs setParameter inside withGesture, whose OpenGesture pairs a
 * successful begin with one end. Exceptions from the notify and set calls stop here, because one
 * escaping a noexcept function would terminate the process.
 */
#include "framework/editor/Gesture.h"

namespace vorlano::editor {

namespace {

void notify(AudioUnit au, AudioUnitParameterID id, AudioUnitEventType type) noexcept {
  AudioUnitEvent event{};
  event.mEventType = type;
  event.mArgument.mParameter = globalParameter(au, id);
  try {
    AUEventListenerNotify(nullptr, nullptr, &event);
  } catch (...) {
    // Out of memory while queueing: the host misses this notification, the editor carries on.
  }
}

}  // namespace

AudioUnitParameter globalParameter(AudioUnit au, AudioUnitParameterID id) noexcept {
  return AudioUnitParameter{au, id, kAudioUnitScope_Global, 0};
}

bool instanceAlive(AudioUnit au) noexcept {
  return au != nullptr && AudioComponentInstanceGetComponent(au) != nullptr;
}

double readParameter(AudioUnit au, AudioUnitParameterID id) noexcept {
  AudioUnitParameterValue value = 0;
  // A failed read looks the same to callers as a parameter that really is 0.
  if (AudioUnitGetParameter(au, id, kAudioUnitScope_Global, 0, &value) != noErr) return 0;
  return value;
}

OSStatus setParameter(AudioUnit au, AudioUnitParameterID id, double value) noexcept {
  const AudioUnitParameter parameter = globalParameter(au, id);
  try {
    return AUParameterSet(nullptr, nullptr, &parameter, AudioUnitParameterValue(value), 0);
  } catch (...) {
    return kAudioUnitErr_CannotDoInCurrentContext;
  }
}

bool sendGestureBegin(AudioUnit au, AudioUnitParameterID id) noexcept {
  if (!instanceAlive(au)) return false;
  notify(au, id, kAudioUnitEvent_BeginParameterChangeGesture);
  return true;
}

void sendGestureEnd(AudioUnit au, AudioUnitParameterID id) noexcept {
  notify(au, id, kAudioUnitEvent_EndParameterChangeGesture);
}

bool OpenGesture::begin(AudioUnit au, AudioUnitParameterID id) noexcept {
  // A second begin keeps the first handle and id, even if it names another parameter, so end()
  // closes the gesture that was begun.
  if (open_) return true;
  open_ = sendGestureBegin(au, id);
  au_ = au;
  id_ = id;
  return open_;
}

void OpenGesture::end() noexcept {
  if (!open_) return;
  // Cleared before sending, so a nested call to end() cannot send a second notification.
  open_ = false;
  sendGestureEnd(au_, id_);
}

void editParameter(AudioUnit au, AudioUnitParameterID id, double value) noexcept {
  withGesture(au, id, [&] { setParameter(au, id, value); });
}

}  // namespace vorlano::editor
