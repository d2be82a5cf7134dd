// PixelStrips: the pixels a context's clip leaves, cut into strips of rows, each with a graphics
// context of its own that draws into the same pixels with the same transform and in the same
// pixel coordinates, so that every strip samples and rasterises as the one context would. One
// picture can so be drawn on several threads at once, each strip's context on one thread, and
// everything else of the drawing (the images drawn) private to that thread too
// (Image::sharingPixels). A strip's context is clipped to its rows of the clip's bounding box
// only: a caller that drew under a clip of another shape sets that clip again.
//
// Empty (no strips) when the pixels cannot be reached this way: drawing into a group or into a
// surface other than an ARGB image, or with an alpha below 1 or another blend mode than normal;
// the caller then draws into the context itself.
//
// Made and destroyed on the thread that owns the context, which must not draw until the strips
// are gone (destroying them hands the pixels back).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/graphics_context.h"

struct _cairo_surface;

namespace ui {

class PixelStrips {
 public:
  PixelStrips(GraphicsContext& ctx, size_t count);
  ~PixelStrips();
  PixelStrips(const PixelStrips&) = delete;
  PixelStrips& operator=(const PixelStrips&) = delete;

  size_t size() const { return strips_.size(); }
  GraphicsContext& operator[](size_t i) const { return *strips_[i].context; }

 private:
  struct Strip {
    _cairo_surface* surface = nullptr;
    _cairo* cr = nullptr;
    std::unique_ptr<GraphicsContext> context;
  };
  _cairo_surface* target_ = nullptr;
  std::vector<Strip> strips_;
};

}  // namespace ui
