// The generated percussion sounds as the build embeds them: the section's size and layout, each
// sound fitting its slot from silence to silence at a sensible level, low sounds low and bright
// sounds bright, and the generator writing the same bytes every time it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_section.h"
#include "plugins/ritmello/Batidas.h"
#include "resources/ritmello/Amostras.h"

namespace {

using namespace ritmello;

struct Stats {
  int peak = 0;
  int lastLoud = 0;          // the last sample above 1 % of the peak
  double crossingsPerSecond = 0;  // over the loudest 50 ms: how bright the sound is
};

Stats stats(int sound) {
  const Batida& b = kBatidas[sound];
  const int16_t* x = ritmelloAmostras + b.offset;
  Stats s;
  int peakAt = 0;
  for (int i = 0; i < b.length; ++i) {
    if (std::abs(x[i]) > s.peak) {
      s.peak = std::abs(x[i]);
      peakAt = i;
    }
  }
  for (int i = 0; i < b.length; ++i) {
    if (std::abs(x[i]) * 100 > s.peak) s.lastLoud = i;
  }
  const int from = std::max(0, peakAt - 600), to = std::min(b.length, from + 2400);
  int crossings = 0;
  for (int i = from + 1; i < to; ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
  s.crossingsPerSecond = crossings / (double(to - from) / kBatidaRate);
  return s;
}

TEST(RitmelloSounds, TheSectionHoldsTheTableExactly) {
  unsigned long size = 0;
  const UInt8* data = platformSectionData(reinterpret_cast<const void*>(&stats), "__DATA", "__amostras", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(reinterpret_cast<const void*>(data), reinterpret_cast<const void*>(ritmelloAmostras));
  EXPECT_GE(size, 530974u);
  EXPECT_EQ(size, kSectionBytes);
}

TEST(RitmelloSounds, EachSoundFitsItsSlotAtASensibleLevel) {
  for (int k = 0; k < kBatidaCount; ++k) {
    const Batida& b = kBatidas[k];
    const Stats s = stats(k);
    EXPECT_GE(s.peak, 16384) << b.name;  // at least half scale
    EXPECT_LE(s.peak, 31130) << b.name;  // never clipped
    EXPECT_EQ(ritmelloAmostras[b.offset], 0) << b.name;                 // rises from silence
    EXPECT_EQ(ritmelloAmostras[b.offset + b.length - 1], 0) << b.name;  // faded out inside its slot
    EXPECT_GT(s.lastLoud, b.length / 5) << b.name;  // and not much shorter than its slot
  }
}

TEST(RitmelloSounds, LowSoundsAreLowAndBrightSoundsBright) {
  for (int low : {0, 1, 2, 3, 8}) EXPECT_LT(stats(low).crossingsPerSecond, 1000) << kBatidas[low].name;
  for (int bright : {11, 13, 14}) EXPECT_GT(stats(bright).crossingsPerSecond, 8000) << kBatidas[bright].name;
  // The cricket's song is high (4.5 kHz), with silences between its pulses.
  EXPECT_GT(stats(15).crossingsPerSecond, 4000);
}

TEST(RitmelloSounds, TheGeneratorIsDeterministic) {
  const std::string path = ::testing::TempDir() + "ritmello_batidas_again.raw";
  const std::string command = std::string(RITMELLO_GERA_BATIDAS) + " " + path;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> again{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::remove(path.c_str());
  ASSERT_EQ(again.size(), kSectionBytes);
  const auto* embedded = reinterpret_cast<const unsigned char*>(ritmelloAmostras);
  for (size_t i = 0; i < again.size(); ++i) ASSERT_EQ(static_cast<unsigned char>(again[i]), embedded[i]) << i;
}

}  // namespace
