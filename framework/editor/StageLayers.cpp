/*
 * Helpers that build shape layers, put a pixel buffer on a layer and supply a shared sine table.
 * The two shape-layer functions take fill and stroke in opposite orders, and a swapped pair still
 * compiles.
 */
#include "framework/editor/StageLayers.h"

#include <cmath>

#include "framework/editor/DrawText.h"

namespace vorlano::editor {

std::shared_ptr<ui::ShapeLayer> shapeLayer(ui::Layer& parent, std::optional<ui::Color> fill,
                                           std::optional<ui::Color> stroke, double width) {
  auto layer = ui::ShapeLayer::make();
  layer->setContentsScale(2);
  layer->setFillColor(fill);
  layer->setStrokeColor(stroke);
  layer->setLineWidth(width);
  layer->setLineJoin(ui::LineJoin::Round);
  layer->setLineCap(ui::LineCap::Round);
  parent.addSublayer(layer);
  return layer;
}

// Only configures: adding the layer to root is left to the caller. The frame is taken from root's
// bounds once.
void configureRootShapeLayer(ui::ShapeLayer& layer, const ui::Layer& root, double width,
                             std::optional<ui::Color> stroke, std::optional<ui::Color> fill) {
  layer.setFrame(root.bounds());
  layer.setContentsScale(2);
  layer.setLineJoin(ui::LineJoin::Round);
  layer.setLineWidth(width);
  layer.setStrokeColor(stroke);
  layer.setFillColor(fill);
}

void showPixels(ui::Layer& layer, const uint32_t* pixels, int width, int height) {
  auto image = imageFromPixels(pixels, width, height, space());
  // On failure the layer keeps the contents it had.
  if (!image) return;
  ui::ScopedTransaction transaction;
  layer.setContents(std::move(image));
}

const std::array<float, kSineTableSize>& sineTable() {
  // Built on the first call and kept for the program's life, so references to it stay valid. It
  // holds one period without repeating entry 0 at the end, so an index must wrap at
  // kSineTableSize.
  static const std::array<float, kSineTableSize> table = [] {
    std::array<float, kSineTableSize> t{};
    for (int i = 0; i < kSineTableSize; ++i) t[size_t(i)] = float(std::sin(2 * M_PI * i / kSineTableSize));
    return t;
  }();
  return table;
}

}  // namespace vorlano::editor
