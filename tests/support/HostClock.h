// The host's side of a component's beat-and-tempo and transport callbacks, for tests that drive a
// component through the AudioUnit calls: what the callbacks answer, how often the component
// asked, and a beat the test moves on with what it rendered. Install it with
// `unit.set(kAudioUnitProperty_HostCallbacks, clock.callbacks())`; it must outlive the unit's
// renders. The render thread reads it, so change it only between renders.
#pragma once

#include "platform/audio_toolbox.h"

namespace vorlano::test {

struct HostClock {
  double beat = 0, tempo = 120;
  OSStatus tempoStatus = noErr;
  bool playing = false;
  OSStatus transportStatus = noErr;
  int tempoAsks = 0, transportAsks = 0;

  static OSStatus beatAndTempo(void* ref, Float64* beat, Float64* tempo) {
    auto* h = static_cast<HostClock*>(ref);
    ++h->tempoAsks;
    if (beat != nullptr) *beat = h->beat;
    if (tempo != nullptr) *tempo = h->tempo;
    return h->tempoStatus;
  }
  static OSStatus transport(void* ref, Boolean* playing, Boolean* changed, Float64* sample, Boolean* cycling,
                            Float64* cycleStart, Float64* cycleEnd) {
    auto* h = static_cast<HostClock*>(ref);
    ++h->transportAsks;
    if (playing != nullptr) *playing = h->playing;
    if (changed != nullptr) *changed = false;
    if (sample != nullptr) *sample = 0;
    if (cycling != nullptr) *cycling = false;
    if (cycleStart != nullptr) *cycleStart = 0;
    if (cycleEnd != nullptr) *cycleEnd = 0;
    return h->transportStatus;
  }

  // The callbacks a host offers: beat and tempo, and the transport unless `withTransport` is false
  // (a host that reports no transport state).
  HostCallbackInfo callbacks(bool withTransport = true) {
    return {this, &beatAndTempo, nullptr, withTransport ? &transport : nullptr, nullptr};
  }

  // The beat after `frames` more frames at `rate` and the present tempo.
  void advance(double frames, double rate) { beat += frames * tempo / 60.0 / rate; }
};

}  // namespace vorlano::test
