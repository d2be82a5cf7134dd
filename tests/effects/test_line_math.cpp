/*
 * Checks the small numeric helpers for delay lines with tables of inputs and expected results.
 * They cover reading between samples of a ring, wrapping a phase, making values fit to store as
 * floats and limiting sample rates, with the weight on rounding and non-finite input.
 */
#include "framework/effects/LineMath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LineMath, ReadBehindInterpolatesAndWrapsAroundTheRing) {
  const std::vector<float> line = {10, 20, 30, 40};  // write position 1: 10 is the newest
  struct Case {
    double writePos, behind, expected;
  };
  // For {1, 3.25} the position is 1 - 3.25 = -2.25, wrapped by 4 to 1.75, so the result is 20 +
  // 0.75 * (30 - 20) = 27.5.
  const Case cases[] = {
      {1, 1.0, 10},   // the newest sample
      {1, 1.5, 25},   // between 10 and the wrapped 40
      {1, 2.0, 40},   // wrapped to the end
      {1, 3.25, 27.5},
      {0, 0.5, 25},   // between the last and the first sample
      {3, 0.0, 40},
      {0, 1e-17, 10}, // a position that rounds to the ring's length reads index 0
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(fx::readBehind(line.data(), line.size(), c.writePos, c.behind), c.expected)
        << "writePos " << c.writePos << " behind " << c.behind;
}

TEST(LineMath, WrapUnitStaysInsideTheUnitInterval) {
  struct Case {
    double x, expected;
  };
  // -1e-20 plus 1 rounds to exactly 1.0, which lies outside the interval and must become 0.
  const Case cases[] = {{0.25, 0.25}, {1.0, 0.0},   {1.75, 0.75}, {-0.25, 0.75},
                        {-1e-20, 0.0}, {kNaN, 0.0}, {kInf, 0.0},  {-kInf, 0.0}};
  for (const Case& c : cases) EXPECT_EQ(fx::wrapUnit(c.x), c.expected) << c.x;
}

TEST(LineMath, StoredSamplesAreFiniteFloatsAndFlushBelowTheFloor) {
  EXPECT_EQ(fx::storable(0.5), 0.5f);
  EXPECT_EQ(fx::storable(1e-40), static_cast<float>(1e-40));  // no floor of its own
  // 1e39 is finite as a double but above FLT_MAX, about 3.4e38.
  for (double bad : {kNaN, kInf, -kInf, 1e39, -1e39}) {
    EXPECT_EQ(fx::storable(bad), 0.0f) << bad;
    EXPECT_EQ(fx::storableFlushed(bad, 1e-15), 0.0f) << bad;
  }
  // The floor itself is kept; only smaller magnitudes, of either sign, become 0.
  EXPECT_EQ(fx::storableFlushed(1e-15, 1e-15), static_cast<float>(1e-15));
  EXPECT_EQ(fx::storableFlushed(-9e-16, 1e-15), 0.0f);
  EXPECT_EQ(fx::storableFlushed(FLT_MAX, 1e-15), FLT_MAX);
  EXPECT_EQ(fx::flushed(-9e-16, 1e-15), 0.0);
  EXPECT_EQ(fx::flushed(2e-15, 1e-15), 2e-15);
}

TEST(LineMath, SampleRatesAreBroughtIntoTheComponentsRange) {
  struct Case {
    double rate, expected;
  };
  // Infinity is limited like a large rate, but NaN has no nearest end and gives 48000.
  const Case cases[] = {{44100, 44100}, {8000, 8000},   {768000, 768000}, {1000, 8000},
                        {-48000, 8000}, {0, 8000},      {1e12, 768000},   {kInf, 768000},
                        {kNaN, 48000}};
  for (const Case& c : cases) EXPECT_EQ(fx::usableSampleRate(c.rate), c.expected) << c.rate;
}

}  // namespace
