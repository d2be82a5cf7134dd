// Helpers for the user-interface layer's tests: a view that draws with a lambda, rendering one
// drawing into a window, and pixel predicates.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ui.h"

namespace ui::test {

// A view whose drawing is a lambda and whose flippedness is chosen at construction.
class DrawView : public View {
 public:
  using Draw = std::function<void(GraphicsContext&, const Rect& bounds)>;
  DrawView(const Rect& frame, bool flipped, Draw draw = {}) : View(frame), flipped_(flipped), draw_(std::move(draw)) {}
  bool isFlipped() const override { return flipped_; }
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    if (draw_) draw_(ctx, bounds());
  }

 private:
  bool flipped_;
  Draw draw_;
};

// Renders one drawing into a window of `size` points at `scale` as the whole content.
Snapshot renderDrawing(Size size, bool flipped, double scale, DrawView::Draw draw);

inline bool isBlank(const Snapshot::Pixel& p) { return p.a == 0; }
// Within `tolerance` per channel of an opaque sRGB colour written 0xRRGGBB.
bool near(const Snapshot::Pixel& p, uint32_t rrggbb, int tolerance = 8);
// Number of pixels with any alpha inside / outside a rectangle of device pixels.
int inkInside(const Snapshot& s, int x0, int y0, int x1, int y1);
int inkOutside(const Snapshot& s, int x0, int y0, int x1, int y1);

}  // namespace ui::test
