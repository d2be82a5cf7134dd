// LugarEngine: the room reverb's signal engine, a stereo convolution with no latency.
//
// Each output sample is a 512-tap direct convolution with the response's head plus a uniformly
// partitioned overlap-save convolution of the rest (512-sample partitions, 1024-point
// transforms), whose spectral work is spread over the samples of each partition. Around it: a
// smoothed pre-delay, a wobbling modulated delay, a high-pass and a low-pass state-variable
// filter, a mid/side width, a dry/wet mix with bypass and a peak meter.
//
// Owned by value by the component record. Threads:
// - `prepare` and `solta`: Initialize (never while `process` may run); they allocate and free.
//   `prepare` also builds the process-wide transform tables and picks the CPU's kernels, so
//   that no one-time initialisation is left for the audio thread.
// - `process` and `reset`: the audio thread. No allocation, lock or system call.
// - `pending` and `retired` are the only fields shared with the impulse worker: it publishes a
//   new response with `pending.exchange` (freeing what it displaced) and frees what it gets
//   from `retired.exchange(nullptr)`. The engine only takes `pending` by exchange with null and
//   gives a response up only by compare-and-swap of `retired` from null; so the audio thread
//   never frees, and a response in a slot is never touched by the worker.
// - `meter` may be read from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugins/umbravel/LugarSettings.h"
#include "plugins/umbravel/Resposta.h"

namespace umbravel {

class LugarEngine {
 public:
  static constexpr int kPartition = 512;
  static constexpr int kBins = Resposta::kBins;
  static constexpr int kFadePartitions = 5;

  LugarEngine() = default;
  ~LugarEngine();
  LugarEngine(const LugarEngine&) = delete;
  LugarEngine& operator=(const LugarEngine&) = delete;

  void prepare(double sampleRate);
  void reset() noexcept;
  // One or two channels; with one, the second convolution channel is fed from input 0 and only
  // out[0] is written. In-place buffers are allowed.
  void process(const float* const* in, float* const* out, int frames, int channels,
               const LugarSettings& settings) noexcept;
  // Frees every response the engine holds or has been handed.
  void solta() noexcept;

  static_assert(std::atomic<Resposta*>::is_always_lock_free);
  static_assert(std::atomic<float>::is_always_lock_free);

  std::atomic<Resposta*> pending{nullptr};
  std::atomic<Resposta*> retired{nullptr};
  std::atomic<float> meter{0.0f};

 private:
  struct Vaga {
    Resposta* response = nullptr;
    float acc[4][kBins] = {};  // channel 0 re, channel 1 re, channel 0 im, channel 1 im
    float tail[2][kPartition] = {};
    int32_t done = 0;
  };

  void pedaco(const LugarSettings& s, const float* const* in, float* const* out, int n,
              int channels) noexcept;
  void vira() noexcept;
  void soma(Vaga& slot, int k, int count) noexcept;
  void fecha(Vaga& slot) noexcept;
  void spread(Vaga& slot) noexcept;
  void convolve(const Vaga& slot, int c, int q, int n, float* y) const noexcept;
  void clearSlot(Vaga& slot) noexcept;
  void stateMachine() noexcept;
  int spectraOf(const Vaga& slot) const noexcept;

  double sampleRate = 48000.0;
  double preDelay = 0.0;
  double lowCut = 60.0;
  double tone = 12000.0;
  double wobble = 0.0;
  double width = 1.0;
  double dryGain = 1.0;
  double wetGain = 0.0;
  double phase = 0.0;
  int32_t partitions = 2;
  int32_t pos = 0;
  int32_t fdlWrite = 0;
  int32_t current = 0;
  int32_t fade = -1;
  int32_t preWrite = 0;
  int32_t wobbleWrite = 0;
  int64_t inOffset[2] = {0, 0};
  int64_t outOffset[2] = {0, 0};
  bool first = true;
  alignas(32) float frame[2][2 * kPartition] = {};
  std::vector<float> fdlRe[2];
  std::vector<float> fdlIm[2];
  std::vector<float> preLine[2];
  std::vector<float> wobbleLine[2];
  double filterState[2][4] = {};
  Vaga slots[2];
};

}  // namespace umbravel
