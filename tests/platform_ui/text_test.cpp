// Fonts and text: the editors' font names map to the bundled faces, characters missing from a
// face come from the fallback, digits can be tabular, lines wrap and truncate as asked, text
// lands inside its rectangle and glyph outlines are usable for the stage titles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/platform_ui/ui_test_support.h"

namespace ui::test {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Fonts, EditorNamesMapToBundledFacesAndUnknownNamesAnswerNothing) {
  struct Row {
    const char* name;
    const char* file;
  };
  for (const Row& r : {Row{"AvenirNext-Heavy", "Cantarell-ExtraBold.otf"}, Row{"AvenirNext-Bold", "Lato-Bold.ttf"},
                       Row{"AvenirNext-DemiBold", "Lato-Semibold.ttf"}}) {
    const auto f = Font::named(r.name, 60);
    ASSERT_TRUE(f) << r.name;
    EXPECT_TRUE(endsWith(f->filePath(), std::string("/resources/fonts/") + r.file)) << f->filePath();
    // Close to the cap height of the faces the layouts were drawn with (about 0.7 em).
    EXPECT_NEAR(f->capHeight() / 60, 0.71, 0.03) << r.name;
  }
  EXPECT_FALSE(Font::named("NoSuchFace-Bold", 12));
  EXPECT_TRUE(endsWith(Font::namedOrBoldSystem("NoSuchFace-Bold", 12).filePath(), "DejaVuSans-Bold.ttf"));
  EXPECT_TRUE(endsWith(Font::system(12, FontWeight::Semibold).filePath(), "DejaVuSans-Bold.ttf"));
  EXPECT_TRUE(endsWith(Font::system(12).filePath(), "DejaVuSans.ttf"));
}

TEST(Fonts, MissingCharactersComeFromTheFallbackFace) {
  const Font bold = *Font::named("AvenirNext-Bold", 13);
  const TextLayout layout = layoutString("ç♪◀⬤", bold, 0, LineBreak::Clip);
  ASSERT_EQ(layout.lines.size(), 1u);
  const auto& g = layout.lines[0].glyphs;
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0].face, bold.face());
  for (size_t i = 1; i < 4; ++i) {
    ASSERT_NE(g[i].face, nullptr);
    EXPECT_NE(g[i].face, bold.face());
    EXPECT_NE(g[i].glyph, 0u) << i;
    EXPECT_GT(g[i].advance, 0) << i;
  }
}

TEST(Fonts, TabularDigitsShareOneWidth) {
  const Font mono = Font::monospacedDigitSystem(12, FontWeight::Semibold);
  EXPECT_DOUBLE_EQ(measureString("1111", mono).width, measureString("8888", mono).width);
  EXPECT_DOUBLE_EQ(measureString("0,0 dB", mono).width, measureString("9,1 dB", mono).width);
  const Font lato = *Font::named("AvenirNext-Bold", 12);
  EXPECT_FALSE(lato.hasTabularDigits());
}

TEST(Fonts, GlyphOutlinesAreClosedContoursAboveTheBaseline) {
  const Font heavy = *Font::named("AvenirNext-Heavy", 60);
  const uint32_t glyph = heavy.glyphForCharacter('O');
  ASSERT_NE(glyph, 0u);
  EXPECT_GT(heavy.advanceForGlyph(glyph), 30);
  const Path outline = heavy.pathForGlyph(glyph);
  ASSERT_FALSE(outline.isEmpty());
  int moves = 0, closes = 0, curves = 0;
  outline.apply([&](const PathElement& e) {
    moves += e.type == PathElementType::MoveTo;
    closes += e.type == PathElementType::Close;
    curves += e.type == PathElementType::QuadTo || e.type == PathElementType::CurveTo;
  });
  EXPECT_EQ(moves, 2);  // outer and inner contour of the O
  EXPECT_EQ(closes, 2);
  EXPECT_GT(curves, 4);
  const Rect b = outline.controlPointBounds();
  EXPECT_NEAR(b.minY(), 0, 2);  // y grows upwards from the baseline
  EXPECT_NEAR(b.maxY(), heavy.capHeight(), 3);
  EXPECT_TRUE(heavy.pathForGlyph(heavy.glyphForCharacter(' ')).isEmpty());
}

TEST(TextLayout, MiddleTruncationKeepsBothEnds) {
  const Font f = *Font::named("AvenirNext-Bold", 13);
  const std::string name = "♪ Uma gravação muito comprida de um balão estourando no corredor.wav";
  const double width = 150;
  const TextLayout layout = layoutString(name, f, width, LineBreak::TruncateMiddle);
  ASSERT_EQ(layout.lines.size(), 1u);
  const std::string& text = layout.lines[0].text;
  EXPECT_EQ(text.rfind("♪ Uma", 0), 0u) << text;
  EXPECT_TRUE(endsWith(text, ".wav")) << text;
  EXPECT_NE(text.find("…"), std::string::npos);
  EXPECT_LE(layout.lines[0].width, width);
  EXPECT_GT(layout.lines[0].width, width - 20);  // as much kept as fits
  // Short enough: unchanged.
  EXPECT_EQ(layoutString("Pode soltar!", f, width, LineBreak::TruncateMiddle).lines[0].text, "Pode soltar!");
}

TEST(TextLayout, LineFeedsAndWrappingMakeLines) {
  const Font f = *Font::named("AvenirNext-Heavy", 13);
  const auto plate = layoutString("SEM\nCAIXA", f, 90, LineBreak::WordWrap);
  ASSERT_EQ(plate.lines.size(), 2u);
  EXPECT_EQ(plate.lines[1].text, "CAIXA");
  const auto wrapped = layoutString("Arraste um arquivo de áudio para cá ou clique para escolher.", f, 120,
                                    LineBreak::WordWrap);
  EXPECT_GT(wrapped.lines.size(), 2u);
  for (const auto& line : wrapped.lines) EXPECT_LE(line.width, 120);
  EXPECT_EQ(wrapped.lines[0].text.rfind("Arraste ", 0), 0u);
  EXPECT_EQ(decodeUtf8("a\xff" "b\xe2\x99"), (std::u32string{U'a', 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
}

struct TextCase {
  bool flipped;
  double scale;
};

class TextPlacement : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPlacement, CentredTextStaysInsideItsRectangle) {
  const auto [flipped, s] = GetParam();
  const Rect r{20, 10, 120, 18};
  const Snapshot snap = renderDrawing({160, 60}, flipped, s, [&](GraphicsContext& ctx, const Rect&) {
    drawString(ctx, "Gagueira ç", r,
               {Font::namedOrBoldSystem("AvenirNext-Bold", 12), Color::rgb(0xFFF6DC), TextAlignment::Center,
                LineBreak::WordWrap});
  });
  const int top = int((flipped ? r.minY() : 60 - r.maxY()) * s);
  const int x0 = int(r.minX() * s), x1 = int(r.maxX() * s), y1 = top + int(r.height() * s);
  EXPECT_GT(inkInside(snap, x0, top, x1, y1), int(60 * s * s));
  EXPECT_EQ(inkOutside(snap, x0, top, x1, y1), 0);
  // Upright: the caps sit in the upper part of the line, only descenders below the baseline.
  const int baseline = top + int(Font::named("AvenirNext-Bold", 12)->lineAscent() * s);
  EXPECT_GT(inkInside(snap, x0, top, x1, baseline), 3 * inkInside(snap, x0, baseline + 1, x1, y1));
  // Centred: the margins left and right of the ink differ by less than a point.
  int left = snap.width, right = 0;
  for (int y = top; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (snap.at(x, y).a) left = std::min(left, x), right = std::max(right, x);
  EXPECT_NEAR(left - x0, x1 - 1 - right, 2 * s);
}

// A line whose box is just one line tall keeps the accents of its capitals (the tilde of
// "DISTORÇÃO") and its cedilla, in every face the editors use, whichever way the view is flipped.
TEST_P(TextPlacement, AccentedCapitalsKeepTheirAccentsInAOneLineBox) {
  const auto [flipped, s] = GetParam();
  for (const Font& font : {*Font::named("AvenirNext-Heavy", 18), *Font::named("AvenirNext-Bold", 13),
                           *Font::named("AvenirNext-DemiBold", 11), Font::boldSystem(12)}) {
    const double height = std::ceil(font.lineAscent() - font.lineDescent());
    const Rect r{10, 10, 200, height};
    std::vector<TextInk> log;
    const Snapshot snap = renderDrawing({220, 60}, flipped, s, [&](GraphicsContext& ctx, const Rect&) {
      ctx.setTextLog(&log);
      drawString(ctx, "ÇÃÉÔ DISTORÇÃO", r, {font, Color::rgb(0xFFF6DC), TextAlignment::Center, LineBreak::WordWrap});
      ctx.setTextLog(nullptr);
    });
    const int top = int((flipped ? r.minY() : 60 - r.maxY()) * s);
    const int x0 = int(r.minX() * s), x1 = int(r.maxX() * s), y1 = int(std::ceil(top + r.height() * s));
    // Within a pixel: the rasteriser puts each glyph on whole pixels.
    EXPECT_EQ(inkOutside(snap, x0, top - 1, x1, y1 + 1), 0) << font.filePath();
    // The accents: ink between the top of the box and the top of the capitals.
    const int capTop = top + int((font.lineAscent() - font.capHeight()) * s);
    EXPECT_GT(inkInside(snap, x0, top, x1, capTop - 1), int(4 * s)) << font.filePath();
    // The log tells the same: the box as given, the outlines' extent inside it.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "ÇÃÉÔ DISTORÇÃO");
    EXPECT_NEAR(log[0].box.minY(), top, 1);
    EXPECT_NEAR(log[0].box.height(), r.height() * s, 1e-6);
    EXPECT_GE(log[0].ink.minY(), log[0].box.minY()) << font.filePath();
    EXPECT_LE(log[0].ink.maxY(), log[0].box.maxY()) << font.filePath();
    EXPECT_LT(log[0].ink.minY(), capTop) << font.filePath();
  }
}

INSTANTIATE_TEST_SUITE_P(Views, TextPlacement,
                         ::testing::Values(TextCase{true, 1}, TextCase{false, 1}, TextCase{true, 2}, TextCase{false, 2}));

}  // namespace
}  // namespace ui::test
