/*
 * Keeps a tree of layers and draws it from back to front into a graphics context. Rendering
 * recurses from one layer: it maps its coordinates into its parent's, paints its background,
 * contents and own drawing, then its sublayers. Parents own their children through shared pointers
 * while children hold a plain pointer back, so an edit of the tree must change both sides. Shape
 * layers join the same pass but hand their drawing to a picture cache. Transactions share one
 * depth and one flag across the program.
 */
#include "platform/ui/layer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphics_context.h"

namespace ui {

namespace {

int gTransactionDepth = 0;
bool gDisableActions = false;

InterpolationQuality qualityFor(LayerFilter f) {
  switch (f) {
    case LayerFilter::Nearest: return InterpolationQuality::None;
    case LayerFilter::Linear: return InterpolationQuality::Low;
    case LayerFilter::Trilinear: return InterpolationQuality::High;
  }
  // Reached only by a value outside the enumerators, which then filters as Linear does.
  return InterpolationQuality::Low;
}

}  // namespace

// Sublayers held elsewhere can outlive this layer, so their plain back pointers are cleared to
// keep them from dangling.
Layer::~Layer() {
  for (auto& s : sublayers_) s->superlayer_ = nullptr;
}

// A rectangle that is not finite is ignored and the old bounds stay; the other geometry setters
// treat bad input the same way.
void Layer::setBounds(const Rect& r) {
  if (isFinite(r)) bounds_ = r;
}

void Layer::setPosition(Point p) {
  if (isFinite(p)) position_ = p;
}

void Layer::setAnchorPoint(Point p) {
  if (isFinite(p)) anchor_ = p;
}

void Layer::setAffineTransform(const AffineTransform& t) {
  if (t.isFinite()) transform_ = t;
}

void Layer::setCornerRadius(double r) {
  if (std::isfinite(r)) cornerRadius_ = std::max(0.0, r);
}

void Layer::setOpacity(double o) {
  if (std::isfinite(o)) opacity_ = std::clamp(o, 0.0, 1.0);
}

InterpolationQuality Layer::contentsInterpolation() const {
  if (!contents_) return qualityFor(minification_);
  // One enlarged axis is enough: a 100 × 100 image over 200 × 50 bounds takes the magnification
  // filter.
  const bool enlarged = bounds_.width() > contents_->pixelWidth() || bounds_.height() > contents_->pixelHeight();
  return qualityFor(enlarged ? magnification_ : minification_);
}

// The steps apply left to right and give y' = maxY − (y − bounds.y). With bounds starting at y 10
// and 100 high, a sublayer's y 10 lands on 110, the top edge, and 30 lands on 90.
AffineTransform Layer::sublayerTransform() const {
  if (!geometryFlipped_) return {};
  return AffineTransform::translation(0, -bounds_.y())
      .concat(AffineTransform::scaling(1, -1))
      .concat(AffineTransform::translation(0, bounds_.maxY()));
}

// The anchor is moved to the origin before the transform, so rotation and scale pivot on it.
// Bounds of 100 × 50 at the origin, the default anchor, no transform and position (200, 100) put
// the corner (0, 0) at (150, 75).
AffineTransform Layer::transformToSuperlayer() const {
  const Point a{bounds_.x() + anchor_.x * bounds_.width(), bounds_.y() + anchor_.y * bounds_.height()};
  return AffineTransform::translation(-a.x, -a.y).concat(transform_).concat(
      AffineTransform::translation(position_.x, position_.y));
}

Rect Layer::frame() const {
  const AffineTransform t = transformToSuperlayer();
  // All four corners are mapped because a rotation can make any of them the extreme one; the
  // result is their upright bounding box.
  const Point corners[4] = {t.apply({bounds_.minX(), bounds_.minY()}), t.apply({bounds_.maxX(), bounds_.minY()}),
                            t.apply({bounds_.maxX(), bounds_.maxY()}), t.apply({bounds_.minX(), bounds_.maxY()})};
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Point& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void Layer::setFrame(const Rect& r) {
  if (!isFinite(r)) return;
  bounds_.size = r.size;
  position_ = {r.x() + anchor_.x * r.width(), r.y() + anchor_.y * r.height()};
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) { insertSublayer(std::move(layer), sublayers_.size()); }

void Layer::insertSublayer(std::shared_ptr<Layer> layer, size_t index) {
  if (!layer || layer.get() == this) return;
  for (const Layer* up = superlayer_; up; up = up->superlayer_)
    if (up == layer.get()) return;  // would make a cycle
  layer->removeFromSuperlayer();
  layer->superlayer_ = this;
  // The index is clamped after the removal, which may have shortened this same list: moving A to
  // index 3 of [A, B, C] finds [B, C] and appends at 2.
  sublayers_.insert(sublayers_.begin() + long(std::min(index, sublayers_.size())), std::move(layer));
}

void Layer::removeFromSuperlayer() {
  Layer* parent = superlayer_;
  if (!parent) return;
  superlayer_ = nullptr;
  auto& subs = parent->sublayers_;
  // Keep this layer alive until the removal is done, whoever else holds it.
  auto it = std::find_if(subs.begin(), subs.end(), [this](const auto& l) { return l.get() == this; });
  if (it == subs.end()) return;
  const std::shared_ptr<Layer> keep = *it;
  subs.erase(it);
}

void Layer::removeAllSublayers() {
  for (auto& s : sublayers_) s->superlayer_ = nullptr;
  sublayers_.clear();
}

void Layer::render(GraphicsContext& ctx) const {
  if (hidden_ || opacity_ <= 0) return;
  const AffineTransform toSuper = transformToSuperlayer();
  if (!toSuper.isInvertible()) return;  // collapsed to nothing
  const size_t depth = ctx.saveDepth();
  ctx.save();
  ctx.concat(toSuper);
  if (opacity_ < 1) ctx.beginTransparencyLayer(opacity_);
  Path shape;
  shape.addRoundedRect(bounds_, cornerRadius_);
  if (background_) ctx.fill(shape, *background_);
  // Clipping comes after the background, which has the rounded shape already, and before
  // everything that must be cut to it.
  if (masksToBounds_) ctx.clip(shape);
  if (contents_) {
    ctx.setInterpolationQuality(contentsInterpolation());
    ctx.drawImage(*contents_, bounds_);
  }
  drawContent(ctx);
  if (!sublayers_.empty()) {
    if (geometryFlipped_) ctx.concat(sublayerTransform());
    for (const auto& s : sublayers_) s->render(ctx);
  }
  // Unwinds the save, any clip, group and flip in one step, so the next sibling starts from the
  // parent's state.
  ctx.restoreToDepth(depth);
}

void ShapeLayer::drawShape(GraphicsContext& ctx) const {
  if (fill_) ctx.fill(path_, *fill_);
  if (stroke_) ctx.stroke(path_, *stroke_, style_);
}

void ShapeLayer::drawContent(GraphicsContext& ctx) const {
  if (path_.isEmpty()) return;
  // Compares path and look only. The first draw never matches, since the drawn revision starts at
  // the largest value and the counter at 0.
  const bool unchanged = drawnRevision_ == revision_;
  drawnRevision_ = revision_;
  // How far ink reaches past the path's points: half the stroke, times the miter limit at
  // miter joins and √2 at square caps, and a pixel of antialiasing.
  double reach = 0;
  if (stroke_ && std::isfinite(style_.width) && style_.width > 0) {
    const double miter = std::isfinite(style_.miterLimit) && style_.miterLimit >= 1 ? style_.miterLimit : 10;
    // For width 4 and miter limit 10 the reach is 2 × 10 = 20; with round joins it is 2 × √2,
    // about 2.83.
    reach = style_.width / 2 * std::max(style_.join == LineJoin::Miter ? miter : 1.0, std::sqrt(2.0));
  }
  Rect ink = path_.controlPointBounds();
  ink = {ink.minX() - reach - 1, ink.minY() - reach - 1, ink.width() + 2 * reach + 2, ink.height() + 2 * reach + 2};
  picture_.draw(ctx, ink, unchanged, [this](GraphicsContext& c) { drawShape(c); });
}

void Transaction::begin() { ++gTransactionDepth; }

// The flag belongs to the whole nest: disabling actions in an inner transaction lasts until the
// outermost commit clears it.
void Transaction::commit() {
  if (gTransactionDepth == 0) return;
  if (--gTransactionDepth == 0) gDisableActions = false;
}

void Transaction::setDisableActions(bool d) { gDisableActions = d; }
bool Transaction::disableActions() { return gDisableActions; }
int Transaction::depth() { return gTransactionDepth; }

ScopedTransaction::ScopedTransaction(bool disableActions) {
  Transaction::begin();
  if (disableActions) Transaction::setDisableActions(true);
}

ScopedTransaction::~ScopedTransaction() { Transaction::commit(); }

}  // namespace ui
