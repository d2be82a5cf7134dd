#include "platform/ui/pixel_strips.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

PixelStrips::PixelStrips(GraphicsContext& ctx, size_t count) {
  cairo_t* cr = ctx.cairo();
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (count == 0 || target != cairo_get_target(cr) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || ctx.alpha() < 1 ||
      ctx.blendMode() != BlendMode::Normal)
    return;
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  double cx0, cy0, cx1, cy1;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  cairo_restore(cr);
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  const int px0 = std::clamp(int(std::floor(cx0 + ox)), 0, width), px1 = std::clamp(int(std::ceil(cx1 + ox)), 0, width);
  const int py0 = std::clamp(int(std::floor(cy0 + oy)), 0, height), py1 = std::clamp(int(std::ceil(cy1 + oy)), 0, height);
  if (px1 <= px0 || py1 <= py0) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  target_ = cairo_surface_reference(target);
  count = std::min(count, size_t(py1 - py0));
  strips_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const int sy0 = py0 + int(size_t(py1 - py0) * i / count), sy1 = py0 + int(size_t(py1 - py0) * (i + 1) / count);
    Strip& s = strips_[i];
    // A surface of its own over all of the target's pixels, in the target's pixel coordinates
    // (cairo places image sampling by them, so strips sample exactly as one drawing would),
    // clipped to the strip's rows of the clip's bounding box. Rows, not columns: cairo samples an
    // image along each row from where the row's span starts, so a strip that began inside a span
    // would sample a little differently.
    s.surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_surface_set_device_offset(s.surface, ox, oy);
    s.cr = cairo_create(s.surface);
    const double y0 = std::max(cy0, sy0 - oy), y1 = std::min(cy1, sy1 - oy);
    cairo_rectangle(s.cr, cx0, y0, cx1 - cx0, y1 - y0);
    cairo_clip(s.cr);
    cairo_set_matrix(s.cr, &m);
    s.context = std::make_unique<GraphicsContext>(s.cr);
    s.context->setInterpolationQuality(ctx.interpolationQuality());
  }
}

PixelStrips::~PixelStrips() {
  for (Strip& s : strips_) {
    s.context.reset();
    cairo_destroy(s.cr);
    cairo_surface_flush(s.surface);
    cairo_surface_destroy(s.surface);
  }
  if (target_) {
    cairo_surface_mark_dirty(target_);
    cairo_surface_destroy(target_);
  }
}

}  // namespace ui
