/*
 * Turns UTF-8 text into positioned glyphs and paints them with cairo. Text is decoded to code
 * points, each is shaped on its own into a glyph and an advance, and each paragraph is then cut
 * into lines by the chosen line-break mode. measureString and drawString both go through
 * layoutString, so measured and drawn sizes come from the same advances. Positions are in points
 * with y growing downwards; drawString sets up a matching space before it paints.
 */
#include "platform/ui/text.h"

#include <cairo.h>

#include <algorithm>

#include "platform/ui/font_registry.h"
#include "platform/ui/graphics_context.h"

namespace ui {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEllipsis = 0x2026;

// A character after its face and glyph are chosen but before it has a place on a line. Wrapping
// and truncation work on these, and makeLine turns them into positions.
struct Shaped {
  char32_t c;
  const detail::FontFace* face;
  uint32_t glyph;
  double advance;  // pen advance
  double offset;   // drawing origin after the pen position (centres tabular digits)
};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x00A0; }

Shaped shape(const Font& font, char32_t c) {
  if (c == '\t') c = ' ';
  const detail::FontFace* primary = font.face();
  // The weight matters here only for picking a fallback face of similar heaviness.
  const bool bold = font.weight() == FontWeight::Semibold || font.weight() == FontWeight::Bold ||
                    font.weight() == FontWeight::Heavy;
  const double size = font.size();
  auto make = [&](const detail::FontFace* f, uint32_t g) {
    const double scale = size / f->unitsPerEm;
    Shaped s{c, f, g, f->advanceUnits(g) * scale, 0};
    // A digit narrower than the widest one is centred in a cell of that width. With a cell of 8
    // and an advance of 5, the offset is 1.5 and the pen moves by 8, so columns of digits line up.
    if (font.hasTabularDigits() && c >= '0' && c <= '9' && f->maxDigitAdvance > 0) {
      const double cell = f->maxDigitAdvance * scale;
      s.offset = (cell - s.advance) / 2;
      s.advance = cell;
    }
    return s;
  };
  // Glyph 0 means that the face lacks the character. The font's own face is tried first, then a
  // fallback, then the own face's glyph 0; with no face at all the character stays in the text but
  // has no width.
  if (primary)
    if (const uint32_t g = primary->glyphFor(c)) return make(primary, g);
  if (const detail::FontFace* f = detail::fallbackFace(c, bold, primary)) return make(f, f->glyphFor(c));
  if (primary) return make(primary, 0);  // the face's "missing" glyph
  return {c, nullptr, 0, 0, 0};
}

// Sums the advances of the half-open range from..to, trailing spaces included.
double widthOf(const std::vector<Shaped>& s, size_t from, size_t to) {
  double w = 0;
  for (size_t i = from; i < to; ++i) w += s[i].advance;
  return w;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Runs the pen along the glyphs and records where each starts. Width is taken at the last
// character that is not a space, so trailing spaces keep their glyphs and text but do not shift
// centred or right-aligned lines.
TextLine makeLine(const std::vector<Shaped>& glyphs) {
  TextLine line;
  double pen = 0, visible = 0;
  for (const auto& s : glyphs) {
    line.glyphs.push_back({s.face, s.glyph, s.c, pen + s.offset, s.advance});
    appendUtf8(line.text, s.c);
    pen += s.advance;
    if (!isSpace(s.c)) visible = pen;
  }
  line.width = visible;
  return line;
}

// Fills each line greedily, then steps back to the last space if a word was cut. With characters
// 10 wide and a limit of 45, "ab cd" first takes "ab c", then goes back to "ab " and puts "cd" on
// the next line. An empty paragraph yields no line, so the caller handles that case.
void wrap(const std::vector<Shaped>& para, double maxWidth, std::vector<TextLine>& out) {
  size_t start = 0;
  while (start < para.size()) {
    double w = 0;
    size_t end = start, lastBreak = 0;  // lastBreak: index after the last space, 0 = none
    while (end < para.size()) {
      const Shaped& s = para[end];
      // Spaces never cause a break, so they may hang past the edge. The end > start test lets a
      // line take at least one character even if that is too wide; without it the outer loop would
      // not move on.
      if (!isSpace(s.c) && end > start && w + s.advance > maxWidth) break;
      w += s.advance;
      ++end;
      if (isSpace(s.c)) lastBreak = end;
    }
    // With no space on the line, end stays where it is and the word is split between characters.
    if (end < para.size() && lastBreak > start) end = lastBreak;
    // Spaces at a break stay at the end of the line they follow.
    while (end < para.size() && isSpace(para[end].c)) ++end;
    out.push_back(makeLine(std::vector<Shaped>(para.begin() + long(start), para.begin() + long(end))));
    start = end;
  }
}

TextLine truncateMiddle(const Font& font, const std::vector<Shaped>& para, double maxWidth) {
  // An empty paragraph has width 0 and returns here, so n - 1 below cannot wrap around.
  if (widthOf(para, 0, para.size()) <= maxWidth) return makeLine(para);
  const Shaped ellipsis = shape(font, kEllipsis);
  const size_t n = para.size();
  // Tries the longest result first, dropping one more character each time. The front gets the odd
  // one: of 10 characters, keep = 9 leaves 5 before the ellipsis and 4 after it.
  for (size_t keep = n - 1; keep > 0; --keep) {
    const size_t front = (keep + 1) / 2, back = keep / 2;
    if (widthOf(para, 0, front) + ellipsis.advance + widthOf(para, n - back, n) <= maxWidth) {
      std::vector<Shaped> line(para.begin(), para.begin() + long(front));
      line.push_back(ellipsis);
      line.insert(line.end(), para.end() - long(back), para.end());
      return makeLine(line);
    }
  }
  // Not even one character fits beside the ellipsis, so it stands alone, however narrow the box.
  return makeLine({ellipsis});
}

// The rectangle of device pixels that covers `r` of the current user space.
Rect deviceRect(const AffineTransform& toDevice, const Rect& r) {
  // All four corners are mapped because a rotation or a flip can make any of them the outermost.
  const Point corners[4] = {toDevice.apply({r.minX(), r.minY()}), toDevice.apply({r.maxX(), r.minY()}),
                            toDevice.apply({r.minX(), r.maxY()}), toDevice.apply({r.maxX(), r.maxY()})};
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Point& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect deviceRect(const GraphicsContext& ctx, const Rect& r) { return deviceRect(ctx.currentTransform(), r); }

// The device pixels the outlines of a run of glyphs cover (its ink), without drawing.
Rect deviceExtentOfGlyphs(cairo_t* cr, const std::vector<cairo_glyph_t>& run) {
  // The path is cleared before and after, so that an earlier path does not count in the extents
  // and the glyph outlines are not left for a later fill or stroke.
  cairo_new_path(cr);
  cairo_glyph_path(cr, run.data(), int(run.size()));
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  if (!(x1 > x0) || !(y1 > y0)) return {};
  cairo_matrix_t m;
  // cairo reports path extents in user space, so they still have to go through the current matrix.
  cairo_get_matrix(cr, &m);
  return deviceRect(AffineTransform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}, {x0, y0, x1 - x0, y1 - y0});
}

cairo_font_options_t* fontOptions() {
  // Built on first use and kept for the life of the process. Hinting is off, so that glyphs scale
  // evenly and agree with the unrounded advances from shape().
  static cairo_font_options_t* opts = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    return o;
  }();
  return opts;
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += char32_t(b);
      ++i;
      continue;
    }
    int extra = 0;
    // min is the smallest code point that needs this many bytes. It rejects overlong forms: C1 81
    // decodes to 0x41, which is below 0x80.
    char32_t cp = 0, min = 0;
    if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07, min = 0x10000;
    else {
      out += kReplacement;
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + size_t(k) >= s.size()) {
        ok = false;
        break;
      }
      const auto c = static_cast<unsigned char>(s[i + size_t(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += kReplacement;
      // Only the lead byte is skipped, so decoding picks up again at the very next byte. A cut-off
      // E2 82 at the end therefore gives two replacement characters, one for each byte.
      ++i;
      continue;
    }
    out += cp;
    i += size_t(extra) + 1;
  }
  return out;
}

TextLayout layoutString(std::string_view text, const Font& font, double width, LineBreak lineBreak) {
  TextLayout layout;
  layout.ascender = font.lineAscent();
  layout.lineHeight = layout.ascender - font.lineDescent() + font.leading();
  // Written as a negation so that NaN counts as unlimited too.
  const bool unlimited = !(width > 0) || !std::isfinite(width);
  const std::u32string chars = decodeUtf8(text);
  std::vector<Shaped> para;
  // Ends the current paragraph and empties para for the next one. An empty paragraph still adds a
  // line, so blank lines keep their height.
  auto finishParagraph = [&] {
    if (unlimited || lineBreak == LineBreak::Clip) layout.lines.push_back(makeLine(para));
    else if (lineBreak == LineBreak::TruncateMiddle) layout.lines.push_back(truncateMiddle(font, para, width));
    else if (para.empty()) layout.lines.push_back({});
    else wrap(para, width, layout.lines);
    para.clear();
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
      // A CR LF pair counts as one break, not two.
      if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
      finishParagraph();
      continue;
    }
    if (c < 0x20 && c != '\t') continue;  // other control characters take no room
    para.push_back(shape(font, c));
  }
  // Runs even when nothing follows the last break: empty text gives one line, and "a" with a line
  // feed after it gives two.
  finishParagraph();
  return layout;
}

Size measureString(std::string_view text, const Font& font) {
  // Width 0 means unlimited, so each paragraph stays on one line.
  const TextLayout layout = layoutString(text, font, 0, LineBreak::Clip);
  double w = 0;
  for (const auto& line : layout.lines) w = std::max(w, line.width);
  return {w, layout.lineHeight * double(layout.lines.size())};
}

void drawString(GraphicsContext& ctx, std::string_view text, const Rect& rect, const TextAttributes& attrs) {
  if (!isFinite(rect) || !(rect.width() > 0) || !(rect.height() > 0) || !GraphicsContext::usable(attrs.color))
    return;
  const TextLayout layout = layoutString(text, attrs.font, rect.width(), attrs.lineBreak);
  cairo_t* cr = ctx.cairo();
  std::vector<TextInk>* log = ctx.textLog();
  ctx.save();
  // A local space with its origin at the rectangle's visual top left and y growing downwards.
  if (ctx.isFlipped()) {
    ctx.translate(rect.x(), rect.y());
  } else {
    // In an unflipped space the visual top is maxY; the negative scale then makes y grow
    // downwards, as the layout expects.
    ctx.translate(rect.x(), rect.maxY());
    ctx.scale(1, -1);
  }
  ctx.setSourceColor(attrs.color);
  cairo_set_font_options(cr, fontOptions());
  Rect ink{};
  bool inked = false;
  std::vector<cairo_glyph_t> run;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const double top = double(i) * layout.lineHeight;
    // The first line is drawn even in a rectangle shorter than a line; later ones are dropped once
    // their top reaches the bottom edge.
    if (i > 0 && top >= rect.height()) break;
    const TextLine& line = layout.lines[i];
    const double baseline = top + layout.ascender;
    double x0 = 0;
    if (attrs.alignment == TextAlignment::Center) x0 = (rect.width() - line.width) / 2;
    else if (attrs.alignment == TextAlignment::Right) x0 = rect.width() - line.width;
    size_t k = 0;
    // cairo draws with one face at a time, so neighbouring glyphs of the same face go out
    // together. The inner loop moves k past the run before the checks, so a run without a usable
    // face is skipped and the loop still advances.
    while (k < line.glyphs.size()) {
      const detail::FontFace* face = line.glyphs[k].face;
      run.clear();
      for (; k < line.glyphs.size() && line.glyphs[k].face == face; ++k)
        run.push_back({line.glyphs[k].glyph, x0 + line.glyphs[k].x, baseline});
      if (!face || !face->cairo || cairo_font_face_status(face->cairo) != CAIRO_STATUS_SUCCESS) continue;
      cairo_set_font_face(cr, face->cairo);
      cairo_set_font_size(cr, attrs.font.size());
      cairo_show_glyphs(cr, run.data(), int(run.size()));
      if (log) {
        // Must be measured while the face, size and transform of this run are still set.
        const Rect r = deviceExtentOfGlyphs(cr, run);
        if (!r.isEmpty()) ink = inked ? ink.unionWith(r) : r, inked = true;
      }
    }
  }
  ctx.restore();
  // rect is in the caller's space, so it is mapped only after restore() has undone the local one;
  // ink is already in device pixels.
  if (log) log->push_back({std::string(text), deviceRect(ctx, rect), ink});
}

}  // namespace ui
