// Instrument mode: finding the embedded recordings, Initialize, and the render framing that applies
// each queued MIDI event exactly at its sample offset.
//
// Render runs on the host's render thread. It holds `queueLock` only to split the queue, then
// renders up to each event's offset, applies the event and goes on.
#pragma once

#include "framework/component/Lifecycle.h"
#include "framework/component/Listeners.h"
#include "framework/component/MidiQueue.h"
#include "platform/image_section.h"

namespace vorlano {

// The embedded recordings of this module: 16-bit mono at 48 kHz in its "__amostras" section; null
// when the section is missing or shorter than the instrument needs.
template <class T>
const int16_t* samples() noexcept {
  unsigned long size = 0;
  const UInt8* data = platformSectionData(reinterpret_cast<const void*>(&samples<T>), "__DATA",
                                          "__amostras", &size);
  if (data == nullptr || size < T::kMinSampleBytes) return nullptr;
  return reinterpret_cast<const int16_t*>(data);
}

template <class T>
OSStatus InstrumentInitialize(void* self) noexcept {
  auto& p = *Plugin<T>::from(self);
  std::lock_guard lock(p.mutex);
  if (p.initialized.load()) return noErr;
  const int16_t* pcm = samples<T>();
  if (pcm == nullptr) return kAudioUnitErr_FailedInitialization;
  try {
    T::prepare(p, pcm);
    for (int c = 0; c < 2; ++c) p.outBuf[c].assign(p.maxFrames, 0.0f);
  } catch (...) {
    return kAudioUnitErr_FailedInitialization;
  }
  p.initialized.store(true);
  return noErr;
}

// Bend data as the instrument hears it: -1 .. just under +1, times its range in semitones.
inline double bendSemitones(UInt8 lsb, UInt8 msb, double range) noexcept {
  return (double(msb) * 128.0 + double(lsb) - 8192.0) / 8192.0 * range;
}

template <class T>
void applyEvent(Plugin<T>& p, const QueuedEvent& e) {
  switch (e.status & 0xF0) {
    case 0x80: T::noteOff(p, e.data1); return;
    case 0x90:
      if (e.data2 == 0) {
        T::noteOff(p, e.data1);
      } else {
        T::noteOn(p, e.data1, e.data2);
      }
      return;
    case 0xB0: T::controlChange(p, e.data1, e.data2); return;
    case 0xE0: T::pitchBend(p, bendSemitones(e.data1, e.data2, T::kBendRange)); return;
    default: break;
  }
  if constexpr (requires { T::kInternalStatus; }) {
    if (e.status == T::kInternalStatus) T::internalEvent(p, e);
  }
}

template <class T>
OSStatus InstrumentRender(void* self, AudioUnitRenderActionFlags* ioActionFlags,
                          const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                          UInt32 inNumberFrames, AudioBufferList* ioData) noexcept {
  auto& p = *Plugin<T>::from(self);
  RenderCall<T> call{p, ioActionFlags, inTimeStamp, inNumberFrames, ioData};
  if (OSStatus s = call.begin(inOutputBusNumber); s != noErr) return s;
  OSStatus status = noErr;

  if (ioData->mNumberBuffers != p.outFormat.mChannelsPerFrame) {
    status = kAudio_ParamError;
  } else {
    float* outs[2] = {};
    bindOutputs(ioData, p.outBuf, inNumberFrames, outs);
    if (p.resetPending.exchange(false)) T::reset(p);

    QueuedEvent taken[kQueueCapacity];
    int count;
    {
      QueueGuard guard(p.inst.queueLock);
      count = takeDueEvents(p.inst, inNumberFrames, taken);
      if constexpr (requires { T::underQueueLock(p); }) T::underQueueLock(p);
    }
    // An instrument that follows the host's position takes the beat as well (see HostPosition).
    if constexpr (requires { T::beginRenderAtPosition(p, HostPosition{}); }) {
      T::beginRenderAtPosition(p, askHostPosition(p.hostCallbacks, T::kAsksTransport));
    } else {
      double tempo = 120.0;
      askHostTempo(p.hostCallbacks, tempo);
      bool playing = false;
      if constexpr (T::kAsksTransport) playing = askHostPlaying(p.hostCallbacks);
      T::beginRender(p, tempo, playing);
    }

    UInt32 t = 0;
    for (int i = 0; i < count; ++i) {
      if (taken[i].offset > t) {
        T::renderFrames(p, outs[0] + t, outs[1] + t, taken[i].offset - t);
        t = taken[i].offset;
      }
      applyEvent(p, taken[i]);
    }
    if (t < inNumberFrames) T::renderFrames(p, outs[0] + t, outs[1] + t, inNumberFrames - t);
  }
  return call.finish(status);
}

}  // namespace vorlano
