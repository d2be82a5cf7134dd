// bench-libs: murkett_engine
// Cost of the dirty delay's engine as a real-time factor ("rtf": seconds of CPU per second of
// audio; 0.01 means one percent of one core), for the block sizes, rates and channel counts a
// host may use, on full-scale noise at full drive (the costly saturation path) and on silence;
// and over a long silence after signal, where state left to decay would turn subnormal.
#include "plugins/murkett/DirtyDelay.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <vector>

namespace {

constexpr int kNoiseFrames = 1 << 16;

std::vector<std::vector<float>> noise(int channels, int frames) {
  std::vector<std::vector<float>> sig(static_cast<size_t>(channels),
                                      std::vector<float>(static_cast<size_t>(frames)));
  uint32_t seed = 12345;
  for (auto& ch : sig)
    for (float& x : ch) {
      seed = seed * 1664525u + 1013904223u;
      x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
  return sig;
}

murkett::DelaySettings fullDrive() {
  murkett::DelaySettings s;
  s.drive = 100; // 40 dB
  return s;
}

// Measured by the thread's own CPU clock, so the counter prints as the plain ratio it is.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Args: block size, sample rate, channels, silent (0: noise at full drive, 1: silence).
void BM_Process(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const double rate = static_cast<double>(state.range(1));
  const int channels = static_cast<int>(state.range(2));
  const bool silent = state.range(3) != 0;

  murkett::DirtyDelay dd;
  if (!dd.prepare(rate, channels)) {
    state.SkipWithError("prepare refused");
    return;
  }
  auto in = noise(channels, kNoiseFrames + block);
  if (silent)
    for (auto& ch : in) std::fill(ch.begin(), ch.end(), 0.0f);
  std::vector<std::vector<float>> out(static_cast<size_t>(channels),
                                      std::vector<float>(static_cast<size_t>(block)));
  std::vector<const float*> ip(static_cast<size_t>(channels));
  std::vector<float*> op(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) op[static_cast<size_t>(c)] = out[static_cast<size_t>(c)].data();
  const murkett::DelaySettings settings = fullDrive();

  int offset = 0;
  const double start = threadCpuSeconds();
  for (auto _ : state) {
    for (int c = 0; c < channels; ++c) ip[static_cast<size_t>(c)] = in[static_cast<size_t>(c)].data() + offset;
    dd.process(ip.data(), op.data(), block, settings);
    benchmark::DoNotOptimize(out[0][0]);
    offset = (offset + block) % kNoiseFrames;
  }
  const double cpuSeconds = threadCpuSeconds() - start;
  state.counters["rtf"] = cpuSeconds / (static_cast<double>(state.iterations()) * block / rate);
}
BENCHMARK(BM_Process)
    ->ArgNames({"block", "rate", "ch", "silent"})
    ->ArgsProduct({{32, 64, 256, 1024, 1156}, {44100, 48000, 96000, 192000}, {1, 2}, {0, 1}});

// One second of noise at full drive, then 30 s of silence with the feedback turned to 0: the
// followers and the feedback value decay toward 0 for the whole run. "rtf_last5s" is the cost
// of the last five seconds alone, which equals the rest only when nothing turned subnormal.
void BM_SilenceAfterSignal(benchmark::State& state) {
  const double rate = 48000;
  const int channels = 2, block = 256;
  const int signalBlocks = static_cast<int>(rate) / block;
  const int silentBlocks = 30 * static_cast<int>(rate) / block;
  const int lastBlocks = 5 * static_cast<int>(rate) / block;

  murkett::DirtyDelay dd;
  if (!dd.prepare(rate, channels)) {
    state.SkipWithError("prepare refused");
    return;
  }
  const auto loud = noise(channels, signalBlocks * block);
  const std::vector<float> zeros(static_cast<size_t>(block));
  std::vector<std::vector<float>> out(static_cast<size_t>(channels),
                                      std::vector<float>(static_cast<size_t>(block)));
  std::vector<const float*> ip(static_cast<size_t>(channels));
  std::vector<float*> op(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) op[static_cast<size_t>(c)] = out[static_cast<size_t>(c)].data();
  murkett::DelaySettings playing = fullDrive();
  murkett::DelaySettings quiet = playing;
  quiet.feedback = 0;

  double allSeconds = 0, lastSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dd.clear();
    for (int b = 0; b < signalBlocks; ++b) {
      for (int c = 0; c < channels; ++c)
        ip[static_cast<size_t>(c)] = loud[static_cast<size_t>(c)].data() + b * block;
      dd.process(ip.data(), op.data(), block, playing);
    }
    for (int c = 0; c < channels; ++c) ip[static_cast<size_t>(c)] = zeros.data();
    state.ResumeTiming();
    const double start = threadCpuSeconds();
    double lastStart = start;
    for (int b = 0; b < silentBlocks; ++b) {
      if (b == silentBlocks - lastBlocks) lastStart = threadCpuSeconds();
      dd.process(ip.data(), op.data(), block, quiet);
      benchmark::DoNotOptimize(out[0][0]);
    }
    const double end = threadCpuSeconds();
    allSeconds += end - start;
    lastSeconds += end - lastStart;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["rtf"] = allSeconds / (iterations * silentBlocks * block / rate);
  state.counters["rtf_last5s"] = lastSeconds / (iterations * lastBlocks * block / rate);
}
BENCHMARK(BM_SilenceAfterSignal)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
