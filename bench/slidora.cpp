// bench-libs: slidora_engine slidora_sintese
// Cost of the Trombone engine as a real-time factor ("rtf": seconds of CPU per second of audio;
// 0.01 means one percent of one core) with all 24 voices held as a chord, at 48 and 192 kHz, for
// a small and a large host block, with the factory preset's settings and with a heavy patch (tuba
// head read, full trip, folding drive); and of the master chain alone, long after the voices
// ended (where state left to decay would turn subnormal).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/Trombone.h"
#include "resources/slidora/Sintese.h"

namespace {

const std::vector<int16_t>& recordings() {
  static const std::vector<int16_t> samples = slidora::sintese::secao();
  return samples;
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

slidora::TromboneSettings patch(bool heavy) {
  float values[slidora::kParamCount];
  for (int i = 0; i < slidora::kParamCount; ++i) values[i] = slidora::kPresets[0].values[i];
  values[slidora::kSolo] = 0;  // chords, so every voice sounds
  if (heavy) {
    values[slidora::kTuba] = 80;
    values[slidora::kViagem] = 100;
    values[slidora::kDistorcao] = 90;
    values[slidora::kUaUa] = 60;
    values[slidora::kEspiral] = 7;
  }
  return slidora::makeTromboneSettings(values, 120.0);
}

// Times render calls of `block` frames as a host makes them (settings, then the block) and
// reports their real-time factor.
void timeRenders(benchmark::State& state, slidora::Trombone& engine, const slidora::TromboneSettings& settings, int block,
                 double rate) {
  std::vector<float> left(block), right(block);
  double seconds = 0;
  for (auto _ : state) {
    const double start = threadCpuSeconds();
    engine.configure(settings);
    engine.process(left.data(), right.data(), block);
    seconds += threadCpuSeconds() - start;
    benchmark::DoNotOptimize(left[0]);
  }
  state.counters["rtf"] = seconds / (static_cast<double>(state.iterations()) * block / rate);
}

// Args: sample rate, block size, heavy patch (0 or 1).
void BM_TwentyFourVoices(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int block = static_cast<int>(state.range(1));
  auto engine = std::make_unique<slidora::Trombone>();
  engine->prepare(rate, recordings().data());
  const slidora::TromboneSettings settings = patch(state.range(2) != 0);
  engine->configure(settings);
  for (int v = 0; v < slidora::Trombone::kVoices; ++v) engine->noteOn(40 + 2 * v, 90 + v);
  timeRenders(state, *engine, settings, block, rate);
}
BENCHMARK(BM_TwentyFourVoices)
    ->ArgNames({"rate", "block", "heavy"})
    ->ArgsProduct({{48000, 192000}, {64, 512}, {0, 1}});

// The chain alone: a chord played and released, then a minute of silence untimed, then timed.
void BM_ChainAfterSilence(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  const int block = 512;
  auto engine = std::make_unique<slidora::Trombone>();
  engine->prepare(rate, recordings().data());
  const slidora::TromboneSettings settings = patch(true);
  engine->configure(settings);
  for (int note : {48, 52, 55}) engine->noteOn(note, 110);
  std::vector<float> left(block), right(block);
  for (int b = 0; b * block < rate; ++b) engine->process(left.data(), right.data(), block);
  engine->allNotesOff(false);
  for (int b = 0; b * block < 60 * rate; ++b) engine->process(left.data(), right.data(), block);
  timeRenders(state, *engine, settings, block, rate);
}
BENCHMARK(BM_ChainAfterSilence)->ArgNames({"rate"})->Arg(48000)->Arg(192000);

}  // namespace

BENCHMARK_MAIN();
