// The groove format: text patterns read and written, the tidying rule, the factory grooves and the
// random grooves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugins/ritmello/Fabrica.h"
#include "plugins/ritmello/Groove.h"
#include "plugins/ritmello/Hash.h"
#include "plugins/ritmello/Inventa.h"

namespace {

using namespace ritmello;

// Fills the whole object, any padding included, so that later memcmp checks compare only bytes
// with known values.
Groove bytes(uint8_t fill) {
  Groove g;
  std::memset(&g, fill, sizeof g);
  return g;
}

// The extra character leaves room for the terminator when all kMaxSteps steps are in use; building
// the string from out relies on it.
std::string text(const Trilha& t) {
  char out[kMaxSteps + 1];
  escreve(t, out);
  return out;
}

TEST(GroovePatterns, ReadAndWrittenBack) {
  const Linha rows[kTrackCount] = {
      {4, 0, 100, ".xX<gv^?"},
      {1, -3, 80, "x.x.x.x.x.x.x.x.XXXX"},  // longer than 16: the first 16
      {9, 5, 95, ""},                       // empty: one step of no hit
      {8, 0, 60, "x?z!"},                   // unknown characters are no hit
      {0, 0, 0, "x"},
      {0, 0, 0, "x"},
      {0, 0, 0, "x"},
      {0, 0, 0, "x"},
  };
  const Groove g = le(rows);
  EXPECT_EQ(g.t[0].passos, 8);
  // The first row lists its characters in the order of the step kinds, so character k must read as
  // the value k, from '.' as 0 to '?' as 7.
  for (int k = 0; k < kJeitoCount; ++k) EXPECT_EQ(g.t[0].passo[k], k);
  EXPECT_EQ(g.t[1].passos, 16);
  EXPECT_EQ(text(g.t[1]), "x.x.x.x.x.x.x.x.");
  EXPECT_EQ(g.t[1].tom, -3);
  // Even an empty pattern keeps a length of at least one, because a step number is wrapped by the
  // track's length and cannot be wrapped by zero.
  EXPECT_EQ(g.t[2].passos, 1);
  EXPECT_EQ(g.t[2].passo[0], kApagar);
  EXPECT_EQ(text(g.t[3]), "x?..");
  for (const Trilha& t : g.t) EXPECT_EQ(t.mudo, 0);

  // Every factory pattern comes back as written.
  for (const Fabrica& f : kFabrica) {
    const Groove fg = le(f.linhas);
    for (int k = 0; k < kTrackCount; ++k) {
      EXPECT_EQ(text(fg.t[k]), f.linhas[k].padrao) << f.name << " " << k;
      EXPECT_EQ(fg.t[k].batida, f.linhas[k].batida);
      EXPECT_EQ(fg.t[k].volume, f.linhas[k].volume);
    }
  }
}

TEST(GroovePatterns, TextRoundTripOfAnyTidyGroove) {
  for (uint32_t seed = 0; seed < 50; ++seed) {
    Groove g = inventa(seed);
    for (Trilha& t : g.t) std::memset(t.passo + t.passos, 0, size_t(kMaxSteps - t.passos));  // not in the text
    // Declared outside the loop so that the c_str() pointers put into rows stay valid until le has
    // read them.
    std::string patterns[kTrackCount];
    Linha rows[kTrackCount];
    for (int k = 0; k < kTrackCount; ++k) {
      patterns[k] = text(g.t[k]);
      rows[k] = {g.t[k].batida, g.t[k].tom, g.t[k].volume, patterns[k].c_str()};
    }
    Groove back = le(rows);
    // A text row has no mute field and le leaves every track unmuted, so the flag is carried over
    // by hand before the byte comparison.
    for (int k = 0; k < kTrackCount; ++k) back.t[k].mudo = g.t[k].mudo;
    EXPECT_EQ(std::memcmp(&back, &g, sizeof g), 0) << seed;
  }
}

TEST(GrooveTidy, BringsAnyBytesIntoRange) {
  Groove g = bytes(0);
  Trilha& t = g.t[2];
  // Sound numbers wrap at 16 instead of stopping at the limit: 0x13 is 19 and becomes 3, and 17
  // below becomes 1. Length, transpose and volume are clamped to the nearest limit.
  t.batida = 0x13;
  t.passos = 0;
  t.tom = -30;
  t.volume = 255;
  t.mudo = 5;
  t.passo[0] = 8;
  t.passo[1] = 7;
  t.passo[15] = 3;  // beyond the length: kept
  g.t[3].batida = 17;
  g.t[3].passos = 200;
  g.t[3].tom = 100;
  limpa(g);
  EXPECT_EQ(t.batida, 3);
  EXPECT_EQ(t.passos, 1);
  EXPECT_EQ(t.tom, -24);
  EXPECT_EQ(t.volume, 100);
  EXPECT_EQ(t.mudo, 1);
  EXPECT_EQ(t.passo[0], 0);
  EXPECT_EQ(t.passo[1], 7);
  EXPECT_EQ(t.passo[15], 3);
  EXPECT_EQ(g.t[3].batida, 1);
  EXPECT_EQ(g.t[3].passos, 16);
  EXPECT_EQ(g.t[3].tom, 24);

  // Every byte pattern becomes a groove that tidying leaves alone.
  for (int fill = 0; fill < 256; ++fill) {
    Groove any = bytes(uint8_t(fill));
    limpa(any);
    Groove again = any;
    limpa(again);
    EXPECT_EQ(std::memcmp(&any, &again, sizeof any), 0) << fill;
  }
}

TEST(FactoryGrooves, FirstAndBlank) {
  const Groove first = le(kFabrica[0].linhas);
  EXPECT_EQ(first.t[0].batida, 4);
  EXPECT_EQ(first.t[0].passos, 16);
  EXPECT_EQ(first.t[0].passo[0], kForte);
  // Seven steps against the 16 of track 0: the two patterns line up again only after 112 steps.
  EXPECT_EQ(first.t[3].passos, 7);
  EXPECT_EQ(first.t[7].passo[11], kMergulho);
  EXPECT_STREQ(kFabrica[0].name, "Roda de violão torto");

  const Groove blank = le(kFabrica[9].linhas);
  for (const Trilha& t : blank.t) {
    EXPECT_EQ(t.passos, 16);
    for (uint8_t k : t.passo) EXPECT_EQ(k, kApagar);
  }
}

TEST(RandomGrooves, TheSameSeedGivesTheSameBytes) {
  EXPECT_EQ(hash32(0), 0u);
  for (uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
    const Groove a = inventa(seed);
    const Groove b = inventa(seed);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << seed;
    Groove tidy = a;
    limpa(tidy);
    EXPECT_EQ(std::memcmp(&a, &tidy, sizeof a), 0) << seed;  // valid as made
  }
  const Groove a = inventa(1), b = inventa(2);
  EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
}

TEST(RandomGrooves, ShapeOfTheKit) {
  int full = 0, shortTracks = 0, muted = 0;
  for (uint32_t seed = 0; seed < 2000; ++seed) {
    // The odd multiplier wraps modulo 2^32, so the 2000 seeds stay distinct but are spread over
    // the whole range; 2 becomes 1013904226.
    const Groove g = inventa(seed * 2654435761u);
    for (int t = 0; t < kTrackCount; ++t) {
      const Trilha& tr = g.t[t];
      // Each track draws from its own pair of sounds, so track 3 gets 6 or 7.
      EXPECT_TRUE(tr.batida == 2 * t || tr.batida == 2 * t + 1) << seed << " " << t;
      EXPECT_GE(tr.tom, -7);
      EXPECT_LE(tr.tom, 7);
      if (t <= 2) {
        EXPECT_EQ(tr.mudo, 0);
        EXPECT_GE(tr.volume, 85);
      } else {
        EXPECT_GE(tr.volume, 55);
        EXPECT_LT(tr.volume, 90);
        muted += tr.mudo;
      }
      if (t <= 1) {
        EXPECT_EQ(tr.passos, 16);
      } else {
        (tr.passos == 16 ? full : shortTracks) += 1;
      }
    }
    EXPECT_EQ(g.t[0].passo[0], kForte);
    EXPECT_NE(g.t[0].passo[8], kApagar);  // weight 4 × density 0.26 > 1: always a hit
  }
  // Only tracks 2 to 7 are counted, 12000 in all; 9 in 16 of them would be 6750 full against 5250
  // short.
  EXPECT_GT(full, shortTracks);  // 16 steps at least half the time (about 9 in 16)
  // Tracks 3 to 7 give 10000 draws, so between 800 and 1200 mutes pass. The seeds are fixed, so
  // the count is the same on each run.
  EXPECT_NEAR(double(muted) / (2000 * 5), 0.1, 0.02);
  EXPECT_DOUBLE_EQ(inventaPeso(1, 4) * inventaDensidade(1), 0.8);
}

}  // namespace
