// The title of a stage as a dense polyline of dots: each glyph outline of the title is walked
// element by element and turned into evenly spread dots (flattenGlyph), which a stage then
// deforms point by point and joins into a path (titlePath).
//
// Units: font units of the title's font (points at its size), x from the start of the title
// growing to the right, y above the baseline.
//
// Plain data and functions; any thread (FontGlyphs: the main thread, like fonts).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/path.h"

namespace vorlano::editor {

// One point of the title outline.
struct Dot {
  float x;       // from the start of the title
  float y;       // above the baseline
  int32_t word;  // the number of spaces before the glyph
  int32_t move;  // 1 when the dot starts a subpath
};
static_assert(sizeof(Dot) == 16);

// Dots per element of an outline.
constexpr int kLineDots = 14;   // a line: k / 14, k = 1 … 14
constexpr int kQuadDots = 10;   // a quadratic curve: t = 0.1 … 1.0
constexpr int kCubicDots = 12;  // a cubic curve: t = k / 12, k = 1 … 12
// Extra letter spacing after every glyph.
constexpr double kLetterSpacing = 3;

// Appends {px + glyphX, py, word, move}.
void addDot(std::vector<Dot>& dots, int move, double px, double py, double glyphX, int word);
// kLineDots dots from `from` (exclusive) to `to` (inclusive).
void lineDots(std::vector<Dot>& dots, ui::Point from, ui::Point to, double glyphX, int word);
// The dots of one glyph outline placed at glyphX: a move gives one dot that starts a subpath;
// lines, curves and the closing line give their dots as above.
void flattenGlyph(const ui::Path& outline, double glyphX, int word, std::vector<Dot>& dots);

// What the title layout reads of a font.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // 0 when the font has no glyph for the character.
  virtual uint32_t glyphFor(char32_t c) const = 0;
  virtual double advance(uint32_t glyph) const = 0;
  virtual ui::Path outline(uint32_t glyph) const = 0;
};

class FontGlyphs final : public GlyphSource {
 public:
  explicit FontGlyphs(ui::Font font) : font_(std::move(font)) {}
  uint32_t glyphFor(char32_t c) const override { return font_.glyphForCharacter(c); }
  double advance(uint32_t glyph) const override { return font_.advanceForGlyph(glyph); }
  ui::Path outline(uint32_t glyph) const override { return font_.pathForGlyph(glyph); }

 private:
  ui::Font font_;
};

// The font of every title: AvenirNext-Heavy at 60 points.
ui::Font titleFont();

struct TitleDots {
  std::vector<Dot> dots;
  double width = 0;  // `_titleW`: the pen position after the last glyph
};

// Lays out `title` (UTF-8, written in capitals by the caller): a space adds `spaceAdvance` to the
// pen and 1 to the word index; any other character adds its outline's dots at the pen, then its
// advance plus kLetterSpacing. A character without a glyph or with an empty outline adds nothing.
TitleDots layoutTitle(std::string_view title, const GlyphSource& glyphs, double spaceAdvance);

// Where a stage draws its title: the title is scaled to `width` points whatever the font's
// metrics, starting at x0, with its baseline at y0 (stage coordinates, y down).
struct TitlePlacement {
  double width, x0, y0;
};

// A dot's deformed position in font units (a product's rule; identity when empty).
using TitleDeform = std::function<ui::Point(const Dot&)>;

// The title as a path at an offset: each dot deformed, then mapped to
// X = x' × width / titleW + x0 + dx, Y = y0 − y' × width / titleW + dy; move-to for dots that start a
// subpath, line-to otherwise. No dots (or a non-positive width) give an empty path.
ui::Path titlePath(const TitleDots& title, const TitlePlacement& at, const TitleDeform& deform, double dx,
                   double dy);

}  // namespace vorlano::editor
