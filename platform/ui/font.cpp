/*
 * Builds Font values that point at shared faces from the registry, and turns the faces' font units
 * into points by multiplying by the size and dividing by units per em. Outlines take the same
 * scaling, but travel through FreeType's decompose callbacks into a Path. A Font without a face
 * still answers: its metrics are fixed fractions of the size, its glyph numbers and advances are 0
 * and its outlines are empty.
 */
#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "platform/ui/font_registry.h"

namespace ui {

namespace {

// Zero, negative, NaN and infinite sizes become 12 and large ones are capped, so 5000 gives 4096
// but infinity gives 12.
double usableSize(double size) { return std::isfinite(size) && size > 0 ? std::min(size, 4096.0) : 12.0; }

bool isBoldWeight(FontWeight w) { return w == FontWeight::Semibold || w == FontWeight::Bold || w == FontWeight::Heavy; }

// Walks a FreeType outline into a Path. FreeType ends each contour with an explicit segment back
// to its first point; a straight one is left to the Close element so every contour ends in one
// closing line, like outlines from other font engines.
struct OutlineWalk {
  Path path;
  double scale;
  bool open = false, pendingClosingLine = false;
  Point start{}, pendingLine{};

  Point at(const FT_Vector* v) const { return {double(v->x) * scale, double(v->y) * scale}; }
  // A held line turns out to be an inner segment when another one follows in the same contour. It
  // has to be added first, or the next segment would start from the wrong point.
  void flushLine() {
    if (pendingClosingLine) path.lineTo(pendingLine);
    pendingClosingLine = false;
  }
  // Drops a line still held, because close() draws that edge. With no contour open, as at the
  // first moveTo, it adds nothing.
  void finishContour() {
    pendingClosingLine = false;
    if (open) path.close();
    open = false;
  }
  static int moveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->finishContour();
    w->start = w->at(to);
    w->path.moveTo(w->start);
    w->open = true;
    return 0;
  }
  static int lineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->flushLine();
    const Point p = w->at(to);
    // For a square from (0,0) through (10,0), (10,10) and (0,10), the last line returns to (0,0)
    // and is held, leaving three lines and a Close. Exact comparison works because equal outline
    // coordinates scale to equal doubles.
    if (p == w->start) {
      w->pendingClosingLine = true;
      w->pendingLine = p;
    } else {
      w->path.lineTo(p);
    }
    return 0;
  }
  static int conicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->flushLine();
    w->path.quadTo(w->at(c), w->at(to));
    return 0;
  }
  static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    w->flushLine();
    w->path.curveTo(w->at(c1), w->at(c2), w->at(to));
    return 0;
  }
};

}  // namespace

std::optional<Font> Font::named(std::string_view name, double size) {
  const detail::FontFace* face = detail::faceNamed(name);
  if (!face) return std::nullopt;
  const detail::FontNameRow* row = detail::findNameRow(name);
  // The table's flag wins over the style flag in the font file, so a mapped name has the same
  // weight whichever file answers.
  const bool bold = row ? row->bold : face->bold;
  return Font(face, usableSize(size), bold ? FontWeight::Bold : FontWeight::Regular, false, std::string(name));
}

Font Font::system(double size, FontWeight weight) {
  const bool bold = isBoldWeight(weight);
  return Font(detail::systemFace(bold), usableSize(size), weight, false, bold ? ".System-Bold" : ".System");
}

Font Font::monospacedDigitSystem(double size, FontWeight weight) {
  Font f = system(size, weight);
  f.tabular_ = true;
  return f;
}

Font Font::namedOrBoldSystem(std::string_view name, double size) {
  if (auto f = named(name, size)) return *f;
  return boldSystem(size);
}

std::string Font::filePath() const { return face_ ? face_->path : std::string(); }

double Font::ascender() const { return face_ ? face_->ascender * size_ / face_->unitsPerEm : 0.8 * size_; }
double Font::lineAscent() const {
  return face_ ? std::max(face_->ascender, face_->letterAscender) * size_ / face_->unitsPerEm : 0.8 * size_;
}
// Descenders are negative, so min picks the one reaching farther down: -200 and -250 at 1000 units
// per em and size 20 give -5.
double Font::lineDescent() const {
  return face_ ? std::min(face_->descender, face_->letterDescender) * size_ / face_->unitsPerEm : -0.2 * size_;
}
double Font::descender() const { return face_ ? face_->descender * size_ / face_->unitsPerEm : -0.2 * size_; }
double Font::leading() const { return face_ ? face_->lineGap * size_ / face_->unitsPerEm : 0; }
double Font::capHeight() const { return face_ ? face_->capHeight * size_ / face_->unitsPerEm : 0.7 * size_; }

uint32_t Font::glyphForCharacter(char32_t c) const { return face_ ? face_->glyphFor(c) : 0; }

double Font::advanceForGlyph(uint32_t glyph) const {
  return face_ ? face_->advanceUnits(glyph) * size_ / face_->unitsPerEm : 0;
}

Path Font::pathForGlyph(uint32_t glyph) const {
  if (!face_ || !face_->ft) return {};
  FT_Face ft = face_->ft;
  // Unscaled loading yields font units whatever the size. The result sits in the face's one glyph
  // slot, which the next load on this face overwrites.
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return {};
  OutlineWalk walk;
  walk.scale = size_ / face_->unitsPerEm;
  FT_Outline_Funcs funcs{};
  funcs.move_to = &OutlineWalk::moveTo;
  funcs.line_to = &OutlineWalk::lineTo;
  funcs.conic_to = &OutlineWalk::conicTo;
  funcs.cubic_to = &OutlineWalk::cubicTo;
  if (FT_Outline_Decompose(&ft->glyph->outline, &funcs, &walk) != 0) return {};
  // No move_to follows the last contour, so it is closed here.
  walk.finishContour();
  return std::move(walk.path);
}

}  // namespace ui
