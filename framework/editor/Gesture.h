// The edit gesture: the one way an editor control changes a component parameter so that the host
// records it. A begin-gesture notification, one or more parameter sets, an end-gesture
// notification; the bridge's parameter-event listener turns them into the host's begin, perform
// and end edits.
//
// Every control of the toolkit (knob, pill, randomiser, button) and every product control goes
// through these functions; none calls AUEventListenerNotify or AUParameterSet itself.
//
// The component instance is a handle that the editor holds without owning it. A handle whose
// instance is gone makes every call here fail quietly: reads give 0, sets return the platform's
// error, and no gesture notification is sent for it, so a host never sees a gesture of a plug-in
// instance that no longer exists.
//
// Main thread only (the notifications reach the bridge's listener on the main queue).
#pragma once

#include "platform/audio_toolbox.h"

namespace vorlano::editor {

// {au, id, global scope, element 0}: every parameter the editors touch lives there.
AudioUnitParameter globalParameter(AudioUnit au, AudioUnitParameterID id) noexcept;

// Whether the handle still names a live component instance.
bool instanceAlive(AudioUnit au) noexcept;

// The parameter's current value; 0 when the read fails.
double readParameter(AudioUnit au, AudioUnitParameterID id) noexcept;

// AUParameterSet of the value as a 32-bit float (no listener, no object, buffer offset 0). The
// component clamps it to its range and refuses non-finite values.
OSStatus setParameter(AudioUnit au, AudioUnitParameterID id, double value) noexcept;

// Gesture notifications. sendBegin returns false, and sends nothing, for a dead handle.
bool sendGestureBegin(AudioUnit au, AudioUnitParameterID id) noexcept;
void sendGestureEnd(AudioUnit au, AudioUnitParameterID id) noexcept;

// A gesture held open across calls (a knob's drag from mouse down to mouse up). At most one begin
// is outstanding: begin while open does nothing, end while closed does nothing, and destroying an
// open gesture ends it, so a begin is never left without its end.
class OpenGesture {
 public:
  OpenGesture() = default;
  ~OpenGesture() { end(); }
  OpenGesture(const OpenGesture&) = delete;
  OpenGesture& operator=(const OpenGesture&) = delete;

  // True when a gesture is open afterwards.
  bool begin(AudioUnit au, AudioUnitParameterID id) noexcept;
  void end() noexcept;
  bool isOpen() const noexcept { return open_; }

 private:
  AudioUnit au_ = nullptr;
  AudioUnitParameterID id_ = 0;
  bool open_ = false;
};

// One complete gesture around `change` (begin, change(), end). `change` runs even when the handle
// is dead (its sets then fail), so a control's own redraw still happens.
template <class Change>
void withGesture(AudioUnit au, AudioUnitParameterID id, Change&& change) {
  OpenGesture gesture;
  gesture.begin(au, id);
  change();
  gesture.end();
}

// One complete gesture that sets one value: what a click on a pill, button or randomiser sends.
void editParameter(AudioUnit au, AudioUnitParameterID id, double value) noexcept;

}  // namespace vorlano::editor
