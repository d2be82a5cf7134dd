// HotVorlanoWave_vst3: the flanger picture under the flanger block: a cosine curve as tall as the
// "Flanger" amount and two dots (left and right channel) riding it with the engine's sweep phase.
// Ignores the mouse; not an accessibility element.
//
// Owned by the panel; main thread only.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/layer.h"
#include "platform/ui/view.h"

namespace hotvorlano::editor {

class HotVorlanoWave_vst3 : public ui::View {
 public:
  explicit HotVorlanoWave_vst3(const ui::Rect& frame) : View(frame) {}

  void prepare();
  void shape(double amount);
  void tick(double phase);
  ui::Point at(double x) const;

  ui::View* hitTest(ui::Point) override { return nullptr; }
  bool isAccessibilityElement() const override { return false; }

  double amount() const { return amt_; }
  ui::Point dot(int i) const { return dot_[i] ? dot_[i]->position() : ui::Point{}; }

 private:
  std::shared_ptr<ui::Layer> root_;
  std::shared_ptr<ui::ShapeLayer> line_;
  std::array<std::shared_ptr<ui::ShapeLayer>, 2> dot_;
  double amt_ = -1;
};

}  // namespace hotvorlano::editor
