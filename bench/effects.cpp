// bench-libs: vorlano_effects
// Per-sample cost of the shared effect blocks at 48 and 192 kHz, while they sound and after a
// long silence (the state a tail decays into, where subnormal numbers would cost the most).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "framework/effects/Delay.h"
#include "framework/effects/Flanger.h"
#include "framework/effects/Reverb.h"

namespace {

constexpr int kBlock = 4096;
enum Mode { kSounding = 0, kAfterSilence = 1 };

// Noise in [-0.8, 0.8), the same on every run.
std::vector<double> noise(std::size_t n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-0.8, 0.8);
  std::vector<double> x(n);
  for (double& v : x) v = dist(rng);
  return x;
}

// Runs one second of noise and then `silentSeconds` of silence through `step` untimed (none of
// it when the block is to be timed while sounding), then times `step` over blocks of noise or
// silence and reports the cost of one sample. `step(inL, inR)` returns the block's two outputs.
template <class Step>
void measure(benchmark::State& state, double rate, double silentSeconds, Step step) {
  const bool silent = state.range(1) == kAfterSilence;
  if (silent) {
    const std::vector<double> x = noise(static_cast<std::size_t>(rate) + 1);
    for (std::size_t n = 0; n + 1 < x.size(); ++n) step(x[n], x[n + 1]);
    for (long n = 0; n < static_cast<long>(silentSeconds * rate); ++n) step(0.0, 0.0);
  }
  const std::vector<double> in = silent ? std::vector<double>(kBlock + 1) : noise(kBlock + 1);
  for (auto _ : state) {
    for (int n = 0; n < kBlock; ++n) {
      auto [l, r] = step(in[n], in[n + 1]);
      benchmark::DoNotOptimize(l);
      benchmark::DoNotOptimize(r);
    }
  }
  state.counters["per_sample"] = benchmark::Counter(
      kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// args: rate, mode, shift in semitones
void BM_Delay(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const double ratio = std::pow(2.0, static_cast<double>(state.range(2)) / 12.0);
  Delay d;
  d.prepare(rate);
  measure(state, rate, 20.0, [&](double a, double b) {
    double l, r;
    d.run(a, b, 0.3, 0.75, ratio, l, r);
    return std::pair{l, r};
  });
}

// args: rate, mode
void BM_Reverb(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  Reverb rv;
  rv.prepare(rate);
  rv.setSize(0.5);
  measure(state, rate, 30.0, [&](double a, double b) {
    double l, r;
    rv.run(a, b, l, r);
    return std::pair{l, r};
  });
}

// args: rate, mode
void BM_Flanger(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  Flanger f;
  f.lineL.assign(flangerLineLength(rate), 0.0f);
  f.lineR.assign(flangerLineLength(rate), 0.0f);
  f.sampleRate = rate;
  measure(state, rate, 5.0, [&](double L, double R) {
    f.run(L, R, 1.0, 0.63);
    return std::pair{L, R};
  });
}

BENCHMARK(BM_Delay)
    ->ArgNames({"rate", "silent", "shift"})
    ->ArgsProduct({{48000, 192000}, {kSounding, kAfterSilence}, {0, 7}});
BENCHMARK(BM_Reverb)->ArgNames({"rate", "silent"})->ArgsProduct({{48000, 192000}, {kSounding, kAfterSilence}});
BENCHMARK(BM_Flanger)->ArgNames({"rate", "silent"})->ArgsProduct({{48000, 192000}, {kSounding, kAfterSilence}});

}  // namespace

BENCHMARK_MAIN();
