#include "plugins/murkett/editor/RetainedShapeLayer.h"

#include <cmath>

#include "platform/ui/bitmap_context.h"
#include "platform/ui/graphics_context.h"
#include "plugins/murkett/editor/ParallelDraw.h"

namespace murkett::editor {

namespace {

// Larger drawings are not kept (a stroke the size of the screen is cheap to redo).
constexpr double kMaxKeptPixels = 4096.0 * 4096.0;

bool samePath(const ui::Path& a, const ui::Path& b) {
  const auto& x = a.elements();
  const auto& y = b.elements();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i].type != y[i].type) return false;
    for (int k = 0; k < 3; ++k)
      if (!(x[i].points[k] == y[i].points[k])) return false;
  }
  return true;
}

// Scaling (mirrored or not) and translation only: the drawing stays on the device's pixel grid.
bool keepable(const ui::AffineTransform& t) { return t.b == 0 && t.c == 0 && t.isFinite() && t.isInvertible(); }

}  // namespace

std::shared_ptr<RetainedShapeLayer> RetainedShapeLayer::onRoot(ui::Layer& root, double width,
                                                               std::optional<ui::Color> stroke,
                                                               std::optional<ui::Color> fill) {
  auto layer = make();
  layer->setFrame(root.bounds());
  layer->setContentsScale(2);
  layer->setLineJoin(ui::LineJoin::Round);
  layer->setLineWidth(width);
  layer->setStrokeColor(stroke);
  layer->setFillColor(fill);
  root.addSublayer(layer);
  return layer;
}

bool RetainedShapeLayer::keyMatches(const ui::AffineTransform& device) const {
  return key_ && image_ && key_->device == device && key_->fill == fillColor() && key_->stroke == strokeColor() &&
         key_->width == lineWidth() && key_->cap == lineCap() && key_->join == lineJoin() &&
         samePath(key_->path, path());
}

bool RetainedShapeLayer::rasterise(const ui::AffineTransform& device) const {
  // The device pixels the drawing can touch: the path's points, grown by the stroke's reach
  // (half its width, up to the miter limit at joins) and one pixel of antialiasing.
  const ui::Rect b = path().controlPointBounds();
  const double reach = strokeColor() ? lineWidth() / 2 * (lineJoin() == ui::LineJoin::Miter ? 10 : 1) : 0;
  const ui::Point p0 = device.apply({b.minX() - reach, b.minY() - reach});
  const ui::Point p1 = device.apply({b.maxX() + reach, b.maxY() + reach});
  const double x0 = std::floor(std::min(p0.x, p1.x)) - 1, y0 = std::floor(std::min(p0.y, p1.y)) - 1;
  const double x1 = std::ceil(std::max(p0.x, p1.x)) + 1, y1 = std::ceil(std::max(p0.y, p1.y)) + 1;
  if (!((x1 - x0) * (y1 - y0) <= kMaxKeptPixels)) return false;
  ui::BitmapContext bitmap(int(x1 - x0), int(y1 - y0), ui::PixelLayout::ARGB32LEPremultiplied);
  if (!bitmap.valid()) return false;
  ui::GraphicsContext& off = bitmap.context();
  // Device space of the window, moved to the bitmap's corner, then the layer's own space.
  off.translate(0, y1 - y0);
  off.scale(1, -1);
  off.translate(-x0, -y0);
  off.concat(device);
  ui::ShapeLayer::drawContent(off);
  image_ = bitmap.makeImage();
  devicePlace_ = {x0, y0, x1 - x0, y1 - y0};
  key_ = Key{path(), fillColor(), strokeColor(), lineWidth(), lineCap(), lineJoin(), device};
  return image_ != nullptr;
}

void RetainedShapeLayer::prepare() {
  if (lastDevice_ && !path().isEmpty() && lineDashPattern().empty() && !keyMatches(*lastDevice_))
    rasterise(*lastDevice_);
}

void RetainedShapeLayer::prepareAll(const std::vector<std::shared_ptr<ui::ShapeLayer>>& layers) {
  std::vector<RetainedShapeLayer*> retained;
  for (const auto& l : layers)
    if (auto* r = dynamic_cast<RetainedShapeLayer*>(l.get())) retained.push_back(r);
  try {
    drawInParallel(retained.size(), unsigned(retained.size()), 1, [&](size_t i, unsigned) { retained[i]->prepare(); });
  } catch (...) {
    // A layer left unprepared keeps its old key and draws itself afresh when rendered.
  }
}

void RetainedShapeLayer::drawContent(ui::GraphicsContext& ctx) const {
  reused_ = false;
  if (path().isEmpty()) return;
  const ui::AffineTransform device = ctx.currentTransform();
  lastDevice_ = device;
  if (!keepable(device) || !lineDashPattern().empty()) {
    ui::ShapeLayer::drawContent(ctx);
    return;
  }
  if (keyMatches(device)) {
    reused_ = true;
  } else if (!rasterise(device)) {
    ui::ShapeLayer::drawContent(ctx);
    return;
  }
  ctx.save();
  ctx.concat(device.inverted());  // device pixels: the kept image lands one to one
  ctx.setInterpolationQuality(ui::InterpolationQuality::None);
  ctx.drawImage(*image_, devicePlace_);
  ctx.restore();
}

}  // namespace murkett::editor
