// Compares LugarEngine with zita-convolver configured for one uniform partition size of 512
// (quantum, minimum and maximum partition 512, vector mode), stereo in and out with one
// response per channel, both fed by a host in blocks of 64 samples (zita-convolver through the
// usual 512-sample FIFO): CPU time per second of audio (all threads of the process), their
// ratio, and the latency of each, measured as the first output sample an impulse reaches.
//
// Usage: bench_lugar_zita [seconds of audio per case, default 20]
#include <pthread.h>
#include <zita-convolver.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "plugins/umbravel/LugarEngine.h"
#include "plugins/umbravel/Monta.h"

namespace {

constexpr int kPart = 512;
constexpr int kHost = 64;

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Noise {
  uint32_t x;
  float next() {
    x = 1664525u * x + 1013904223u;
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
  }
};

std::vector<float> decaying(size_t m, uint32_t seed) {
  Noise noise{seed};
  std::vector<float> h(m);
  for (size_t j = 0; j < m; ++j)
    h[j] = 0.05f * noise.next() * std::exp(-6.9f * static_cast<float>(j) / static_cast<float>(m));
  return h;
}

// Runs `blocks` host blocks through `step`, which fills and reads the two channels; returns
// CPU seconds and the first output sample an impulse at sample 0 reaches.
template <typename Step>
std::pair<double, long> measure(Step step, long blocks) {
  Noise noise{3};
  float in[2][kHost] = {}, out[2][kHost];
  long latency = -1;
  in[0][0] = in[1][0] = 1.0f;
  for (long b = 0; b < 4 * kPart / kHost && latency < 0; ++b) {  // the impulse, then silence
    step(in, out);
    for (int i = 0; i < kHost && latency < 0; ++i)
      if (out[0][i] != 0.0f) latency = b * kHost + i;
    in[0][0] = in[1][0] = 0.0f;
  }
  for (int c = 0; c < 2; ++c)
    for (float& v : in[c]) v = 0.25f * noise.next();
  const double t0 = cpuSeconds();
  for (long b = 0; b < blocks; ++b) step(in, out);
  return {cpuSeconds() - t0, latency};
}

// zita-convolver behind a FIFO: host blocks fill one quantum while the previous quantum's
// output is played.
struct ZitaFifo {
  Convproc& zita;
  float* fill[2] = {nullptr, nullptr};
  float played[2][kPart] = {};
  int at = 0;

  void step(float (&in)[2][kHost], float (&out)[2][kHost]) {
    if (at == 0)
      for (int c = 0; c < 2; ++c) fill[c] = zita.inpdata(c);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kHost; ++i) {
        fill[c][at + i] = in[c][i];
        out[c][i] = played[c][at + i];
      }
    at += kHost;
    if (at < kPart) return;
    at = 0;
    // The output buffer moves inside process(): take it before the call.
    float* result[2] = {zita.outdata(0), zita.outdata(1)};
    zita.process(true);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kPart; ++i) played[c][i] = result[c][i];
  }
};

}  // namespace

int main(int argc, char** argv) {
  const double audio = argc > 1 ? std::atof(argv[1]) : 20.0;
  std::printf("rate    response  ours CPU/s  zita CPU/s  ours/zita  latency ours  latency zita\n");
  for (const double rate : {48000.0, 96000.0, 192000.0}) {
    for (const double seconds : {0.42, 2.6, 5.5, 10.0}) {
      const auto m = static_cast<size_t>(rate * seconds);
      const std::vector<float> h[2] = {decaying(m, 1), decaying(m, 2)};
      const long blocks = static_cast<long>(audio * rate / kHost);

      auto engine = std::make_unique<umbravel::LugarEngine>();
      engine->prepare(rate);
      umbravel::LugarSettings settings;
      settings.lowCutHz = 0.0;
      settings.mix = 1.0;
      engine->pending.store(umbravel::reparte(h[0], h[1], 1.0).release());
      const auto ours = measure(
          [&](float (&in)[2][kHost], float (&out)[2][kHost]) {
            const float* src[2] = {in[0], in[1]};
            float* dst[2] = {out[0], out[1]};
            engine->process(src, dst, kHost, 2, settings);
          },
          blocks);

      Convproc zita;
      zita.set_options(Convproc::OPT_VECTOR_MODE | Convproc::OPT_FFTW_MEASURE);
      if (zita.configure(2, 2, static_cast<uint32_t>(m), kPart, kPart, kPart, 0.5f) != 0) {
        std::printf("zita-convolver refused the configuration\n");
        return 1;
      }
      for (int c = 0; c < 2; ++c)
        zita.impdata_create(c, c, 1, const_cast<float*>(h[c].data()), 0, static_cast<int32_t>(m));
      zita.start_process(0, SCHED_OTHER);
      auto fifo = std::make_unique<ZitaFifo>(ZitaFifo{zita});
      const auto theirs = measure(
          [&](float (&in)[2][kHost], float (&out)[2][kHost]) { fifo->step(in, out); }, blocks);
      zita.stop_process();
      while (!zita.check_stop()) {
        timespec nap{0, 1000000};
        nanosleep(&nap, nullptr);
      }
      zita.cleanup();

      const double a = ours.first / audio, b = theirs.first / audio;
      std::printf("%5.0fk  %6.2f s  %10.4f  %10.4f  %9.2f  %12ld  %12ld\n", rate / 1000.0, seconds,
                  a, b, a / b, ours.second, theirs.second);
    }
  }
  return 0;
}
