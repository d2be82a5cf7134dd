// Lifecycle entry points shared by both modes, and the host-tempo query of a render.
#pragma once

#include <cmath>

#include "framework/component/HostBeat.h"
#include "framework/component/Listeners.h"

namespace vorlano {

template <class T>
OSStatus Uninitialize(void* self) noexcept {
  Plugin<T>::from(self)->initialized.store(false);
  return noErr;
}

// Only raises a flag: the engine is cleared by the next render, on the render thread.
template <class T>
OSStatus Reset(void* self, AudioUnitScope, AudioUnitElement) noexcept {
  Plugin<T>::from(self)->resetPending.exchange(true);
  return noErr;
}

// A tempo the engines can use: finite and in (1, 10000] beats per minute.
inline bool usableTempo(double bpm) noexcept { return std::isfinite(bpm) && bpm > 1.0 && bpm <= 10000.0; }

// Asks the host's beat-and-tempo callback: true, with both written, only when the host answers
// with a usable tempo; otherwise both keep their values. The beat is as the host gave it (see
// usableBeat).
inline bool askHostBeatAndTempo(const HostCallbackInfo& host, double& beat, double& tempo) noexcept {
  if (host.beatAndTempoProc == nullptr) return false;
  Float64 b = 0, bpm = 0;
  if (host.beatAndTempoProc(host.hostUserData, &b, &bpm) != noErr || !usableTempo(bpm)) return false;
  beat = b;
  tempo = bpm;
  return true;
}

// `tempo` keeps its value unless the host answers with a usable tempo.
inline void askHostTempo(const HostCallbackInfo& host, double& tempo) noexcept {
  double beat = 0;
  askHostBeatAndTempo(host, beat, tempo);
}

// Asks the host's transport callback whether it is playing; false when it cannot say.
inline bool askHostPlaying(const HostCallbackInfo& host) noexcept {
  if (host.transportStateProc == nullptr) return false;
  Boolean playing = 0, changed = 0, cycling = 0;
  Float64 sample = 0, cycleStart = 0, cycleEnd = 0;
  if (host.transportStateProc(host.hostUserData, &playing, &changed, &sample, &cycling, &cycleStart,
                              &cycleEnd) != noErr) {
    return false;
  }
  return playing != 0;
}

// Where the host is at the start of a render, for instruments that follow its position: the tempo
// (120 unless the host gives a usable one), the beat the same callback gave (0 when it gave no
// usable tempo) and whether it plays. The transport is asked only after a usable tempo; a host
// that cannot say counts as stopped, and so does one whose beat is not usable: without a position
// there is nothing to follow.
struct HostPosition {
  double tempo = 120.0;
  double beat = 0.0;
  bool playing = false;
};

inline HostPosition askHostPosition(const HostCallbackInfo& host, bool asksTransport) noexcept {
  HostPosition at;
  double beat = 0;
  if (!askHostBeatAndTempo(host, beat, at.tempo) || !usableBeat(beat)) return at;
  at.beat = beat;
  if (asksTransport) at.playing = askHostPlaying(host);
  return at;
}

// Points each host buffer at memory: a null data pointer is replaced by the component's scratch.
inline void bindOutputs(AudioBufferList* io, std::vector<float>* scratch, UInt32 frames,
                        float** outs) noexcept {
  for (UInt32 c = 0; c < io->mNumberBuffers; ++c) {
    AudioBuffer& b = io->mBuffers[c];
    if (b.mData == nullptr) b.mData = scratch[c].data();
    b.mNumberChannels = 1;
    b.mDataByteSize = frames * 4;
    outs[c] = static_cast<float*>(b.mData);
  }
}

// One render call as both modes frame it: the argument and state checks (a failure past the
// argument check is recorded, nobody is notified), one render-notify snapshot for the pre- and
// post-render calls, the silence flag and the recorded status at the end.
template <class T>
struct RenderCall {
  Plugin<T>& p;
  AudioUnitRenderActionFlags* ioActionFlags;
  const AudioTimeStamp* timeStamp;
  UInt32 frames;
  AudioBufferList* io;
  AudioUnitRenderActionFlags callerFlags = 0;
  const NotifyList* notifies = nullptr;

  OSStatus begin(UInt32 bus) noexcept {
    if (timeStamp == nullptr || io == nullptr) return kAudio_ParamError;
    OSStatus status = noErr;
    if (!p.initialized.load()) {
      status = kAudioUnitErr_Uninitialized;
    } else if (bus != 0) {
      status = kAudioUnitErr_InvalidElement;
    } else if (frames > p.maxFrames) {
      status = kAudioUnitErr_TooManyFramesToProcess;
    }
    if (status != noErr) {
      p.lastError.store(status);
      return status;
    }
    callerFlags = ioActionFlags != nullptr ? *ioActionFlags : 0;
    notifies = p.notifies.load(std::memory_order_acquire);
    callNotifies(notifies, callerFlags | kAudioUnitRenderAction_PreRender, timeStamp, frames, io);
    return noErr;
  }

  OSStatus finish(OSStatus status) noexcept {
    if (ioActionFlags != nullptr) {
      *ioActionFlags &= ~AudioUnitRenderActionFlags(kAudioUnitRenderAction_OutputIsSilence);
    }
    AudioUnitRenderActionFlags post = callerFlags | kAudioUnitRenderAction_PostRender;
    if (status != noErr) post |= kAudioUnitRenderAction_PostRenderError;
    callNotifies(notifies, post, timeStamp, frames, io);
    if (status != noErr) p.lastError.store(status);
    return status;
  }
};

}  // namespace vorlano
