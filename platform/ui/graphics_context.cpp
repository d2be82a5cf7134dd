/*
 * Draws paths, gradients and images through a borrowed cairo context, keeping alpha, blend mode
 * and interpolation quality in cur_ beside cairo's own state. Each save or layer begin pushes cur_
 * and opens a matching cairo save or group, and restore undoes both, so the two stacks must move
 * together. Shapes are replayed into cairo by emitPath, while setSourceColor and paintGradient
 * work the current alpha into the source. Input that cairo would reject is filtered out
 * beforehand, because a cairo error sticks to the context and stops all later drawing.
 */
#include "platform/ui/graphics_context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

cairo_operator_t operatorFor(BlendMode m) {
  switch (m) {
    case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
    case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
    case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
  }
  return CAIRO_OPERATOR_OVER;
}

cairo_filter_t filterFor(InterpolationQuality q) {
  switch (q) {
    case InterpolationQuality::None: return CAIRO_FILTER_NEAREST;
    case InterpolationQuality::Low: return CAIRO_FILTER_BILINEAR;
    case InterpolationQuality::High: return CAIRO_FILTER_GOOD;
  }
  return CAIRO_FILTER_BILINEAR;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

void addStop(cairo_pattern_t* p, double offset, const Color& c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, clamp01(offset), clamp01(c.red), clamp01(c.green), clamp01(c.blue),
                                    clamp01(c.alpha) * alpha);
}

// Adds the gradient's stops mapped into [lo, hi] of the pattern's own 0 … 1 range.
void addStops(cairo_pattern_t* p, const Gradient& g, double lo, double hi, double alpha) {
  // With lo = 0.5 and hi = 1, a stop at 0.25 lands at 0.625.
  for (const auto& s : g.stops()) addStop(p, lo + s.location * (hi - lo), s.color, alpha);
}

bool finite(double v) { return std::isfinite(v); }

}  // namespace

// The borrowed context may arrive with another fill rule or operator; setting both here makes
// cairo agree with cur_ from the first call.
GraphicsContext::GraphicsContext(cairo_t* cr) : cr_(cr) {
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  applyBlend();
}

bool GraphicsContext::usable(const Color& c) {
  return finite(c.red) && finite(c.green) && finite(c.blue) && finite(c.alpha);
}

// The alpha is fixed into the source at this moment, so a later setAlpha does not change a source
// that is already set.
bool GraphicsContext::setSourceColor(const Color& c) {
  if (!usable(c)) return false;
  cairo_set_source_rgba(cr_, clamp01(c.red), clamp01(c.green), clamp01(c.blue), clamp01(c.alpha) * cur_.alpha);
  return true;
}

void GraphicsContext::applyBlend() { cairo_set_operator(cr_, operatorFor(cur_.blend)); }

void GraphicsContext::save() {
  cairo_save(cr_);
  states_.push_back(cur_);
  // Tells restore that this level is undone by cairo_restore and not by popping a group.
  states_.back().opensGroup = false;
}

void GraphicsContext::beginTransparencyLayer(double opacity) {
  states_.push_back(cur_);
  states_.back().opensGroup = true;
  states_.back().groupOpacity = finite(opacity) ? clamp01(opacity) : 1;
  // cairo_push_group saves the cairo state itself, so this level has no cairo_save of its own.
  cairo_push_group(cr_);
  // The outer alpha and blend mode were pushed above and apply once, to the finished group; left
  // in force here they would count twice.
  cur_.alpha = 1;
  cur_.blend = BlendMode::Normal;
  applyBlend();
}

void GraphicsContext::restore() {
  if (states_.empty()) return;
  const State saved = states_.back();
  states_.pop_back();
  // Must come before the compositing below, since applyBlend reads the blend mode from cur_.
  cur_ = saved;
  if (saved.opensGroup) {
    cairo_pop_group_to_source(cr_);  // brings back the state of the begin
    applyBlend();
    // A layer begun with opacity 0.5 under an alpha of 0.8 is composited at 0.4.
    cairo_paint_with_alpha(cr_, saved.groupOpacity * saved.alpha);
  } else {
    cairo_restore(cr_);
  }
  // The flag has meaning on stacked entries only, and the copy taken back from a layer still
  // carries it.
  cur_.opensGroup = false;
}

// A depth at or above the present one leaves the stack as it is.
void GraphicsContext::restoreToDepth(size_t depth) {
  while (states_.size() > depth) restore();
}

void GraphicsContext::concat(const AffineTransform& t) {
  if (!t.isInvertible()) return;
  // The result must stay invertible too (a product of invertible finite matrices can overflow).
  const AffineTransform next = t.concat(currentTransform());
  if (!next.isInvertible()) return;
  // cairo orders the fields xx, yx, xy, yy, x0, y0, which matches a, b, c, d, tx, ty one for one.
  cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(cr_, &m);
}

void GraphicsContext::translate(double dx, double dy) { concat(AffineTransform::translation(dx, dy)); }
void GraphicsContext::scale(double sx, double sy) { concat(AffineTransform::scaling(sx, sy)); }
void GraphicsContext::rotate(double r) {
  if (finite(r)) concat(AffineTransform::rotation(r));
}

AffineTransform GraphicsContext::currentTransform() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Device y grows downwards, so a y-up space needs a mirroring matrix: a = 2, d = −2 has
// determinant −4, while a = d = 2 has 4. Rotation leaves the sign unchanged.
bool GraphicsContext::isFlipped() const { return currentTransform().determinant() > 0; }

void GraphicsContext::setAlpha(double a) {
  if (finite(a)) cur_.alpha = clamp01(a);
}

void GraphicsContext::setBlendMode(BlendMode m) {
  cur_.blend = m;
  applyBlend();
}

// Replaces whatever path cairo holds. `cur` follows the end of the last element because a
// quadratic curve needs its start point to be converted.
void GraphicsContext::emitPath(const Path& path) {
  cairo_new_path(cr_);
  Point cur{};
  for (const auto& e : path.elements()) {
    const Point* p = e.points;
    switch (e.type) {
      case PathElementType::MoveTo:
        cairo_move_to(cr_, p[0].x, p[0].y);
        cur = p[0];
        break;
      case PathElementType::LineTo:
        cairo_line_to(cr_, p[0].x, p[0].y);
        cur = p[0];
        break;
      case PathElementType::QuadTo: {
        // cairo has cubic curves only. The exact cubic has its control points two thirds of the
        // way from each end to the quadratic's control point: on one axis, start 0, control 3 and
        // end 6 give 2 and 4.
        const Point c1 = cur + (p[0] - cur) * (2.0 / 3.0);
        const Point c2 = p[1] + (p[0] - p[1]) * (2.0 / 3.0);
        cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, p[1].x, p[1].y);
        cur = p[1];
        break;
      }
      case PathElementType::CurveTo:
        cairo_curve_to(cr_, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
        cur = p[2];
        break;
      case PathElementType::Close: {
        cairo_close_path(cr_);
        double x, y;
        // Closing moves the current point back to the start of the subpath, and a curve that
        // follows begins there.
        cairo_get_current_point(cr_, &x, &y);
        cur = {x, y};
        break;
      }
    }
  }
}

void GraphicsContext::clip(const Path& path) {
  emitPath(path);
  // Intersects with the clip already in force and consumes the path; only a restore widens the
  // clip again.
  cairo_clip(cr_);
}

void GraphicsContext::clipToRect(const Rect& r) {
  if (!isFinite(r)) return;
  Path p;
  p.addRect(r);
  clip(p);  // an empty rectangle clips everything away
}

void GraphicsContext::fill(const Path& path, Color color) {
  if (path.isEmpty() || !setSourceColor(color)) return;
  emitPath(path);
  cairo_fill(cr_);
}

void GraphicsContext::fillRect(const Rect& r, Color color) {
  Path p;
  p.addRect(r);
  fill(p, color);
}

void GraphicsContext::stroke(const Path& path, Color color, const StrokeStyle& s) {
  if (path.isEmpty() || !finite(s.width) || s.width <= 0 || !setSourceColor(color)) return;
  cairo_set_line_width(cr_, s.width);
  cairo_set_line_cap(cr_, s.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                          : s.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, s.join == LineJoin::Round    ? CAIRO_LINE_JOIN_ROUND
                           : s.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
  // A limit that is not finite or is below 1 falls back to 10.
  cairo_set_miter_limit(cr_, finite(s.miterLimit) && s.miterLimit >= 1 ? s.miterLimit : 10);
  bool dashOk = !s.dash.empty() && finite(s.dashPhase);
  double sum = 0;
  // One bad entry drops the whole pattern and the line is drawn solid, because cairo treats a
  // negative length or an all-zero list as an error. {4, 2} sums to 6 and is used; {0, 0} sums to
  // 0 and is not.
  for (double d : s.dash) {
    if (!finite(d) || d < 0) dashOk = false;
    sum += d;
  }
  if (dashOk && sum > 0) cairo_set_dash(cr_, s.dash.data(), int(s.dash.size()), s.dashPhase);
  else cairo_set_dash(cr_, nullptr, 0, 0);
  emitPath(path);
  cairo_stroke(cr_);
  // The dash is cairo state and would otherwise carry over to code that strokes through cairo()
  // directly.
  cairo_set_dash(cr_, nullptr, 0, 0);
}

void GraphicsContext::clearRect(const Rect& r) {
  if (!isFinite(r) || r.isEmpty()) return;
  // The bracket keeps the CLEAR operator from outliving this call, so cairo's operator still
  // matches cur_.blend afterwards.
  cairo_save(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void GraphicsContext::paintGradient(const Gradient& g, bool radial, Point p0, double r0, Point p1, double r1,
                                    unsigned extend) {
  if (g.isEmpty() || !isFinite(p0) || !isFinite(p1)) return;
  if (radial && (!finite(r0) || !finite(r1) || r0 < 0 || r1 < 0)) return;
  const bool before = extend & kGradientExtendBefore, after = extend & kGradientExtendAfter;
  // The pattern engine extends both ends or neither. One-sided extension stretches the pattern's
  // range beyond the missing side and makes that stretch transparent.
  double lo = 0, hi = 1;  // where the gradient's own 0 and 1 land in the pattern's range
  if (before != after) {
    if (before) {  // stretch past the end: pattern t = 0 … 2 → gradient 0 … 1 in the first half
      if (radial && r0 + 2 * (r1 - r0) < 0) return;
      // A line from 0 to 10 becomes 0 to 20, so the gradient's own end falls at 0.5 of the
      // pattern.
      p1 = p0 + (p1 - p0) * 2;
      r1 = r0 + 2 * (r1 - r0);
      hi = 0.5;
    } else {  // stretch before the start by as much as the radius allows
      double k = 1;
      // A growing circle can be extended backwards only until its radius reaches 0. With r0 = 10
      // and r1 = 30, k is 0.5, the new start radius is 0 and lo is 1/3, which is where radius 10
      // now lies.
      if (radial && r1 > r0) k = std::min(1.0, r0 / (r1 - r0));
      if (k > 0) {
        p0 = p0 - (p1 - p0) * k;
        r0 = r0 - k * (r1 - r0);
        lo = k / (1 + k);
      }
    }
  }
  cairo_pattern_t* pat = radial ? cairo_pattern_create_radial(p0.x, p0.y, r0, p1.x, p1.y, r1)
                                : cairo_pattern_create_linear(p0.x, p0.y, p1.x, p1.y);
  const double a = cur_.alpha;
  // cairo keeps stops with equal offsets in the order they were added. The clear pair at lo must
  // therefore precede the gradient's stops, and the pair at hi must follow them, to give hard
  // edges there.
  if (lo > 0) {
    addStop(pat, 0, g.stops().front().color, 0);
    addStop(pat, lo, g.stops().front().color, 0);
  }
  addStops(pat, g, lo, hi, a);
  if (hi < 1) {
    addStop(pat, hi, g.stops().back().color, 0);
    addStop(pat, 1, g.stops().back().color, 0);
  }
  // PAD continues the outermost stops, which on a side that is not to be extended are the clear
  // ones added above.
  cairo_pattern_set_extend(pat, (before || after) ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  // Setting a failed pattern as the source would pass its error on to the context.
  if (cairo_pattern_status(pat) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source(cr_, pat);
    cairo_paint(cr_);
  }
  // The context holds its own reference to the source, so this gives up only the one made here.
  cairo_pattern_destroy(pat);
}

void GraphicsContext::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned extend) {
  paintGradient(g, false, start, 0, end, 0, extend);
}

void GraphicsContext::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1,
                                         unsigned extend) {
  paintGradient(g, true, c0, r0, c1, r1, extend);
}

void GraphicsContext::drawLinearGradient(const Gradient& g, const Rect& r, double angleDegrees) {
  if (!isFinite(r) || r.isEmpty() || !finite(angleDegrees)) return;
  const double rad = degrees(angleDegrees);
  const Point dir{std::cos(rad), std::sin(rad)};
  // Half the rectangle's extent along the direction, so the line through the centre just reaches
  // the outermost corners: a 100 × 50 rectangle gives 50 at 0 degrees and 25 at 90.
  const double half = (std::fabs(r.width() * dir.x) + std::fabs(r.height() * dir.y)) / 2;
  save();
  clipToRect(r);
  drawLinearGradient(g, r.center() - dir * half, r.center() + dir * half, kGradientExtendBoth);
  restore();
}

void GraphicsContext::drawRadialGradient(const Gradient& g, const Path& path, Point rel) {
  if (path.isEmpty() || !isFinite(rel)) return;
  const Rect b = path.controlPointBounds();
  const Point c = b.center();
  // In an 80 × 60 box, rel = (0.5, 0) moves the start 20 to the right of the centre, and the end
  // radius below is hypot(40, 30) = 50.
  const Point start{c.x + rel.x * b.width() / 2, c.y + rel.y * b.height() / 2};
  save();
  clip(path);
  drawRadialGradient(g, start, 0, c, std::hypot(b.width() / 2, b.height() / 2), kGradientExtendBoth);
  restore();
}

void GraphicsContext::drawImage(const Image& image, const Rect& dest, double opacity) {
  if (!isFinite(dest) || dest.width() == 0 || dest.height() == 0 || !finite(opacity)) return;
  const double w = image.pixelWidth(), h = image.pixelHeight();
  if (w <= 0 || h <= 0) return;
  // In a y-up space, 20 image rows drawn into y = 10 to 50 get scale −2 and offset 50, so the top
  // of the first row lands at 50 and the bottom of the last at 10.
  const bool flipped = isFlipped();
  // Image rows run top to bottom on the device: in a y-up space the first row sits at maxY.
  AffineTransform t = AffineTransform::translation(dest.minX(), flipped ? dest.minY() : dest.maxY())
                          .prepend(AffineTransform::scaling(dest.width() / w, (flipped ? 1 : -1) * dest.height() / h));
  // The same test as in concat, made before cairo_save so that returning leaves nothing to undo.
  if (!t.isInvertible() || !t.concat(currentTransform()).isInvertible()) return;
  cairo_save(cr_);
  cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(cr_, &m);
  cairo_set_source_surface(cr_, image.surface(), 0, 0);
  cairo_pattern_t* src = cairo_get_source(cr_);
  cairo_pattern_set_filter(src, filterFor(cur_.interpolation));
  cairo_pattern_set_extend(src, CAIRO_EXTEND_PAD);  // crisp edges when scaled
  // From here one unit is one image pixel. PAD repeats the border pixels outwards without end, so
  // this clip is what confines the paint to the image.
  cairo_rectangle(cr_, 0, 0, w, h);
  cairo_clip(cr_);
  cairo_paint_with_alpha(cr_, clamp01(opacity) * cur_.alpha);
  cairo_restore(cr_);
}

}  // namespace ui
