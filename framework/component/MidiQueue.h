// Instrument mode: the MIDI event queue and the MusicDevice entry points that fill it.
//
// MIDI arrives from the VST 3 layer's process (audio thread) and from the editors (main thread).
// The queue is a fixed array inside the record, ordered by sample offset; `queueLock` is held only
// for an insertion or the render's split, never while the engine runs.
#pragma once

#include <cmath>

#include "framework/component/Plugin.h"

namespace vorlano {

struct QueueGuard {
  explicit QueueGuard(os_unfair_lock& l) : lock(l) { os_unfair_lock_lock(&lock); }
  ~QueueGuard() { os_unfair_lock_unlock(&lock); }
  QueueGuard(const QueueGuard&) = delete;
  QueueGuard& operator=(const QueueGuard&) = delete;
  os_unfair_lock& lock;
};

// Inserts after every entry whose offset is less than or equal to the new one, so equal offsets
// keep their arrival order. A full queue drops the event: false. The caller holds `queueLock`.
inline bool enqueueLocked(InstrumentMembers& q, UInt32 status, UInt32 data1, UInt32 data2,
                          UInt32 offset) noexcept {
  if (q.queueCount >= kQueueCapacity) return false;
  int i = q.queueCount;
  while (i > 0 && q.queue[i - 1].offset > offset) {
    q.queue[i] = q.queue[i - 1];
    --i;
  }
  q.queue[i] = {UInt8(status & 0xFF), UInt8(data1 & 0x7F), UInt8(data2 & 0x7F), offset};
  ++q.queueCount;
  return true;
}

inline bool enqueue(InstrumentMembers& q, UInt32 status, UInt32 data1, UInt32 data2,
                    UInt32 offset) noexcept {
  QueueGuard guard(q.queueLock);
  return enqueueLocked(q, status, data1, data2, offset);
}

// The last queued event with this whole status byte, or null; of commands queued at one offset,
// that is the newest. The caller holds `queueLock`.
inline QueuedEvent* newestQueued(InstrumentMembers& q, UInt8 status) noexcept {
  for (int i = q.queueCount - 1; i >= 0; --i) {
    if (q.queue[i].status == status) return &q.queue[i];
  }
  return nullptr;
}

// Moves the events due in this render (offset < frames) into `taken`, keeps the rest with their
// offsets made relative to the next render. Returns the number taken.
inline int takeDueEvents(InstrumentMembers& q, UInt32 frames, QueuedEvent* taken) noexcept {
  int n = 0, kept = 0;
  for (int i = 0; i < q.queueCount; ++i) {
    QueuedEvent e = q.queue[i];
    if (e.offset < frames) {
      taken[n++] = e;
    } else {
      e.offset -= frames;
      q.queue[kept++] = e;
    }
  }
  q.queueCount = kept;
  return n;
}

template <class T>
OSStatus MIDIEvent(void* self, UInt32 status, UInt32 data1, UInt32 data2,
                   UInt32 offsetSampleFrame) noexcept {
  auto& p = *Plugin<T>::from(self);
  if (!p.initialized.load()) return kAudioUnitErr_Uninitialized;
  enqueue(p.inst, status, data1, data2, offsetSampleFrame);
  return noErr;
}

template <class T>
OSStatus SysEx(void*, const UInt8*, UInt32) noexcept {
  return noErr;
}

template <class T>
OSStatus StartNote(void* self, MusicDeviceInstrumentID, MusicDeviceGroupID group,
                   NoteInstanceID* outNoteID, UInt32 offsetSampleFrame,
                   const MusicDeviceNoteParams* params) noexcept {
  auto& p = *Plugin<T>::from(self);
  if (params == nullptr || outNoteID == nullptr) return kAudio_ParamError;
  // Clamped before rounding, so that no value can overflow the rounding (NaN counts as the low end).
  auto clampRound = [](float v, float lo, float hi) {
    if (!(v >= lo)) v = lo;
    if (v > hi) v = hi;
    return UInt32(std::lroundf(v));
  };
  const UInt32 note = clampRound(params->mPitch, 0, 127);
  *outNoteID = note;
  if (!p.initialized.load()) return kAudioUnitErr_Uninitialized;
  enqueue(p.inst, 0x90 | (group & 0x0F), note, clampRound(params->mVelocity, 1, 127),
          offsetSampleFrame);
  return noErr;
}

template <class T>
OSStatus StopNote(void* self, MusicDeviceGroupID group, NoteInstanceID noteID,
                  UInt32 offsetSampleFrame) noexcept {
  auto& p = *Plugin<T>::from(self);
  if (!p.initialized.load()) return kAudioUnitErr_Uninitialized;
  enqueue(p.inst, 0x80 | (group & 0x0F), noteID & 0x7F, 0, offsetSampleFrame);
  return noErr;
}

}  // namespace vorlano
