// The layer helpers of the stages: shape-layer factories, the hand-over of a stage's bitmap to a
// layer, and the sine table the plasma formulas index.
//
// Main thread only (layers); the sine table may be read from any thread once made.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/layer.h"

namespace vorlano::editor {

// A layer colour from an optional 0xRRGGBB (the stage tables leave a layer's fill or stroke
// empty for none).
inline std::optional<ui::Color> optionalColour(std::optional<uint32_t> rgb) {
  if (!rgb) return std::nullopt;
  return ui::Color::rgb(*rgb);
}

// A new shape layer with contents scale 2, the given fill and stroke (none where empty), line
// width `width`, round joins and caps, added to `parent` and returned.
std::shared_ptr<ui::ShapeLayer> shapeLayer(ui::Layer& parent, std::optional<ui::Color> fill,
                                           std::optional<ui::Color> stroke, double width);

// A new shape layer over the whole of `root` (frame = root's bounds), contents scale 2, round
// joins, line width `width`, stroke and fill as given, added to `root`; its path is set later.
// rootShapeLayerOf makes it of a shape-layer class of the product's own.
void configureRootShapeLayer(ui::ShapeLayer& layer, const ui::Layer& root, double width,
                             std::optional<ui::Color> stroke, std::optional<ui::Color> fill);
template <class L = ui::ShapeLayer>
std::shared_ptr<L> rootShapeLayerOf(ui::Layer& root, double width, std::optional<ui::Color> stroke,
                                    std::optional<ui::Color> fill) {
  auto layer = std::make_shared<L>();
  configureRootShapeLayer(*layer, root, width, stroke, fill);
  root.addSublayer(layer);
  return layer;
}
inline std::shared_ptr<ui::ShapeLayer> rootShapeLayer(ui::Layer& root, double width, std::optional<ui::Color> stroke,
                                                      std::optional<ui::Color> fill) {
  return rootShapeLayerOf<ui::ShapeLayer>(root, width, stroke, fill);
}

// Shows `width` × `height` pixels written 0xFFRRGGBB (top row first) as `layer`'s contents, in one
// transaction without implicit animations. The pixels are copied into the image, so the caller
// may repaint the buffer at once. Nothing changes for an unusable size.
void showPixels(ui::Layer& layer, const uint32_t* pixels, int width, int height);

// sin(2π i / 4096), i = 0 … 4095; index with a 12-bit mask.
constexpr int kSineTableSize = 4096;
const std::array<float, kSineTableSize>& sineTable();

}  // namespace vorlano::editor
