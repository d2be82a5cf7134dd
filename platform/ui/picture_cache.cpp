#include "platform/ui/picture_cache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/graphics_context.h"

namespace ui {

namespace {

// The device pixels `extents` covers inside the clip, rounded out; empty when none.
std::array<int, 4> deviceBox(cairo_t* cr, const Rect& extents) {
  double xs[4] = {extents.minX(), extents.maxX(), extents.maxX(), extents.minX()};
  double ys[4] = {extents.minY(), extents.minY(), extents.maxY(), extents.maxY()};
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    x0 = std::min(x0, xs[i]);
    x1 = std::max(x1, xs[i]);
    y0 = std::min(y0, ys[i]);
    y1 = std::max(y1, ys[i]);
  }
  // A device pixel of antialiasing around it, whatever the scale.
  x0 -= 1;
  y0 -= 1;
  x1 += 1;
  y1 += 1;
  // The clip, in device space.
  double cx0, cy0, cx1, cy1;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  cairo_restore(cr);
  x0 = std::max(x0, cx0);
  y0 = std::max(y0, cy0);
  x1 = std::min(x1, cx1);
  y1 = std::min(y1, cy1);
  if (!(x1 > x0 && y1 > y0) || !std::isfinite(x0 + y0 + x1 + y1)) return {0, 0, 0, 0};
  const int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0));
  return {ix0, iy0, int(std::ceil(x1)) - ix0, int(std::ceil(y1)) - iy0};
}

}  // namespace

PictureCache::~PictureCache() { clear(); }

void PictureCache::clear() {
  if (picture_) cairo_surface_destroy(picture_);
  picture_ = nullptr;
}

void PictureCache::draw(GraphicsContext& ctx, const Rect& extents, bool unchanged,
                        const std::function<void(GraphicsContext&)>& drawing) {
  if (ctx.alpha() < 1 || ctx.blendMode() != BlendMode::Normal || ctx.textLog() || !isFinite(extents)) {
    clear();
    drawing(ctx);
    return;
  }
  cairo_t* cr = ctx.cairo();
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const std::array<double, 6> matrix{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
  const std::array<int, 4> box = deviceBox(cr, extents);
  if (box[2] <= 0 || box[3] <= 0) return;  // nothing of it can show
  const bool sameFrame = matrix == matrix_ && box == box_;
  matrix_ = matrix;
  box_ = box;
  // A clip that is not a set of rectangles cannot be given to the picture: such drawing is drawn
  // directly.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  const bool rectangles = clip->status == CAIRO_STATUS_SUCCESS;
  if (!unchanged || !sameFrame || !rectangles) {
    // Drawing that changes or moves is drawn directly until it holds still for a frame.
    cairo_rectangle_list_destroy(clip);
    clear();
    drawing(ctx);
    return;
  }
  if (!picture_) {
    picture_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box[2], box[3]);
    if (cairo_surface_status(picture_) != CAIRO_STATUS_SUCCESS) {
      cairo_rectangle_list_destroy(clip);
      clear();
      drawing(ctx);
      return;
    }
    cairo_surface_set_device_offset(picture_, -box[0], -box[1]);
    cairo_t* pc = cairo_create(picture_);
    // The same clip as the target's: cairo rasterises antialiased edges differently with and
    // without one, and the picture must show what direct drawing shows.
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      cairo_rectangle(pc, r.x, r.y, r.width, r.height);
    }
    cairo_clip(pc);
    cairo_set_matrix(pc, &m);
    {
      GraphicsContext inner(pc);
      inner.setInterpolationQuality(ctx.interpolationQuality());
      drawing(inner);
    }
    cairo_destroy(pc);
    cairo_surface_flush(picture_);
  }
  cairo_rectangle_list_destroy(clip);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(cr, picture_, 0, 0);  // the device offset places it
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, box[0], box[1], box[2], box[3]);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace ui
