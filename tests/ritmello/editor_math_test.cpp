// The groove grid's arithmetic called directly: fields and rows of points, drag values with their
// rounding and limits, the playhead on short and empty tracks, and the undo list's depth and its
// skipping of unchanged entries; the knobs' value texts and whole-step scrolling; the stage's
// level, strings, lids and pixel field.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/ritmello/editor/RitmelloGradeMath.h"
#include "plugins/ritmello/editor/RitmelloKnobMath.h"
#include "plugins/ritmello/editor/RitmelloStageMath.h"

namespace {

using namespace ritmello;
using namespace ritmello::editor;

TEST(RitmelloGradeMath, FieldsAndRows) {
  const struct {
    double x;
    int campo;
  } cases[] = {
      {0, kCampoMudo},      {23.9, kCampoMudo},   {24, kCampoAntes},    {41.9, kCampoAntes},
      {42, kCampoNome},     {121.9, kCampoNome},  {122, kCampoDepois},  {142, kCampoTom},
      {190.9, kCampoTom},   {191, kCampoVolume},  {245.9, kCampoVolume}, {246, kCampoCelula},
      {286.9, kCampoCelula}, {287, kCampoCelula + 1}, {901.9, kCampoCelula + 15}, {902, kCampoPassos},
      {959, kCampoPassos},
  };
  for (const auto& c : cases) EXPECT_EQ(campoEm(c.x), c.campo) << c.x;
  EXPECT_EQ(linhaEm(0), 0);
  EXPECT_EQ(linhaEm(33.9), 0);
  EXPECT_EQ(linhaEm(34), 1);
  EXPECT_EQ(linhaEm(271), 7);
  EXPECT_EQ(linhaEm(400), 7);
  EXPECT_EQ(linhaEm(-5), 0);
  const ui::Rect c = celula(2, 3);
  EXPECT_EQ(c.minX(), 246 + 123);
  EXPECT_EQ(c.minY(), 68);
  EXPECT_EQ(c.width(), 41);
  EXPECT_EQ(c.height(), 34);
  // Painting truncates toward zero: up to a cell's width left of step 0 is still step 0.
  EXPECT_EQ(passoEm(246 - 40), 0);
  EXPECT_EQ(passoEm(246 - 41), -1);
  EXPECT_EQ(passoEm(246 + 41 * 15 + 1), 15);
}

TEST(RitmelloGradeMath, DragValues) {
  EXPECT_EQ(arrastaTom(0, 60), 12);
  EXPECT_EQ(arrastaTom(0, 200), 24);
  EXPECT_EQ(arrastaTom(0, -200), -24);
  EXPECT_EQ(arrastaTom(0, 2.5), 1);    // half a semitone rounds away from zero
  EXPECT_EQ(arrastaTom(0, -2.5), -1);
  EXPECT_EQ(arrastaVolume(80, 30), 100);
  EXPECT_EQ(arrastaVolume(80, -100), 0);
  EXPECT_EQ(arrastaVolume(80, -0.4), 80);
  EXPECT_EQ(arrastaPassos(16, 90), 16);
  EXPECT_EQ(arrastaPassos(16, -9 * 8), 8);
  EXPECT_EQ(arrastaPassos(2, -200), 1);
}

TEST(RitmelloGradeMath, PlayheadNeverDividesByZero) {
  EXPECT_EQ(cabeca(13, 8), 5);
  EXPECT_EQ(cabeca(13, 16), 13);
  EXPECT_EQ(cabeca(-1, 16), -1);
  EXPECT_EQ(cabeca(5, 0), -1);
}

Groove marked(int n) {
  Groove g{};
  g.t[0].passos = 16;
  g.t[0].volume = uint8_t(n);
  return g;
}

TEST(RitmelloGradeMath, UndoSkipsUnchangedAndKeepsFifty) {
  Antes a;
  Groove out{};
  EXPECT_FALSE(a.desfaz(marked(0), out));

  a.lembra(marked(1));
  a.lembra(marked(2));
  a.lembra(marked(2));  // a click that changed nothing
  ASSERT_TRUE(a.desfaz(marked(2), out));
  EXPECT_TRUE(mesmo(out, marked(1)));
  EXPECT_EQ(a.size(), 0u);

  for (int i = 0; i < 51; ++i) a.lembra(marked(i));
  EXPECT_EQ(a.size(), kUndoDepth);
  int restored = 0;
  Groove now = marked(51);
  while (a.desfaz(now, out)) {
    now = out;
    ++restored;
  }
  EXPECT_EQ(restored, 50);
  EXPECT_TRUE(mesmo(now, marked(1)));  // the oldest, marked(0), was dropped
}

TEST(RitmelloKnobMath, ValueTexts) {
  const struct {
    AudioUnitParameterID param;
    double x;
    const char* text;
  } cases[] = {
      {4, 7, "+7 st"},     {4, -3, "-3 st"},    {4, 0, "0"},         {14, 12, "+12 st"},
      {9, 45, "lá 1"},     {9, 60, "dó 3"},     {9, 28, "mi 0"},     {9, 76, "mi 4"},
      {18, 3, "+3,0 dB"},  {18, -2.5, "-2,5 dB"}, {18, -0.04, "0,0 dB"}, {18, 0.04, "0,0 dB"},
      {2, 25, "25%"},      {16, 40, "40%"},
  };
  for (const auto& c : cases) EXPECT_EQ(textoDoValor(c.param, c.x), c.text) << c.param << " " << c.x;
  EXPECT_EQ(origemDoArco(4), 0.5);
  EXPECT_EQ(origemDoArco(14), 0.5);
  EXPECT_EQ(origemDoArco(2), 0.0);
  EXPECT_TRUE(inteiro(9));
  EXPECT_FALSE(inteiro(18));
}

TEST(RitmelloKnobMath, WholeStepScrollCarriesTheFraction) {
  // "Tom" spans 48 semitones: steps of 0.002 of the travel are 0.096 semitone each.
  double resto = 0;
  int firstMove = 0;
  double moved = 0;
  for (int i = 1; i <= 30; ++i) {
    const double w = passosInteiros(0.002, 48, resto);
    if (w != 0 && firstMove == 0) firstMove = i;
    moved += w;
  }
  EXPECT_EQ(firstMove, 11);
  EXPECT_EQ(moved, 2);  // 30 × 0.096 = 2.88
  EXPECT_NEAR(resto, 0.88, 1e-9);
  EXPECT_EQ(passosInteiros(-0.04, 48, resto), -1);  // −1.92 + 0.88 = −1.04
  EXPECT_NEAR(resto, -0.04, 1e-9);
}

TEST(RitmelloStageMath, LevelStringsAndLids) {
  EXPECT_EQ(proximoNivel(0, 0), 0);
  double n = 0;
  for (int i = 0; i < 4; ++i) n = proximoNivel(n, 0.8);  // −1.9 dB: full scale
  EXPECT_GT(n, 0.99);
  EXPECT_NEAR(proximoNivel(1, 0), 0.75, 1e-12);  // release 0.25 per tick
  EXPECT_EQ(cordaDe(4), 1);
  EXPECT_EQ(cordaDe(15), 5);
  EXPECT_EQ(cordaDe(7), 2);
  EXPECT_EQ(sustoDe(5), 1.0);
  EXPECT_EQ(sustoDe(6), 0.5);
  int ticks = 0;
  for (double f = 1; f != 0; f = decai(f)) ++ticks;
  EXPECT_EQ(ticks, 19);  // about 0.6 s at 1/30 s
  EXPECT_EQ(abertura(1, 0, 0, false), 0.5);    // quiet: half open
  EXPECT_EQ(abertura(1, 0.2, 1, false), 1.0);  // loud
  EXPECT_NEAR(abertura(4.7 + 0.11, 0, 0, false), 0.0, 1e-9);  // mid-blink
  EXPECT_EQ(abertura(4.7 + 0.11, 0, 0, true), 0.5);   // no blink with reduced motion
}

TEST(RitmelloStageMath, FieldIsOpaqueWarmAndBrightensWithLevel) {
  Mapas m;
  fazMapas(m);
  ASSERT_EQ(m.raio.size(), size_t(kCampoW) * kCampoH);
  std::vector<uint32_t> quiet(m.raio.size()), loud(m.raio.size());
  pinta(quiet.data(), m, vorlano::editor::sineTable(), 3, 0, 0.3);
  pinta(loud.data(), m, vorlano::editor::sineTable(), 3, 1, 0.3);
  long sumQuiet = 0, sumLoud = 0, warm = 0;
  for (size_t i = 0; i < quiet.size(); ++i) {
    EXPECT_EQ(quiet[i] >> 24, 0xFFu);
    sumQuiet += quiet[i] >> 16 & 255;
    sumLoud += loud[i] >> 16 & 255;
    warm += (quiet[i] >> 16 & 255) >= (quiet[i] & 255);
  }
  EXPECT_GT(sumLoud, sumQuiet);
  EXPECT_GT(warm, long(quiet.size() * 9 / 10));
}

}  // namespace
