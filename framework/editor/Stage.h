// Stage: the animated backdrop with the plug-in's title, the base of `<Product>Stage_vst3`. It
// holds what every stage shares: the layer tree (a flipped, clipped root layer over the view and
// a backdrop layer that shows the per-pixel bitmap stretched with linear filtering), the bitmap
// itself, the sine table, the title's dots and the title layers.
//
// A product's stage derives from it, builds everything once in prepare() (prepareLayers,
// prepareBitmap, prepareTitle, its maps and layers), and on every panel tick paints `px_` and
// hands it over with showPixels(), rebuilding the title layers' paths with title() only when its
// driving value moved visibly. Its title deformation is deform().
//
// The stage never takes the mouse (clicks reach the controls under it) and is not an
// accessibility element. Owned by the panel; main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/editor/StageLayers.h"
#include "framework/editor/TitleDots.h"
#include "platform/ui/layer.h"
#include "platform/ui/view.h"

namespace vorlano::editor {

class Stage : public ui::View {
 public:
  explicit Stage(const ui::Rect& frame);

  // Builds the layer tree, the bitmap, the maps and the title once; sent by the panel.
  virtual void prepare() = 0;
  // The deformed position of one title dot, in font units (identity by default).
  virtual ui::Point deform(const Dot& dot) const { return {dot.x, dot.y}; }

  bool isFlipped() const override { return true; }
  ui::View* hitTest(ui::Point) override { return nullptr; }
  bool isAccessibilityElement() const override { return false; }

  // The title outline at an offset, in stage coordinates (TitleDots.h).
  ui::Path title(double dx, double dy) const;

  const std::vector<uint32_t>& pixels() const { return px_; }
  int bitmapWidth() const { return w_; }
  int bitmapHeight() const { return h_; }
  const TitleDots& titleDots() const { return title_; }
  const std::shared_ptr<ui::Layer>& rootLayer() const { return root_; }
  const std::shared_ptr<ui::Layer>& backLayer() const { return back_; }

 protected:
  // The common layer tree: a backing layer, root_ (the view's bounds, geometry flipped, masks to
  // bounds) in it and back_ (root_'s bounds, linear magnification) first in root_.
  void prepareLayers();
  // px_ of w × h opaque black pixels.
  void prepareBitmap(int w, int h);
  // title_ of the title in titleFont(), spaces `spaceAdvance` wide, and where it is drawn.
  void prepareTitle(std::string_view title, double spaceAdvance, const TitlePlacement& placement);
  // Hands px_ to back_ (StageLayers.h).
  void showPixels();
  // A rootShapeLayer on root_.
  std::shared_ptr<ui::ShapeLayer> rootShapeLayer(double width, std::optional<ui::Color> stroke,
                                                 std::optional<ui::Color> fill);

  std::vector<uint32_t> px_;
  const std::array<float, kSineTableSize>& sin_ = sineTable();
  int w_ = 0, h_ = 0;
  double t_ = 0;
  std::shared_ptr<ui::Layer> root_, back_;
  std::vector<std::shared_ptr<ui::ShapeLayer>> letters_;
  TitleDots title_;
  TitlePlacement placement_{0, 0, 0};
};

}  // namespace vorlano::editor
