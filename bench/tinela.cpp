// bench-libs: tinela_engine tinela_amostras vorlano_platform
// Cost of the kalimba's engine as a real-time factor ("rtf": seconds of CPU per second of audio;
// 0.01 means one percent of one core) with all 32 voices sounding on the embedded recordings, at
// 48 and 192 kHz, without and with the rattle (whose noise is drawn per voice and sample).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "platform/image_section.h"
#include "plugins/tinela/Kalimba.h"

namespace {

constexpr int kBlock = 512;

// The recordings linked into this program, found the way the component finds them.
const int16_t* recordings() {
  unsigned long size = 0;
  const UInt8* data =
      platformSectionData(reinterpret_cast<const void*>(&recordings), "__DATA", "__amostras", &size);
  return size >= tinela::kSectionBytes ? reinterpret_cast<const int16_t*>(data) : nullptr;
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Strikes notes on free voices until all 32 sound.
void fill(tinela::Kalimba& k, int& next) {
  for (const tinela::Kalimba::Voice& v : k.voices) {
    if (v.active) continue;
    k.noteOn(48 + next % 40, 90 + next % 37);
    ++next;
  }
}

// Args: sample rate, rattle (0 off, 1 at 60 %).
void BM_Kalimba32Voices(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int16_t* pcm = recordings();
  if (pcm == nullptr) {
    state.SkipWithError("no recordings in this program");
    return;
  }
  auto k = std::make_unique<tinela::Kalimba>();
  k->prepare(rate, pcm);
  tinela::KalimbaSettings s;
  s.duration = 0.97;
  s.buzz = state.range(1) != 0 ? 0.6 : 0.0;
  std::vector<float> left(kBlock), right(kBlock);
  float* outs[2] = {left.data(), right.data()};
  int next = 0;
  fill(*k, next);
  const double start = threadCpuSeconds();
  for (auto _ : state) {
    fill(*k, next);
    k->process(outs, kBlock, s);
    benchmark::DoNotOptimize(left[0]);
  }
  const double cpuSeconds = threadCpuSeconds() - start;
  state.counters["rtf"] = cpuSeconds / (static_cast<double>(state.iterations()) * kBlock / rate);
}
BENCHMARK(BM_Kalimba32Voices)->ArgNames({"rate", "rattle"})->ArgsProduct({{48000, 192000}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
