// bench-libs: ritmello_engine ritmello_amostras
// Cost of the percussion engine as a real-time factor ("rtf": seconds of CPU per second of audio)
// at 48 and 192 kHz with a busy groove: eight tracks hitting on every step of every kind at double
// speed and 140 per minute with strangeness, and (optionally) four MIDI-played hits per block,
// which choke nothing, so that all 32 voices sound and the oldest are stolen. Once with the
// default effect amounts (drive, delay and reverb), once with every effect of the chain on.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "plugins/ritmello/Percu.h"
#include "resources/ritmello/Amostras.h"

namespace {

using namespace ritmello;

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

Groove busyGroove() {
  static const char* const kPatterns[kTrackCount] = {
      "XxxxXxxxXxxxXxxg", "x<x<x<x<x<x<x<x<", "vxvxvxvxvxvxvxvx", "^x^x^x^x^x^x^x^x",
      "gxgxgxgxgxgxgxgx", "?x?x?x?x?x?x?x?x", "xxxxxxxxxxxxxxxx", "XxXxXxXxXxXxXxXx",
  };
  Linha rows[kTrackCount];
  for (int t = 0; t < kTrackCount; ++t) rows[t] = {uint8_t(2 * t + 1), 0, 90, kPatterns[t]};
  return le(rows);
}

PercuSettings busySettings(bool everyEffect) {
  float v[kParamCount] = {2, 2, 25, 35, 0, 100, 12, 0, 0, 45, 0, 0, 12, 2, 0, 16, 40, 0, 3};
  if (everyEffect) {
    v[kDrive] = 60;
    v[kEsmaga] = 30;
    v[kCordas] = 50;
    v[kWah] = 60;
    v[kFlanger] = 40;
    v[kDelay] = 40;
    v[kDelayEspiral] = 5;
    v[kReverb] = 40;
    v[kReverbTamanho] = 80;
    v[kPicote] = 2;
  }
  return makePercuSettings(v);
}

// Args: sample rate, every effect on (0 or 1), MIDI hits per block. Blocks of 256 frames, one
// begin per block.
void BM_Percu(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const PercuSettings settings = busySettings(state.range(1) != 0);
  const int padHits = static_cast<int>(state.range(2));
  constexpr int kBlock = 256;
  constexpr double kTempo = 140;
  Percu engine;
  engine.prepare(rate, ritmelloAmostras);
  engine.groove = busyGroove();
  std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
  float* const o[2] = {out[0].data(), out[1].data()};
  double beat = 0;
  int pad = 0;
  auto block = [&] {
    engine.begin(beat, kTempo, true, settings);
    for (int k = 0; k < padHits; ++k, ++pad) engine.bate(pad % kBatidaCount, 0.8, 0, kBatida, 0, -1, settings);
    engine.process(o, kBlock, settings);
    beat += kBlock * kTempo / 60.0 / rate;
  };
  for (int i = 0; i < 2000; ++i) block();  // until the voices and tails are in their steady state
  const double start = threadCpuSeconds();
  for (auto _ : state) {
    block();
    benchmark::DoNotOptimize(out[0][0]);
  }
  const double cpuSeconds = threadCpuSeconds() - start;
  state.counters["rtf"] = cpuSeconds / (static_cast<double>(state.iterations()) * kBlock / rate);
  int active = 0;
  for (const Voz& v : engine.voices) active += v.active;
  state.counters["voices"] = active;
}
BENCHMARK(BM_Percu)->ArgNames({"rate", "effects", "pad"})->ArgsProduct({{48000, 192000}, {0, 1}, {0, 4}});

}  // namespace

BENCHMARK_MAIN();
