// Layers: a retained tree of rectangles with contents, composited over a view's own drawing.
//
// Geometry follows the compositing framework the editors were written for. A layer has bounds
// (an origin and a size in its own coordinates), a position in its superlayer's coordinates and
// an anchor point (0 … 1 of the bounds, default the centre) that sits at that position; an affine
// transform applies about the anchor. A point p of the layer lands in its superlayer at
//     position + transform(p − (bounds.origin + anchorPoint × bounds.size)).
// frame is derived from these; setting it changes the size and position only. Sublayers are
// drawn in order (later on top). geometryFlipped makes the layer's sublayers use coordinates with y
// growing downwards from the top of the bounds; it does not flip the layer's own content.
// Contents images are shown upright, stretched over the bounds, filtered with the magnification
// filter when enlarged and the minification filter when reduced.
// opacity below 1 composites the layer and its sublayers as one group. masksToBounds clips
// contents, content and sublayers to the bounds with the corner radius; the background colour is
// drawn with the corner radius in any case.
//
// A view's backing layer (View::setWantsLayer / setLayer) takes the view's bounds, with y growing
// upwards from the bottom of the view whether the view is flipped or not; a root layer with
// geometryFlipped gives top-left coordinates.
//
// ShapeLayer draws a path: filled (non-zero rule, default opaque black) and stroked (default no
// stroke, width 1), in its own coordinates, above its background and contents.
// A shape that stayed the same (path, look and place on the device) since the previous render
// is composited from a picture kept of it (picture_cache.h).
//
// Transactions exist so that code written for implicit animations reads the same: there are no
// animations here, every change shows at the next render, and begin/commit/disableActions only
// keep count. mediaTime() is in run_loop.h.
//
// Layers are shared (std::shared_ptr): a superlayer holds its sublayers. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/path.h"
#include "platform/ui/picture_cache.h"

namespace ui {

enum class LayerFilter { Linear, Nearest, Trilinear };

class Layer : public std::enable_shared_from_this<Layer> {
 public:
  static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }
  Layer() = default;
  virtual ~Layer();
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // ---- geometry ----
  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& r);
  Point position() const { return position_; }
  void setPosition(Point p);
  Point anchorPoint() const { return anchor_; }
  void setAnchorPoint(Point p);
  Rect frame() const;
  void setFrame(const Rect& r);
  AffineTransform affineTransform() const { return transform_; }
  void setAffineTransform(const AffineTransform& t);
  bool isGeometryFlipped() const { return geometryFlipped_; }
  void setGeometryFlipped(bool f) { geometryFlipped_ = f; }
  // Layer coordinates to superlayer coordinates.
  AffineTransform transformToSuperlayer() const;
  // The sublayers' coordinates to this layer's (geometryFlipped turns them over).
  AffineTransform sublayerTransform() const;

  // ---- look ----
  std::optional<Color> backgroundColor() const { return background_; }
  void setBackgroundColor(std::optional<Color> c) { background_ = c; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r);
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool m) { masksToBounds_ = m; }
  double opacity() const { return opacity_; }
  void setOpacity(double o);
  bool isHidden() const { return hidden_; }
  void setHidden(bool h) { hidden_ = h; }
  std::shared_ptr<const Image> contents() const { return contents_; }
  void setContents(std::shared_ptr<const Image> image) { contents_ = std::move(image); }
  LayerFilter magnificationFilter() const { return magnification_; }
  void setMagnificationFilter(LayerFilter f) { magnification_ = f; }
  LayerFilter minificationFilter() const { return minification_; }
  void setMinificationFilter(LayerFilter f) { minification_ = f; }
  // The interpolation the contents are drawn with over the bounds: the magnification filter's
  // when the bounds are larger than the image, else the minification filter's.
  InterpolationQuality contentsInterpolation() const;
  // Kept for code that sets it; rendering is always at the window's backing resolution.
  double contentsScale() const { return contentsScale_; }
  void setContentsScale(double s) { contentsScale_ = s; }

  // ---- tree ----
  Layer* superlayer() const { return superlayer_; }
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  // Removes `layer` from its old superlayer first. insertSublayer clamps the index.
  void addSublayer(std::shared_ptr<Layer> layer);
  void insertSublayer(std::shared_ptr<Layer> layer, size_t index);
  void removeFromSuperlayer();
  void removeAllSublayers();

  // Draws this layer and its sublayers; `ctx` is in the superlayer's coordinates.
  void render(GraphicsContext& ctx) const;

 protected:
  // The layer's own drawing above background and contents, in layer coordinates.
  virtual void drawContent(GraphicsContext&) const {}

 private:
  Rect bounds_{};
  Point position_{};
  Point anchor_{0.5, 0.5};
  AffineTransform transform_{};
  bool geometryFlipped_ = false;
  std::optional<Color> background_;
  double cornerRadius_ = 0;
  bool masksToBounds_ = false;
  double opacity_ = 1;
  bool hidden_ = false;
  std::shared_ptr<const Image> contents_;
  LayerFilter magnification_ = LayerFilter::Linear;
  LayerFilter minification_ = LayerFilter::Linear;
  double contentsScale_ = 1;
  Layer* superlayer_ = nullptr;
  std::vector<std::shared_ptr<Layer>> sublayers_;
};

class ShapeLayer : public Layer {
 public:
  static std::shared_ptr<ShapeLayer> make() { return std::make_shared<ShapeLayer>(); }

  const Path& path() const { return path_; }
  void setPath(Path p) {
    path_ = std::move(p);
    ++revision_;
  }
  std::optional<Color> fillColor() const { return fill_; }
  void setFillColor(std::optional<Color> c) {
    fill_ = c;
    ++revision_;
  }
  std::optional<Color> strokeColor() const { return stroke_; }
  void setStrokeColor(std::optional<Color> c) {
    stroke_ = c;
    ++revision_;
  }
  double lineWidth() const { return style_.width; }
  void setLineWidth(double w) {
    style_.width = w;
    ++revision_;
  }
  LineCap lineCap() const { return style_.cap; }
  void setLineCap(LineCap c) {
    style_.cap = c;
    ++revision_;
  }
  LineJoin lineJoin() const { return style_.join; }
  void setLineJoin(LineJoin j) {
    style_.join = j;
    ++revision_;
  }
  const std::vector<double>& lineDashPattern() const { return style_.dash; }
  void setLineDashPattern(std::vector<double> d) {
    style_.dash = std::move(d);
    ++revision_;
  }
  double lineDashPhase() const { return style_.dashPhase; }
  void setLineDashPhase(double p) {
    style_.dashPhase = p;
    ++revision_;
  }

 protected:
  void drawContent(GraphicsContext& ctx) const override;

 private:
  void drawShape(GraphicsContext& ctx) const;

  Path path_;
  std::optional<Color> fill_ = Color::black();
  std::optional<Color> stroke_;
  StrokeStyle style_{};
  // A shape that holds still is kept as a picture (picture_cache.h): every change of the path or
  // the look moves the revision on.
  unsigned long revision_ = 0;
  mutable unsigned long drawnRevision_ = ~0ul;
  mutable PictureCache picture_;
};

// Groups of layer changes. No-ops apart from keeping count (see above).
class Transaction {
 public:
  static void begin();
  static void commit();  // ignored without a begin
  static void setDisableActions(bool disable);
  static bool disableActions();
  static int depth();
};

// begin() on construction (with actions disabled unless told otherwise), commit() on destruction.
class ScopedTransaction {
 public:
  explicit ScopedTransaction(bool disableActions = true);
  ~ScopedTransaction();
  ScopedTransaction(const ScopedTransaction&) = delete;
  ScopedTransaction& operator=(const ScopedTransaction&) = delete;
};

}  // namespace ui
