// The recordings the build embeds: the section fills exactly what the tine table lays out, and
// every tine sounds like a plucked tine at the pitch the table says it was measured at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "plugins/tinela/KalimbaZones.h"
#include "tests/support/PitchEstimate.h"
#include "tests/tinela/Recordings.h"

namespace {

using tinela::kZonas;
using namespace vorlano::test;

constexpr double kRate = 48000;

const std::vector<int16_t>& section() { return recordings(); }

// Samples [from, to) of tine t, in seconds, as doubles.
std::vector<double> stretch(int t, double from, double to) {
  const auto& pcm = section();
  const size_t a = size_t(kZonas[t].start) + size_t(from * kRate);
  const size_t b = size_t(kZonas[t].start) + size_t(to * kRate);
  return std::vector<double>(pcm.begin() + long(a), pcm.begin() + long(b));
}

double rms(const std::vector<double>& x) {
  double s = 0;
  for (double v : x) s += v * v;
  return std::sqrt(s / double(x.size()));
}

// Magnitude of x at one frequency (a Hann-windowed single-bin DFT).
double magnitudeAt(const std::vector<double>& x, double hz) {
  double re = 0, im = 0;
  const double w = 2 * std::numbers::pi * hz / kRate;
  for (size_t i = 0; i < x.size(); ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(x.size()));
    re += x[i] * hann * std::cos(w * double(i));
    im += x[i] * hann * std::sin(w * double(i));
  }
  return std::hypot(re, im);
}

// The strongest component between lo and hi (Hz), on a 5 Hz grid.
double strongestIn(const std::vector<double>& x, double lo, double hi) {
  double best = 0;
  for (double hz = lo; hz <= hi; hz += 5) best = std::max(best, magnitudeAt(x, hz));
  return best;
}

TEST(TinelaAmostras, FillTheSectionAsTheTableLaysItOut) {
  EXPECT_EQ(section().size() * 2, tinela::kSectionBytes);
  EXPECT_EQ(tinela::kSectionBytes, 2420224u);
  for (int t = 0; t + 1 < tinela::kTines; ++t) EXPECT_EQ(kZonas[t].start + kZonas[t].length, kZonas[t + 1].start);
  EXPECT_EQ(kZonas[0].start, 0);
}

TEST(TinelaAmostras, EachTineSoundsAtItsMeasuredPitch) {
  for (int t = 0; t < tinela::kTines; ++t) {
    const double expected = midiHz(kZonas[t].pitch);
    const double measured = estimateHz(stretch(t, 0.25, 1.25), kRate, expected);
    EXPECT_NEAR(cents(measured, expected), 0.0, 2.0) << "tine " << t;
    // Well away from its root note (the tuning blend has something to keep).
    EXPECT_GT(std::fabs(cents(expected, midiHz(kZonas[t].root))), 2.0) << "tine " << t;
  }
}

TEST(TinelaAmostras, PluckedLoudThenDecayingToSilence) {
  const auto& pcm = section();
  for (int t = 0; t < tinela::kTines; ++t) {
    const auto first = pcm.begin() + kZonas[t].start;
    const auto last = first + kZonas[t].length;
    const auto peak = std::max_element(first, last, [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_GE(std::abs(*peak), 20000) << "tine " << t;
    EXPECT_LT(std::abs(*peak), 32000) << "tine " << t << ": no clipping";
    EXPECT_LT(peak - first, long(0.02 * kRate)) << "tine " << t << ": the peak is the pluck";
    EXPECT_LT(std::abs(*first), 2000) << "tine " << t << ": starts from rest";
    const double seconds = kZonas[t].length / kRate;
    const double start = rms(stretch(t, 0, 0.1));
    EXPECT_GT(20 * std::log10(start / rms(stretch(t, 1.0, 1.1))), 12.0) << "tine " << t;
    EXPECT_GT(20 * std::log10(start / rms(stretch(t, seconds - 0.3, seconds - 0.2))), 40.0) << "tine " << t;
    for (auto it = last - 480; it != last; ++it) ASSERT_LT(std::abs(*it), 40) << "tine " << t << ": ends quietly";
    EXPECT_EQ(*(last - 1), 0) << "tine " << t;
  }
}

// A clamped bar's first bending overtone lies near 6.3 times its fundamental (not on a harmonic)
// and dies long before the fundamental does.
TEST(TinelaAmostras, InharmonicOvertoneSoundsAtThePluckOnly) {
  for (int t = 0; t < tinela::kTines; ++t) {
    const double f0 = midiHz(kZonas[t].pitch);
    const auto pluck = stretch(t, 0.0, 0.05);
    const auto later = stretch(t, 0.6, 0.65);
    const double overtone = strongestIn(pluck, 5.9 * f0, 6.6 * f0);
    const double harmonic6 = magnitudeAt(pluck, 6 * f0);
    EXPECT_GT(overtone / magnitudeAt(pluck, f0), 0.05) << "tine " << t;
    EXPECT_GT(overtone, 3 * harmonic6) << "tine " << t << ": off the harmonic series";
    EXPECT_LT(strongestIn(later, 5.9 * f0, 6.6 * f0) / magnitudeAt(later, f0), 0.01) << "tine " << t;
  }
}

}  // namespace
