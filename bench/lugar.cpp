// bench-libs: umbravel_engine
// The room reverb's signal side: real-time factor of LugarEngine over sample rate x response
// length x host block, steady and while crossfading (both slots computed), with the worst
// single call against the block's duration; then impulse building (`monta`) and room synthesis.
//
// Counters: rtf = CPU time per second of audio (1 = one core fully used at real time);
// worst = the slowest single process call divided by the duration of its block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "plugins/umbravel/LugarEngine.h"
#include "plugins/umbravel/Lugares.h"
#include "plugins/umbravel/Monta.h"

namespace {

struct Noise {
  uint32_t x;
  float next() {
    x = 1664525u * x + 1013904223u;
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
  }
};

umbravel::Resposta* decayingResponse(double rate, double seconds, uint32_t seed) {
  Noise noise{seed};
  const auto m = static_cast<size_t>(std::max(1.0, std::floor(rate * seconds)));
  std::vector<float> l(m), r(m);
  for (size_t j = 0; j < m; ++j) {
    const float env = std::exp(-6.9f * static_cast<float>(j) / static_cast<float>(m));
    l[j] = noise.next() * env;
    r[j] = noise.next() * env;
  }
  return umbravel::reparte(l, r, 0.05).release();
}

// args: rate (Hz), response length (ms), host block, crossfading (0 or 1)
void BM_LugarProcess(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const double seconds = static_cast<double>(state.range(1)) / 1000.0;
  const int block = static_cast<int>(state.range(2));
  const bool crossfading = state.range(3) != 0;

  auto engine = std::make_unique<umbravel::LugarEngine>();
  engine->prepare(rate);
  engine->pending.store(decayingResponse(rate, seconds, 1));
  // While crossfading, the two responses take turns: whatever comes back is published again.
  umbravel::Resposta* spare = crossfading ? decayingResponse(rate, seconds, 2) : nullptr;

  Noise noise{7};
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(block);
    out[c].resize(block);
    for (float& v : in[c]) v = 0.25f * noise.next();
  }
  const float* src[2] = {in[0].data(), in[1].data()};
  float* dst[2] = {out[0].data(), out[1].data()};
  umbravel::LugarSettings settings;
  settings.wobble = 0.2;
  settings.preDelay = 0.02;

  double worst = 0.0;
  for (auto _ : state) {
    if (crossfading) {
      if (umbravel::Resposta* back = engine->retired.exchange(nullptr)) spare = back;
      if (spare != nullptr && engine->pending.load() == nullptr) {
        engine->pending.store(spare);
        spare = nullptr;
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    engine->process(src, dst, block, 2, settings);
    const auto t1 = std::chrono::steady_clock::now();
    worst = std::max(worst, std::chrono::duration<double>(t1 - t0).count());
    benchmark::DoNotOptimize(out[0].data());
  }
  delete spare;
  const double blockSeconds = block / rate;
  state.counters["rtf"] = benchmark::Counter(
      blockSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["worst"] = worst / blockSeconds;
}

void lugarGrid(benchmark::internal::Benchmark* b) {
  for (const int rate : {44100, 48000, 96000, 192000})
    for (const int ms : {420, 2600, 5500, 10000})
      for (const int block : {32, 64, 256, 1024})
        for (const int fading : {0, 1}) b->Args({rate, ms, block, fading});
  b->ArgNames({"rate", "ms", "block", "fading"});
}
BENCHMARK(BM_LugarProcess)->Apply(lugarGrid)->MinTime(0.2)->Unit(benchmark::kMicrosecond);

// args: room, size (%), output rate
void BM_Monta(benchmark::State& state) {
  const auto source = umbravel::de(static_cast<int>(state.range(0)));
  umbravel::Pedido p;
  p.lugar = static_cast<int32_t>(state.range(0));
  p.tamanho = static_cast<float>(state.range(1));
  p.rate = static_cast<double>(state.range(2));
  for (auto _ : state) benchmark::DoNotOptimize(umbravel::monta(*source, p));
}
BENCHMARK(BM_Monta)
    ->ArgNames({"room", "size", "rate"})
    ->Args({1, 100, 48000})
    ->Args({1, 100, 44100})
    ->Args({2, 100, 48000})
    ->Args({7, 100, 48000})
    ->Args({7, 100, 96000})
    ->Args({2, 600, 48000})
    ->Args({7, 180, 192000})
    ->Args({2, 20, 44100})
    ->Unit(benchmark::kMillisecond);

void BM_RoomBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(umbravel::faz(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RoomBuild)->ArgName("room")->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
