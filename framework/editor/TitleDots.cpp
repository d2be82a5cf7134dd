/*
 * Turns a title string into dots, and the dots into a path a stage can draw. layoutTitle moves a
 * pen along the characters and hands each outline to flattenGlyph, which appends to one vector
 * through addDot and lineDots. titlePath later walks that vector front to back, so the order of
 * the dots is the drawing order and must be kept. Layout stays in font units with y up; scaling
 * and the flip to y down happen only in titlePath.
 */
#include "framework/editor/TitleDots.h"

#include "platform/ui/text.h"

namespace vorlano::editor {

namespace {

ui::Point lerp(ui::Point a, ui::Point b, double t) { return a + (b - a) * t; }

ui::Point quadAt(ui::Point p0, ui::Point c, ui::Point p1, double t) {
  const double u = 1 - t;
  return p0 * (u * u) + c * (2 * u * t) + p1 * (t * t);
}

ui::Point cubicAt(ui::Point p0, ui::Point c1, ui::Point c2, ui::Point p1, double t) {
  const double u = 1 - t;
  return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t);
}

}  // namespace

void addDot(std::vector<Dot>& dots, int move, double px, double py, double glyphX, int word) {
  dots.push_back(Dot{float(px + glyphX), float(py), word, move});
}

void lineDots(std::vector<Dot>& dots, ui::Point from, ui::Point to, double glyphX, int word) {
  // k starts at 1 because `from` is already the last dot appended; starting at 0 would double it.
  // From x = 0 to x = 28 the dots fall at 2, 4, … 28.
  for (int k = 1; k <= kLineDots; ++k) {
    const ui::Point p = lerp(from, to, double(k) / kLineDots);
    addDot(dots, 0, p.x, p.y, glyphX, word);
  }
}

void flattenGlyph(const ui::Path& outline, double glyphX, int word, std::vector<Dot>& dots) {
  ui::Point current{}, start{};
  outline.apply([&](const ui::PathElement& e) {
    switch (e.type) {
      case ui::PathElementType::MoveTo:
        addDot(dots, 1, e.points[0].x, e.points[0].y, glyphX, word);
        // Both points stay in the glyph's own coordinates, because addDot adds glyphX; adding it
        // here too would shift the glyph twice. `start` is kept for the closing line.
        current = start = e.points[0];
        break;
      case ui::PathElementType::LineTo:
        lineDots(dots, current, e.points[0], glyphX, word);
        current = e.points[0];
        break;
      case ui::PathElementType::QuadTo:
        for (int k = 1; k <= kQuadDots; ++k) {
          const ui::Point p = quadAt(current, e.points[0], e.points[1], double(k) / kQuadDots);
          addDot(dots, 0, p.x, p.y, glyphX, word);
        }
        current = e.points[1];
        break;
      case ui::PathElementType::CurveTo:
        for (int k = 1; k <= kCubicDots; ++k) {
          const ui::Point p = cubicAt(current, e.points[0], e.points[1], e.points[2], double(k) / kCubicDots);
          addDot(dots, 0, p.x, p.y, glyphX, word);
        }
        current = e.points[2];
        break;
      case ui::PathElementType::Close:
        // An outline that has already returned to `start` still gets these dots, all on the same
        // spot.
        lineDots(dots, current, start, glyphX, word);
        current = start;
        break;
    }
  });
}

ui::Font titleFont() { return ui::Font::namedOrBoldSystem("AvenirNext-Heavy", 60); }

TitleDots layoutTitle(std::string_view title, const GlyphSource& glyphs, double spaceAdvance) {
  TitleDots out;
  double x = 0;
  int word = 0;
  for (const char32_t c : ui::decodeUtf8(title)) {
    if (c == U' ') {
      x += spaceAdvance;
      ++word;
      continue;
    }
    const uint32_t glyph = glyphs.glyphFor(c);
    if (glyph == 0) continue;
    const ui::Path outline = glyphs.outline(glyph);
    if (outline.isEmpty()) continue;
    flattenGlyph(outline, x, word, out.dots);
    // With an advance of 40 the next glyph starts 43 further on. The spacing also follows the last
    // glyph, so it counts in `width` and in the scale titlePath derives from it.
    x += glyphs.advance(glyph) + kLetterSpacing;
  }
  out.width = x;
  return out;
}

ui::Path titlePath(const TitleDots& title, const TitlePlacement& at, const TitleDeform& deform, double dx,
                   double dy) {
  ui::Path path;
  // Written as !(width > 0) so that a NaN width is turned away too, before the division below.
  if (title.dots.empty() || !(title.width > 0)) return path;
  // For example, a title 150 wide drawn at width 300 has scale 2, and a dot 10 above a baseline at
  // y0 = 100 lands at 80.
  const double scale = at.width / title.width;
  for (const Dot& d : title.dots) {
    const ui::Point p = deform ? deform(d) : ui::Point{d.x, d.y};
    const ui::Point stage{p.x * scale + at.x0 + dx, at.y0 - p.y * scale + dy};
    if (d.move == 1) {
      path.moveTo(stage);
    } else {
      path.lineTo(stage);
    }
  }
  return path;
}

}  // namespace vorlano::editor
