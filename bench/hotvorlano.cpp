// bench-libs: hotvorlano_engine
// Cost of the amplifier's engine as a real-time factor ("rtf": seconds of CPU per second of audio;
// 0.01 means one percent of one core) for the rates and block sizes a host may use, stereo, on
// noise through the heaviest settings ("Vulcão": HOT 100 %, "Fuzz" into "Pesado", flanger 80 %);
// and over a long silence after signal, where state left to decay would turn subnormal.
#include "plugins/hotvorlano/HotEngine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <vector>

namespace {

constexpr int kNoiseFrames = 1 << 16;

std::vector<float> noise(int frames, uint32_t seed) {
  std::vector<float> sig(static_cast<size_t>(frames));
  for (float& x : sig) {
    seed = seed * 1664525u + 1013904223u;
    x = 0.5f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
  }
  return sig;
}

// "Vulcão".
hotvorlano::HotSettings heavy() {
  hotvorlano::HotSettings s;
  s.hot = 1;
  s.gateDb = -45;
  s.releaseMs = 300;
  s.drive = 0.85;
  s.dist = 1;
  s.flanger = 0.8;
  s.rateHz = 0.25;
  s.feedback = 0.8;
  s.amp = 3;
  s.bassDb = 4;
  s.volume = 0.7943;
  return s;
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Args: block size, sample rate.
void BM_Render(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const double rate = static_cast<double>(state.range(1));
  hotvorlano::HotEngine engine;
  engine.prepare(rate, 2);
  const std::vector<float> in[2] = {noise(kNoiseFrames + block, 1), noise(kNoiseFrames + block, 2)};
  std::vector<float> out[2] = {std::vector<float>(size_t(block)), std::vector<float>(size_t(block))};
  float* op[2] = {out[0].data(), out[1].data()};
  const hotvorlano::HotSettings s = heavy();
  int offset = 0;
  const double start = threadCpuSeconds();
  for (auto _ : state) {
    const float* ip[2] = {in[0].data() + offset, in[1].data() + offset};
    engine.render(ip, op, block, s);
    benchmark::DoNotOptimize(out[0][0]);
    offset = (offset + block) % kNoiseFrames;
  }
  state.counters["rtf"] = (threadCpuSeconds() - start) / (static_cast<double>(state.iterations()) * block / rate);
}
BENCHMARK(BM_Render)
    ->ArgNames({"block", "rate"})
    ->ArgsProduct({{32, 64, 128, 256, 512, 1024}, {44100, 48000, 96000, 192000}});

// One second of noise, then 120 s of silence at 48 kHz in blocks of 256, for each amplifier model
// (arg). "rtf_first5s" is the cost of the first five seconds of silence, "rtf_last5s" that of the
// last five: the two differ when decaying state turned subnormal on the way.
void BM_SilenceAfterSignal(benchmark::State& state) {
  const double rate = 48000;
  const int block = 256;
  const int signalBlocks = static_cast<int>(rate) / block;
  const int silentBlocks = 120 * static_cast<int>(rate) / block;
  const int fiveSeconds = 5 * static_cast<int>(rate) / block;
  hotvorlano::HotSettings s = heavy();
  s.amp = static_cast<int32_t>(state.range(0));
  s.gateDb = -80;  // the gate stays open: the chain itself must settle
  const std::vector<float> loud[2] = {noise(signalBlocks * block, 3), noise(signalBlocks * block, 4)};
  const std::vector<float> zeros(static_cast<size_t>(block));
  std::vector<float> out[2] = {std::vector<float>(size_t(block)), std::vector<float>(size_t(block))};
  float* op[2] = {out[0].data(), out[1].data()};
  hotvorlano::HotEngine engine;
  engine.prepare(rate, 2);
  double firstSeconds = 0, lastSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.clear();
    for (int b = 0; b < signalBlocks; ++b) {
      const float* ip[2] = {loud[0].data() + b * block, loud[1].data() + b * block};
      engine.render(ip, op, block, s);
    }
    state.ResumeTiming();
    const float* ip[2] = {zeros.data(), zeros.data()};
    double mark = threadCpuSeconds();
    for (int b = 0; b < silentBlocks; ++b) {
      if (b == fiveSeconds) {
        firstSeconds += threadCpuSeconds() - mark;
      } else if (b == silentBlocks - fiveSeconds) {
        mark = threadCpuSeconds();
      }
      engine.render(ip, op, block, s);
      benchmark::DoNotOptimize(out[0][0]);
    }
    lastSeconds += threadCpuSeconds() - mark;
  }
  const double seconds5 = static_cast<double>(state.iterations()) * fiveSeconds * block / rate;
  state.counters["rtf_first5s"] = firstSeconds / seconds5;
  state.counters["rtf_last5s"] = lastSeconds / seconds5;
}
BENCHMARK(BM_SilenceAfterSignal)->ArgName("amp")->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
