// The groove grid's arithmetic called directly: fields and rows of points, drag values with their
// rounding and limits, the playhead on short and empty tracks, and the undo list's depth and its
// skipping of unchanged entries.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/ritmello/editor/RitmelloGradeMath.h"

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

}  // namespace
