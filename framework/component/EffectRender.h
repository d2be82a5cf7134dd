// Effect mode: Initialize and the render framing around the engine.
//
// Render runs on the host's render thread: it takes no lock and never waits. It reads parameters,
// flags and the tempo atomically, uses one render-notify snapshot per call, pulls its input
// through the host's render callback or connection, and runs the engine once.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "framework/component/Lifecycle.h"
#include "framework/component/Listeners.h"

namespace vorlano {

// Optional switches of an effect's description (all false unless it says otherwise):
//   kAcceptsFewerInputChannels  Initialize accepts fewer input than output channels; output channel
//                               i is fed from input channel min(i, inputs - 1) (mono feeds both)
//   kBypassInEngine             the framing does not copy input to output under bypass: the engine
//                               runs and reads the bypass switch itself
//   kSkipsHostTempo             the framing does not ask the host for the tempo
// and hook: afterInitialize(p), called once Initialize has succeeded (under the mutex, flag set).
template <class T>
constexpr bool acceptsFewerInputChannels() {
  if constexpr (requires { T::kAcceptsFewerInputChannels; }) return T::kAcceptsFewerInputChannels;
  return false;
}
template <class T>
constexpr bool bypassInEngine() {
  if constexpr (requires { T::kBypassInEngine; }) return T::kBypassInEngine;
  return false;
}
template <class T>
constexpr bool skipsHostTempo() {
  if constexpr (requires { T::kSkipsHostTempo; }) return T::kSkipsHostTempo;
  return false;
}

template <class T>
OSStatus EffectInitialize(void* self) noexcept {
  auto& p = *Plugin<T>::from(self);
  std::lock_guard lock(p.mutex);
  if (p.initialized.load()) return noErr;
  const auto& in = p.fx.inFormat;
  const auto& out = p.outFormat;
  const bool channelsOk = acceptsFewerInputChannels<T>()
                              ? in.mChannelsPerFrame <= out.mChannelsPerFrame
                              : in.mChannelsPerFrame == out.mChannelsPerFrame;
  if (!channelsOk || !(in.mSampleRate == out.mSampleRate)) {
    return kAudioUnitErr_FormatNotSupported;
  }
  try {
    // An engine may also refuse a format by returning false from its prepare.
    bool prepared = true;
    if constexpr (requires { T::prepare(p); }) {
      if constexpr (std::is_same_v<decltype(T::prepare(p)), bool>) {
        prepared = T::prepare(p);
      } else {
        T::prepare(p);
      }
    } else {
      using Result = decltype(p.dsp.prepare(out.mSampleRate, int(out.mChannelsPerFrame)));
      if constexpr (std::is_same_v<Result, bool>) {
        prepared = p.dsp.prepare(out.mSampleRate, int(out.mChannelsPerFrame));
      } else {
        p.dsp.prepare(out.mSampleRate, int(out.mChannelsPerFrame));
      }
    }
    if (!prepared) return kAudioUnitErr_FailedInitialization;
    for (auto* bufs : {p.fx.inBuf, p.outBuf}) {
      for (int c = 0; c < 2; ++c) bufs[c].assign(p.maxFrames, 0.0f);
    }
  } catch (...) {
    return kAudioUnitErr_FailedInitialization;
  }
  p.initialized.store(true);
  if constexpr (requires { T::afterInitialize(p); }) T::afterInitialize(p);
  return noErr;
}

template <class T>
void clearEngine(Plugin<T>& p) noexcept {
  if constexpr (requires { T::clear(p); }) {
    T::clear(p);
  } else {
    p.dsp.clear();
  }
}

template <class T>
OSStatus pullInput(Plugin<T>& p, const AudioTimeStamp* ts, UInt32 frames, AudioBufferList* input) {
  AudioUnitRenderActionFlags flags = 0;
  if (p.fx.inputCallback.inputProc != nullptr) {
    return p.fx.inputCallback.inputProc(p.fx.inputCallback.inputProcRefCon, &flags, ts, 0, frames,
                                        input);
  }
  if (p.fx.connection.sourceAudioUnit != nullptr) {
    return AudioUnitRender(p.fx.connection.sourceAudioUnit, &flags, ts,
                           p.fx.connection.sourceOutputNumber, frames, input);
  }
  return kAudioUnitErr_NoConnection;
}

template <class T>
OSStatus EffectRender(void* self, AudioUnitRenderActionFlags* ioActionFlags,
                      const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                      UInt32 inNumberFrames, AudioBufferList* ioData) noexcept {
  auto& p = *Plugin<T>::from(self);
  RenderCall<T> call{p, ioActionFlags, inTimeStamp, inNumberFrames, ioData};
  if (OSStatus s = call.begin(inOutputBusNumber); s != noErr) return s;
  OSStatus status = noErr;

  const UInt32 channels = p.outFormat.mChannelsPerFrame;
  if (ioData->mNumberBuffers != channels) {
    status = kAudio_ParamError;
  } else {
    // Initialize made the input count equal to the output count unless the plug-in accepts fewer.
    const UInt32 inChannels = p.fx.inFormat.mChannelsPerFrame;
    AudioBufferListN<2> input{};
    input.mNumberBuffers = inChannels;
    for (UInt32 c = 0; c < inChannels; ++c) {
      input.mBuffers[c] = {1, inNumberFrames * 4, p.fx.inBuf[c].data()};
    }
    status = pullInput(p, inTimeStamp, inNumberFrames, input.list());
    if (status == noErr) {
      const float* ins[2] = {};
      float* outs[2] = {};
      for (UInt32 c = 0; c < channels; ++c) {
        ins[c] = static_cast<const float*>(input.mBuffers[c < inChannels ? c : inChannels - 1].mData);
      }
      bindOutputs(ioData, p.outBuf, inNumberFrames, outs);
      if (p.resetPending.exchange(false)) clearEngine(p);
      if (!bypassInEngine<T>() && p.fx.bypass.load()) {
        for (UInt32 c = 0; c < channels; ++c) {
          if (outs[c] != ins[c]) std::memmove(outs[c], ins[c], inNumberFrames * sizeof(float));
        }
      } else {
        if constexpr (!skipsHostTempo<T>()) {
          double tempo = p.fx.tempo.load();
          askHostTempo(p.hostCallbacks, tempo);
          p.fx.tempo.store(tempo);
        }
        T::process(p, ins, outs, int(inNumberFrames));
      }
    }
  }
  return call.finish(status);
}

}  // namespace vorlano
