// HotEngine: the signal engine of the amplifier. Per channel: a noise gate, a 4× oversampled
// distortion, a flanger, a 4× oversampled amplifier (tight high-pass, amplifier curve, three-band
// tone stack), a six-biquad cabinet, a soft limiter, a tempo-synchronised chopper and a fade that
// hides model switches; then a dry/wet mix against the dry input delayed by the chain's own
// latency of 64 samples, which bypass outputs alone.
//
// Owned by value by the component instance record. Threads: prepare() runs in the component's
// Initialize, under its mutex, while no render runs; clear(), render() and chunk() run on the
// render thread and allocate nothing, lock nothing and make no system call. The only state
// shared with other threads is `meters` (see HotMeters.h). The fields are public, in the order
// the design lists them, so that tests can hold the state against its rules.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/hotvorlano/Biquad.h"
#include "plugins/hotvorlano/HotMeters.h"
#include "plugins/hotvorlano/HotSettings.h"
#include "plugins/hotvorlano/Oversampler.h"

namespace hotvorlano {

class HotEngine {
 public:
  using Over = hotvorlano::Over;

  static constexpr int kLatency = 64;     // samples, at every rate
  static constexpr int kMaxChunk = 32;    // frames per chunk()

  struct Channel {
    Over distOver;
    Over ampOver;
    double tight[2] = {};
    double tone[3][2] = {};
    double cabState[6][2] = {};
    double distDc[2] = {};   // previous input, previous output
    double ampDc[2] = {};
    double held = 0;         // "Robô" sample and hold
    double holdPhase = 0;
    std::vector<double> flangerLine;
    double dry[kLatency + 1] = {};
  };

  // A per-sample linear ramp towards a per-chunk target.
  struct Ramp {
    double value = 0;
    double step = 0;
  };
  enum RampId { kDriveGain, kDistMakeup, kDistWet, kFlangerAmt, kFbAmt, kAmpGain, kAmpMakeup, kMixAmt,
                kVolumeAmt, kHeat, kRampCount };

  // Designs the oversampling filter, allocates one channel record (1 or 2) with its flanger line
  // and resets. A rate outside what the component accepts is brought into range.
  void prepare(double sampleRate, int channels);

  // The reset state: every channel's filters, rings and lines zeroed, the gate open, the chopper
  // and fade at 1, the sweep at its start; the next chunk snaps all smoothing and redesigns the
  // cabinet. The chopper's beat, the jitter sequence and the models in use carry on.
  void clear() noexcept;

  // One render call: the models taken at once after prepare or a reset, the chopper anchored to
  // the host's beat, chunks of at most 32 frames, then the meters published (also for 0 frames).
  // in and out hold one pointer per prepared channel; out may alias in.
  void render(const float* const* in, float* const* out, int frames, const HotSettings& s) noexcept;

  // Frames offset to offset + frames - 1 (1 to 32 frames) of every channel.
  void chunk(const float* const* in, float* const* out, int offset, int frames, const HotSettings& s) noexcept;

  // The cabinet filters and gain of an amplifier model at the base rate.
  void cabinet(int model) noexcept;

  // The amplifier gain of a model with HOT (1 for "Desligado").
  static double ampGain(int model, double hot) noexcept;

  HotMeterWords meters;
  double sampleRate = 44100;
  hotvorlano::OverTaps taps;  // fir and poly
  double env = 0;
  double gateGain = 1;
  double chopGain = 1;
  double fade = 1;
  double lfoPhase = 0;
  double jitter = 0;
  double jitterTarget = 0;
  double outPeak = 0;
  double beatPos = 0;
  double lastHostBeat = -1e18;
  double driveSmooth = 0, bassSmooth = 0, midSmooth = 0, trebleSmooth = 0;
  double cabGain = 1;
  int32_t hold = 0;
  int32_t jitterCount = 0;
  int32_t flangerLen = 0;
  int32_t flangerPos = 0;
  int32_t dryPos = 0;
  int32_t curDist = 0;
  int32_t curAmp = 0;
  int32_t cabModel = -1;
  uint32_t seed = 1;
  bool first = true;
  Ramp ramps[kRampCount];
  hotvorlano::Biquad cab[6];
  std::vector<Channel> channels;
};

}  // namespace hotvorlano
