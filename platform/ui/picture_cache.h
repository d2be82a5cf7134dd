// PictureCache: a piece of drawing kept as a picture at device resolution, so that drawing which
// did not change since the last frame is composited instead of drawn again (a thick stroke of a
// long path or a full-panel gradient costs far more than copying its pixels).
//
// draw() replays the picture when the caller says the drawing is unchanged and the context's
// transform and clip are those of the previous draw; otherwise it draws directly (drawing that
// changes or moves on every frame would only pay for the picture), and the first draw that finds
// both unchanged makes the picture. The picture covers `extents` (user space, as the drawing reaches)
// within the clip; it starts transparent and is composited with source-over, so it stands for
// drawing that uses the normal blend mode only. Contexts with an alpha below 1, another blend
// mode or a text log are drawn into directly.
//
// Owner: the view or layer whose drawing it keeps. Main thread only.
#pragma once

#include <array>
#include <functional>

#include "platform/ui/geometry.h"

struct _cairo_surface;

namespace ui {

class GraphicsContext;

class PictureCache {
 public:
  PictureCache() = default;
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  void draw(GraphicsContext& ctx, const Rect& extents, bool unchanged, const std::function<void(GraphicsContext&)>& drawing);
  // Lets the picture go (the next draw makes a new one).
  void clear();

 private:
  _cairo_surface* picture_ = nullptr;
  // The device transform (six numbers) and the device rectangle (x, y, width, height) of the
  // previous draw, which the picture (when there is one) was made for.
  std::array<double, 6> matrix_{};
  std::array<int, 4> box_{};
};

}  // namespace ui
