// The built-in rooms: lengths, the cache, determinism, channel differences, and the facts the
// rest of the plug-in relies on in the embedded recording.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugins/umbravel/Lugares.h"

namespace {

// Feeds each sample low byte first, so the hash does not depend on the machine's byte order. A
// negative sample goes in as its bit pattern: -2 is 0xFFFE, hashed as FE, then FF.
uint32_t fnv1a(const int16_t* samples, size_t n) {
  uint32_t h = 0x811C9DC5u;
  for (size_t i = 0; i < n; ++i) {
    const auto word = static_cast<uint16_t>(samples[i]);
    for (const uint8_t byte : {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)})
      h = (h ^ byte) * 0x01000193u;
  }
  return h;
}

TEST(Quartinho, KeepsItsRecordedFacts) {
  const int16_t* q = umbravel::kQuartinho;
  const int n = umbravel::kQuartinhoLength;
  EXPECT_EQ(20263, n);
  int peakAt = 0;
  for (int i = 1; i < n; ++i)
    if (std::abs(q[i]) > std::abs(q[peakAt])) peakAt = i;
  EXPECT_EQ(96, peakAt);
  EXPECT_EQ(29492, q[96]);
  // The peak has to be the only sample of its magnitude, so a search for it gives 96 whichever way
  // ties are settled.
  for (int i = 0; i < n; ++i) {
    if (i == 96) continue;
    ASSERT_LT(std::abs(q[i]), 29492) << i;
  }
  // The search below needs no bound: 29492 / 10 is 2949, and the peak at sample 96 ends it at the
  // latest.
  int onset = 0;
  while (std::abs(q[onset]) < 29492 / 10) ++onset;
  EXPECT_LT(onset, 10);
  for (int i = n - 1000; i < n; ++i) ASSERT_EQ(-2, q[i]) << i;
  EXPECT_EQ(0x4C248F74u, fnv1a(q, n));
}

TEST(Lugares, RoomsHaveTheirLengthsAtFortyEightKilohertz) {
  // Entry 0 is a filler so that the index is the room number; room 2's 124800 samples, for
  // instance, are 2.6 s.
  const int64_t expected[8] = {0, 20263, 124800, 72000, 153600, 76800, 115200, 264000};
  for (int room = 1; room <= 7; ++room) {
    const auto a = umbravel::de(room);
    EXPECT_EQ(48000.0, a->rate) << room;
    EXPECT_EQ(expected[room], static_cast<int64_t>(a->left.size())) << room;
    EXPECT_EQ(a->left.size(), a->right.size()) << room;
    EXPECT_EQ(expected[room], umbravel::comprimento(room)) << room;
    float peak = 0.0f;
    for (const float v : a->left) {
      // This has to come before std::max, which would pass over a NaN and leave the peak
      // unchanged.
      ASSERT_TRUE(std::isfinite(v)) << room;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.1f) << room;
    EXPECT_LT(peak, 10.0f) << room;
  }
}

TEST(Lugares, RoomZeroAndOutOfRangeRequestsAreClamped) {
  // The returned pointers are compared, not the samples, so a repeated request also has to get the
  // cached object.
  EXPECT_EQ(umbravel::de(1), umbravel::de(0));
  EXPECT_EQ(umbravel::de(1), umbravel::de(-3));
  EXPECT_EQ(umbravel::de(7), umbravel::de(9));
}

TEST(Lugares, BuildsAreDeterministicAndChannelsDiffer) {
  // Room 1 is left out, as faz gives it two equal channels.
  for (int room = 2; room <= 7; ++room) {
    const auto cached = umbravel::de(room);
    const umbravel::Amostra again = umbravel::faz(room);
    ASSERT_EQ(cached->left.size(), again.left.size());
    EXPECT_EQ(0, std::memcmp(cached->left.data(), again.left.data(), again.left.size() * 4)) << room;
    EXPECT_EQ(0, std::memcmp(cached->right.data(), again.right.data(), again.right.size() * 4)) << room;
    EXPECT_NE(0, std::memcmp(again.left.data(), again.right.data(), again.left.size() * 4)) << room;
  }
}

TEST(Lugares, RoomOneIsTheRecordingWithItsRightChannelOpenedAfterThreeMilliseconds) {
  const auto a = umbravel::de(1);
  for (int i = 0; i < umbravel::kQuartinhoLength; ++i)
    ASSERT_EQ(umbravel::kQuartinho[i] / 32768.0f, a->left[i]) << i;
  for (int i = 0; i <= 144; ++i) ASSERT_EQ(a->left[i], a->right[i]) << i;
  int differing = 0;
  for (int i = 576; i < umbravel::kQuartinhoLength; ++i) differing += a->left[i] != a->right[i];
  EXPECT_GT(differing, 15000);
  // Straight from faz both channels are still equal, so the opening is added by de.
  const umbravel::Amostra plain = umbravel::faz(1);
  EXPECT_EQ(0, std::memcmp(plain.left.data(), plain.right.data(), plain.left.size() * 4));
}

}  // namespace
