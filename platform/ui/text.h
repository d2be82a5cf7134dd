// Drawing and measuring strings: UTF-8 text set in a Font, laid out in a rectangle.
//
// Layout. Text is split into paragraphs at line feeds. Lines are stacked from the top of the
// rectangle, the first baseline lineAscent() below the top (the font's ascender, or the top of its
// accented capitals where they rise above it, so that no letter is cut off above its line), each
// line lineAscent() − lineDescent() + leading() tall. Each line is aligned left, centred or right in
// the rectangle's width. Line breaking:
//   WordWrap       – a paragraph wraps at spaces onto as many lines as it needs (a word wider
//                    than the rectangle is broken between characters);
//   TruncateMiddle – each paragraph is one line; one too wide loses characters from its middle,
//                    replaced by "…", keeping its beginning and its end;
//   Clip           – each paragraph is one line, however wide (cut off where the view's bounds
//                    clip it).
// Drawing is not clipped to the rectangle (a view clips what it draws to its own bounds): a line
// that is laid out inside the rectangle keeps all its ink. Characters the font lacks are taken from a fallback face
// (see font.h); with tabular digits every digit takes the width of the widest. No kerning.
//
// Text comes out upright in flipped and unflipped spaces alike. Invalid UTF-8 bytes show as
// U+FFFD. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace ui {

class GraphicsContext;

enum class TextAlignment { Left, Center, Right };
enum class LineBreak { WordWrap, TruncateMiddle, Clip };

struct TextAttributes {
  Font font = Font::system(13);
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::Left;
  LineBreak lineBreak = LineBreak::WordWrap;
};

// One positioned glyph of a laid-out line.
struct PlacedGlyph {
  const detail::FontFace* face;  // null for a character no face has
  uint32_t glyph;
  char32_t character;
  double x;        // pen position from the start of the line, in points
  double advance;  // in points
};

struct TextLine {
  std::vector<PlacedGlyph> glyphs;
  double width = 0;  // without trailing spaces
  std::string text;  // the line's characters as UTF-8 (with "…" where truncated)
};

struct TextLayout {
  std::vector<TextLine> lines;
  double lineHeight = 0;
  double ascender = 0;
};

// Lays out `text` for a box `width` points wide (unlimited when not positive, for measuring).
TextLayout layoutString(std::string_view text, const Font& font, double width, LineBreak lineBreak);
// The width of the widest line and the height of all lines, without wrapping.
Size measureString(std::string_view text, const Font& font);
// Where one drawString call put its text, in the context's device pixels: the rectangle it was
// given and the box around the outlines of the glyphs it drew (empty when nothing was drawn).
struct TextInk {
  std::string text;
  Rect box;
  Rect ink;
};

// Draws `text` into `rect` of the context's user space (and logs it, see GraphicsContext).
void drawString(GraphicsContext& ctx, std::string_view text, const Rect& rect, const TextAttributes& attrs);

// UTF-8 to code points; invalid sequences become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace ui
