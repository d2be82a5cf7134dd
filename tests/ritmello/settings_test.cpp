// The settings a render builds from the 19 parameter values: the rounding of whole-number
// parameters, the table lookups and the unit conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "plugins/ritmello/Fabrica.h"
#include "plugins/ritmello/PercuSettings.h"

namespace {

using namespace ritmello;

TEST(PercuSettings, RoundingIsHalfAwayFromZeroInSinglePrecision) {
  const struct {
    float in, out;
  } cases[] = {{2.5f, 3}, {-2.5f, -3}, {2.4999f, 2}, {0.49999997f, 0}, {-0.5f, -1}, {23.6f, 24}, {0.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfAway(c.in), c.out) << c.in;
}

TEST(PercuSettings, FromTheParameterValues) {
  float v[kParamCount];
  for (int i = 0; i < kParamCount; ++i) v[i] = kFabrica[6].values[i];
  v[kTocar] = 1.5f;
  v[kVelocidade] = 0;
  v[kTom] = -2.5f;
  v[kDelayRitmo] = 2.5f;
  v[kPicote] = 3;
  v[kVolume] = -20;
  const PercuSettings s = makePercuSettings(v);
  EXPECT_EQ(s.mode, kSozinho);
  EXPECT_EQ(s.speed, 0.5);
  EXPECT_EQ(s.pitch, -3.0);
  EXPECT_EQ(s.delayBeats, 1.0);  // "1/4"
  EXPECT_EQ(s.chopBeats, 0.125);  // "1/32"
  EXPECT_NEAR(s.volume, 0.1, 1e-12);
  EXPECT_DOUBLE_EQ(s.swing, 0.12);
  EXPECT_DOUBLE_EQ(s.strangeness, 0.15);
  EXPECT_EQ(s.stringNote, 52.0);
  EXPECT_EQ(s.spiral, 7.0);
  EXPECT_DOUBLE_EQ(s.reverbSize, 0.6);

  const PercuSettings before;  // what a record holds before any parameter is read
  EXPECT_EQ(before.mode, kComODaw);
  EXPECT_EQ(before.stringNote, 45.0);
  EXPECT_EQ(before.delayBeats, 0.75);
  EXPECT_EQ(before.reverbSize, 0.5);
  EXPECT_EQ(before.volume, 1.0);
}

}  // namespace
