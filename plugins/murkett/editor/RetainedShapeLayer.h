// RetainedShapeLayer: a shape layer that keeps the pixels of its last drawing and composites them
// again while nothing that decides them changed (path, colours, stroke, and the layer's place on
// the device), the way a compositor keeps a layer's backing store. The stage's title is a few
// thousand points stroked up to 17 points wide in six layers, rebuilt only when the drive moves
// visibly: drawing it anew on every render would cost more than everything else on the panel.
//
// The kept pixels lie on the device's own pixel grid, so they are composited one to one and the
// picture is the one the plain shape layer draws (to within the rounding of one extra 8-bit
// step at antialiased edges). Under a transform that rotates, shears or mirrors, or when the
// drawing is very large, it draws directly like a plain shape layer.
//
// Main thread only, like every layer.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/layer.h"

namespace murkett::editor {

class RetainedShapeLayer : public ui::ShapeLayer {
 public:
  static std::shared_ptr<RetainedShapeLayer> make() { return std::make_shared<RetainedShapeLayer>(); }
  // The stage kit's rootShapeLayer in this kind: over the whole of `root`, contents scale 2,
  // round joins, the given width, stroke and fill, added to `root`.
  static std::shared_ptr<RetainedShapeLayer> onRoot(ui::Layer& root, double width, std::optional<ui::Color> stroke,
                                                    std::optional<ui::Color> fill);

  // Whether the last render composited kept pixels (for tests and the benchmark).
  bool lastRenderReused() const { return reused_; }

  // Draws the kept pixels now, for the device placement of the last render, when the drawing
  // changed since (a new path): the next render then only composites. Nothing happens before a
  // first render. A layer touches only itself here, so several layers may prepare on different
  // threads at once while the main thread waits for them.
  void prepare();
  // prepare() for every retained layer among `layers`, in parallel.
  static void prepareAll(const std::vector<std::shared_ptr<ui::ShapeLayer>>& layers);

 protected:
  void drawContent(ui::GraphicsContext& ctx) const override;

 private:
  struct Key {
    ui::Path path;
    std::optional<ui::Color> fill, stroke;
    double width = 0;
    ui::LineCap cap{};
    ui::LineJoin join{};
    ui::AffineTransform device;
  };
  bool keyMatches(const ui::AffineTransform& device) const;
  // Draws the kept pixels for `device`; false when this drawing is not kept (too large).
  bool rasterise(const ui::AffineTransform& device) const;

  mutable std::optional<ui::AffineTransform> lastDevice_;
  mutable std::optional<Key> key_;
  mutable std::shared_ptr<ui::Image> image_;
  mutable ui::Rect devicePlace_;
  mutable bool reused_ = false;
};

}  // namespace murkett::editor
