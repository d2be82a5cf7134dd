/*
 * Draws the flanger curve and moves two dots along it. prepare() makes the layers, shape()
 * rebuilds the curve when the amount changes, and tick() places the dots by phase. Curve and dots
 * both get their points from at(), which keeps the dots on the line.
 */
#include "plugins/hotvorlano/editor/HotVorlanoWave.h"

#include <optional>

#include "framework/editor/StageLayers.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

namespace hotvorlano::editor {

using vorlano::editor::shapeLayer;

void HotVorlanoWave_vst3::prepare() {
  setLayer(ui::Layer::make());
  setWantsLayer(true);
  root_ = ui::Layer::make();
  root_->setFrame(bounds());
  root_->setGeometryFlipped(true);
  layer()->addSublayer(root_);
  ui::Path back;
  back.addRoundedRect(bounds().insetBy(1.5, 1.5), 16);
  shapeLayer(*root_, ui::Color::rgb(0x4A1440), ui::Color::rgb(0x9A3F78), 2)->setPath(back);
  line_ = shapeLayer(*root_, std::nullopt, ui::Color::rgb(0xB45CFF), 4);
  constexpr uint32_t kDotFill[2] = {0xFFB000, 0xFF1E8C};
  for (int i = 0; i < 2; ++i) {
    dot_[i] = shapeLayer(*root_, ui::Color::rgb(kDotFill[i]), ui::Color::rgb(0xFFF6DC), 2.5);
    ui::Path disc;
    disc.addCircle({0, 0}, 8);
    dot_[i]->setPath(disc);
  }
  // No real amount equals −1, so the first shape() draws the curve even for 0; until then at()
  // uses 0.
  amt_ = -1;
}

ui::Point HotVorlanoWave_vst3::at(double x) const {
  return waveAt(x, bounds().size, amt_ < 0 ? 0 : amt_);
}

void HotVorlanoWave_vst3::shape(double amount) {
  if (amount == amt_ || !line_) return;
  amt_ = amount;
  ui::Path curve;
  for (int k = 0; k <= 60; ++k) k == 0 ? curve.moveTo(at(k / 60.0)) : curve.lineTo(at(k / 60.0));
  ui::ScopedTransaction transaction;
  line_->setPath(curve);
}

void HotVorlanoWave_vst3::tick(double phase) {
  if (!line_) return;
  ui::ScopedTransaction transaction;
  dot_[0]->setPosition(at(fraction(phase)));
  // The second dot runs a quarter of a sweep ahead, wrapped at the end: phase 0.9 gives 1.15,
  // hence 0.15.
  dot_[1]->setPosition(at(fraction(phase + 0.25)));
}

}  // namespace hotvorlano::editor
