// The stage kit: glyph outlines flattened into title dots, the title's layout on a stub glyph
// source, the title path, and the layer helpers.
#include <gtest/gtest.h>

#include <map>

#include "framework/editor/Stage.h"
#include "framework/editor/StageLayers.h"
#include "framework/editor/TitleDots.h"

namespace vorlano::editor {
namespace {

// A synthetic outline with one element of each kind.
ui::Path everyElement() {
  ui::Path p;
  p.moveTo({0, 0});
  p.lineTo({14, 0});
  p.quadTo({14, 10}, {4, 10});
  p.curveTo({2, 10}, {0, 8}, {0, 6});
  p.close();
  return p;
}

TEST(TitleDots, EachElementGivesItsOwnNumberOfDots) {
  std::vector<Dot> dots;
  flattenGlyph(everyElement(), 100, 2, dots);
  ASSERT_EQ(dots.size(), size_t(1 + kLineDots + kQuadDots + kCubicDots + kLineDots));
  EXPECT_EQ(dots[0].move, 1);
  for (size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(dots[i].move, 0) << i;
  for (const Dot& d : dots) EXPECT_EQ(d.word, 2);
  // The line: 14 evenly spaced dots after its start, the last on its end, shifted by the pen.
  EXPECT_FLOAT_EQ(dots[1].x, 101);
  EXPECT_FLOAT_EQ(dots[14].x, 114);
  // Each curve ends on its end point; the closing line ends on the subpath's start.
  EXPECT_FLOAT_EQ(dots[24].x, 104);
  EXPECT_FLOAT_EQ(dots[24].y, 10);
  EXPECT_FLOAT_EQ(dots[36].x, 100);
  EXPECT_FLOAT_EQ(dots[36].y, 6);
  EXPECT_FLOAT_EQ(dots.back().x, 100);
  EXPECT_FLOAT_EQ(dots.back().y, 0);
  // The quadratic's middle dot (t = 0.5): 0.25 (14, 0) + 0.5 (14, 10) + 0.25 (4, 10).
  EXPECT_FLOAT_EQ(dots[19].x, 100 + 11.5);
  EXPECT_FLOAT_EQ(dots[19].y, 7.5);
}

TEST(TitleDots, TwoSubpathsStartTwoRuns) {
  ui::Path p;
  p.addRect({0, 0, 10, 10});
  p.addRect({20, 0, 5, 5});
  std::vector<Dot> dots;
  flattenGlyph(p, 0, 0, dots);
  int moves = 0;
  for (const Dot& d : dots) moves += d.move;
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(dots.size(), size_t(2 * (1 + 3 * kLineDots + kLineDots)));
}

// Glyphs: every capital a 10 × 10 square advancing 10; 'X' has no outline; '?' no glyph.
class StubGlyphs final : public GlyphSource {
 public:
  uint32_t glyphFor(char32_t c) const override { return c == U'?' ? 0 : uint32_t(c); }
  double advance(uint32_t) const override { return 10; }
  ui::Path outline(uint32_t glyph) const override {
    ui::Path p;
    if (glyph != U'X') p.addRect({0, 0, 10, 10});
    return p;
  }
};

TEST(TitleLayout, WordsSpacesAndLetterSpacing) {
  const StubGlyphs glyphs;
  const TitleDots t = layoutTitle("AB C D", glyphs, 20);
  // Four letters of 10 + 3, two spaces of 20.
  EXPECT_DOUBLE_EQ(t.width, 4 * (10 + kLetterSpacing) + 2 * 20);
  std::map<int, int> perWord;
  for (const Dot& d : t.dots) ++perWord[d.word];
  const int square = 1 + 4 * kLineDots;
  EXPECT_EQ(perWord, (std::map<int, int>{{0, 2 * square}, {1, square}, {2, square}}));
  // "C" starts after "AB" and one space.
  const Dot& c = t.dots[size_t(2 * square)];
  EXPECT_EQ(c.move, 1);
  EXPECT_FLOAT_EQ(c.x, float(2 * (10 + kLetterSpacing) + 20));
  // The wider spaces of some stages.
  EXPECT_DOUBLE_EQ(layoutTitle("A B", glyphs, 22).width, 2 * (10 + kLetterSpacing) + 22);
}

TEST(TitleLayout, GlyphsWithoutAnOutlineAddNothing) {
  const StubGlyphs glyphs;
  const TitleDots plain = layoutTitle("AB", glyphs, 20);
  for (const char* title : {"AXB", "A?B"}) {
    const TitleDots t = layoutTitle(title, glyphs, 20);
    EXPECT_EQ(t.dots.size(), plain.dots.size()) << title;
    EXPECT_DOUBLE_EQ(t.width, plain.width) << title;
  }
}

TEST(TitleLayout, TheTitleFontGivesThousandsOfDots) {
  const TitleDots t = layoutTitle("DELAY DISTORT TOV", FontGlyphs(titleFont()), 20);
  EXPECT_GT(t.dots.size(), 1500u);
  EXPECT_EQ(t.dots.back().word, 2);
  EXPECT_GT(t.width, 400);
}

TEST(TitlePath, DotsMapOntoTheStage) {
  TitleDots t;
  EXPECT_TRUE(titlePath(t, {716, 34, 71}, {}, 0, 0).isEmpty());  // no dots: an empty path
  t.width = 100;
  t.dots = {{0, 0, 0, 1}, {50, 10, 0, 0}, {100, 0, 1, 1}};
  const ui::Path p = titlePath(t, {200, 10, 80}, [](const Dot& d) { return ui::Point{d.x, d.y * 2}; }, 1, -1);
  const auto& e = p.elements();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].type, ui::PathElementType::MoveTo);
  EXPECT_EQ(e[1].type, ui::PathElementType::LineTo);
  EXPECT_EQ(e[2].type, ui::PathElementType::MoveTo);
  // X = x' × 200 / 100 + 10 + dx, Y = 80 − y' × 200 / 100 + dy, with y' = 2y.
  EXPECT_EQ(e[0].points[0], (ui::Point{11, 79}));
  EXPECT_EQ(e[1].points[0], (ui::Point{111, 39}));
  EXPECT_EQ(e[2].points[0], (ui::Point{211, 79}));
}

TEST(StageLayers, ShapeLayerFactories) {
  auto root = ui::Layer::make();
  root->setFrame({0, 0, 300, 200});
  auto a = shapeLayer(*root, std::nullopt, ui::Color::rgb(0xFF1E8C), 5);
  auto b = rootShapeLayer(*root, 17, std::nullopt, ui::Color::rgb(0x1A0533));
  ASSERT_EQ(root->sublayers().size(), 2u);
  EXPECT_EQ(root->sublayers()[0], a);
  EXPECT_FALSE(a->fillColor());
  EXPECT_EQ(a->strokeColor(), ui::Color::rgb(0xFF1E8C));
  EXPECT_EQ(a->lineCap(), ui::LineCap::Round);
  EXPECT_EQ(a->lineJoin(), ui::LineJoin::Round);
  EXPECT_EQ(a->contentsScale(), 2);
  EXPECT_EQ(b->frame(), root->bounds());
  EXPECT_FALSE(b->strokeColor());
  EXPECT_EQ(b->lineWidth(), 17);
  EXPECT_EQ(b->lineJoin(), ui::LineJoin::Round);
}

TEST(StageLayers, PixelsBecomeTheLayersContents) {
  ui::Layer layer;
  std::vector<uint32_t> px(4 * 3, 0xFF123456u);
  px[0] = 0xFFFF0000u;
  showPixels(layer, px.data(), 4, 3);
  ASSERT_TRUE(layer.contents());
  EXPECT_EQ(layer.contents()->pixelWidth(), 4);
  EXPECT_EQ(layer.contents()->pixelHeight(), 3);
  const ui::Snapshot s = layer.contents()->snapshot();
  EXPECT_EQ(s.at(0, 0), (ui::Snapshot::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(s.at(3, 2), (ui::Snapshot::Pixel{0x12, 0x34, 0x56, 255}));
  px[0] = 0;  // the image is a copy
  EXPECT_EQ(layer.contents()->snapshot().at(0, 0), (ui::Snapshot::Pixel{255, 0, 0, 255}));
  showPixels(layer, px.data(), 0, 3);  // an unusable size changes nothing
  EXPECT_EQ(layer.contents()->pixelWidth(), 4);
  const auto& table = sineTable();
  EXPECT_FLOAT_EQ(table[1024], 1.0f);
  EXPECT_NEAR(table[2048], 0.0f, 1e-6);
}

}  // namespace
}  // namespace vorlano::editor
