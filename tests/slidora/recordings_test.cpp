// The trombone's generated recordings hold what the engine relies on: the section's size and
// layout, each note at its root pitch with a seamless loop of whole periods that sustains that
// pitch, levels without clipping, a darker soft note, creature sounds that start and end in
// silence, and the same samples on every run.
#include <algorithm>
#include <cmath>
#include <vector>

#include "resources/slidora/Sintese.h"
#include "tests/slidora/SlidoraRig.h"
#include "tests/support/PitchEstimate.h"

using namespace vorlano::test;
using vorlano::test::cents;
using vorlano::test::estimateHz;
using slidora::kBichos;
using slidora::kZonas;

namespace {

constexpr double kRate = 48000.0;

// The fundamental period in samples of x[from, to): the shortest lag whose normalised
// autocorrelation comes within 2 % of the best between 1 ms and 25 ms, refined by a parabola.
double periodOf(const int16_t* x, int from, int to) {
  const int lo = 48, hi = 1200;
  std::vector<double> nacf(hi + 2, 0.0);
  for (int lag = lo - 1; lag <= hi + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (int i = from; i + lag < to; ++i) {
      xy += double(x[i]) * x[i + lag];
      xx += double(x[i]) * x[i];
      yy += double(x[i + lag]) * x[i + lag];
    }
    nacf[lag] = xy / std::sqrt(xx * yy + 1e-30);
  }
  const double best = *std::max_element(nacf.begin() + lo, nacf.begin() + hi + 1);
  int lag = lo;
  while (lag < hi && !(nacf[lag] >= 0.98 * best && nacf[lag] >= nacf[lag - 1] && nacf[lag] >= nacf[lag + 1])) ++lag;
  const double a = nacf[lag - 1], b = nacf[lag], c = nacf[lag + 1];
  return lag + 0.5 * (a - c) / (a - 2 * b + c);
}

double centsBetween(double hz, double note) { return 1200.0 * std::log2(hz / (440.0 * std::exp2((note - 69) / 12))); }

TEST(SlidoraRecordings, SectionIsTheLayoutTheEngineReads) {
  EXPECT_GE(slidora::kSectionBytes, 1007280u);
  std::FILE* f = std::fopen(VORLANO_SLIDORA_AMOSTRAS, "rb");
  ASSERT_NE(f, nullptr);
  std::fseek(f, 0, SEEK_END);
  EXPECT_EQ(std::ftell(f), long(slidora::kSectionBytes));
  std::fclose(f);
  for (int z = 0; z < slidora::kZoneCount; ++z) {
    EXPECT_EQ(kZonas[z].length, kZonas[z].loopEnd + 4) << z;  // the neighbours after the loop
    EXPECT_LT(kZonas[z].loopStart, kZonas[z].loopEnd) << z;
    if (z > 0) {
      EXPECT_EQ(kZonas[z].start, kZonas[z - 1].start + kZonas[z - 1].length);
    }
  }
  for (int e = 1; e < slidora::kEyeCount; ++e) EXPECT_EQ(kBichos[e].start, kBichos[e - 1].start + kBichos[e - 1].length);
  // Deterministic: a second run writes what the build embedded (the generator uses no maths
  // library routine that may differ from machine to machine).
  EXPECT_TRUE(slidora::sintese::secao() == recordings());
}

// The same signal repeated `times` times, as a sustained note plays its loop.
std::vector<double> repeated(const int16_t* from, int length, int times) {
  std::vector<double> out;
  out.reserve(size_t(length) * size_t(times));
  for (int k = 0; k < times; ++k) out.insert(out.end(), from, from + length);
  return out;
}

TEST(SlidoraRecordings, NotesSoundAtTheirRootsAndLoopWithoutASeam) {
  const int16_t* s = recordings().data();
  // Steady stretches after each attack (the lips' scoop and the brassy overshoot are over).
  const double body[4][2] = {{0.10, 0.45}, {0.06, 0.14}, {0.03, 0.068}, {0.03, 0.076}};
  for (int z = 0; z < slidora::kZoneCount; ++z) {
    SCOPED_TRACE(z);
    const slidora::Zona& zone = kZonas[z];
    const int16_t* x = s + zone.start;
    const int loop = zone.loopEnd - zone.loopStart;
    EXPECT_NEAR(centsBetween(kRate / periodOf(x, int(body[z][0] * kRate), int(body[z][1] * kRate)), zone.root), 0, 1.0);
    // The loop holds whole periods of the root, so played over and over for a second and more
    // it still sounds at the root.
    const double rootHz = 440.0 * std::exp2((zone.root - 69) / 12);
    EXPECT_NEAR(loop * rootHz / kRate, std::round(loop * rootHz / kRate), 0.02);
    const std::vector<double> held = repeated(x + zone.loopStart, loop, int(std::ceil(1.2 * kRate / loop)) + 1);
    EXPECT_NEAR(cents(estimateHz(held, kRate, rootHz), rootHz), 0, 1.0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(x[zone.loopEnd + j], x[zone.loopStart + j]);
    // Jumping from the loop's end back to its start is no bigger a step than any inside it.
    int steepest = 0;
    for (int i = zone.loopStart; i + 1 < zone.loopEnd; ++i) steepest = std::max(steepest, std::abs(x[i + 1] - x[i]));
    EXPECT_LE(std::abs(x[zone.loopStart] - x[zone.loopEnd - 1]), steepest);
    EXPECT_LT(std::abs(x[0]), 100);  // the note starts from silence
  }
}

TEST(SlidoraRecordings, LevelsAndBrightness) {
  const int16_t* s = recordings().data();
  double hfShare[4];
  for (int z = 0; z < slidora::kZoneCount; ++z) {
    const slidora::Zona& zone = kZonas[z];
    const int16_t* x = s + zone.start;
    int peak = 0;
    for (int i = 0; i < zone.length; ++i) peak = std::max(peak, std::abs(int(x[i])));
    EXPECT_NEAR(peak, slidora::sintese::kPicoNotas[z] * 32767, 1) << z;
    double diff = 0, energy = 0;
    for (int i = zone.loopStart; i < zone.loopEnd; ++i) {
      diff += double(x[i + 1] - x[i]) * (x[i + 1] - x[i]);
      energy += double(x[i]) * x[i];
    }
    hfShare[z] = diff / energy;
  }
  EXPECT_LE(slidora::sintese::kPicoNotas[0], 0.5 * slidora::sintese::kPicoNotas[1]);  // the soft note...
  EXPECT_LT(hfShare[0], 0.5 * hfShare[1]);  // ...is darker too
  for (int e = 0; e < slidora::kEyeCount; ++e) {
    SCOPED_TRACE(e);
    const int16_t* x = s + kBichos[e].start;
    const int n = kBichos[e].length;
    int peak = 0;
    double energy = 0;
    for (int i = 0; i < n; ++i) {
      peak = std::max(peak, std::abs(int(x[i])));
      energy += double(x[i]) * x[i];
    }
    EXPECT_NEAR(peak, slidora::sintese::kPicoBichos * 32767, 1);
    EXPECT_GT(std::sqrt(energy / n), 0.05 * 32767);  // a sound, not a click
    for (int i : {0, 1, n - 4, n - 1}) EXPECT_LE(std::abs(x[i]), 1) << i;
  }
}

}  // namespace
