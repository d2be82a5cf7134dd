/*
 * Shared groundwork for animated backdrops: a layer tree, a pixel buffer and a dotted title.
 * prepareLayers must run before rootShapeLayer, which dereferences root_, while showPixels does
 * nothing until back_ exists.
 */
#include "framework/editor/Stage.h"

namespace vorlano::editor {

Stage::Stage(const ui::Rect& frame) : ui::View(frame) {}

void Stage::prepareLayers() {
  setLayer(ui::Layer::make());
  setWantsLayer(true);
  root_ = ui::Layer::make();
  root_->setFrame(bounds());
  root_->setGeometryFlipped(true);
  root_->setMasksToBounds(true);
  layer()->addSublayer(root_);
  back_ = ui::Layer::make();
  back_->setFrame(root_->bounds());
  back_->setMagnificationFilter(ui::LayerFilter::Linear);
  root_->addSublayer(back_);
}

void Stage::prepareBitmap(int w, int h) {
  // Negative sizes become 0 here, before the size_t casts below would turn them into huge counts.
  w_ = w > 0 ? w : 0;
  h_ = h > 0 ? h : 0;
  px_.assign(size_t(w_) * size_t(h_), 0xFF000000u);
}

void Stage::prepareTitle(std::string_view title, double spaceAdvance, const TitlePlacement& placement) {
  title_ = layoutTitle(title, FontGlyphs(titleFont()), spaceAdvance);
  placement_ = placement;
}

void Stage::showPixels() {
  if (back_) editor::showPixels(*back_, px_.data(), w_, h_);
}

std::shared_ptr<ui::ShapeLayer> Stage::rootShapeLayer(double width, std::optional<ui::Color> stroke,
                                                      std::optional<ui::Color> fill) {
  return editor::rootShapeLayer(*root_, width, stroke, fill);
}

ui::Path Stage::title(double dx, double dy) const {
  // The lambda calls the virtual deform for each dot, so a derived stage's override shapes the
  // outline.
  return titlePath(title_, placement_, [this](const Dot& d) { return deform(d); }, dx, dy);
}

}  // namespace vorlano::editor
