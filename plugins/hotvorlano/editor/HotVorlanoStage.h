// HotVorlanoStage_vst3: the amplifier editor's animated backdrop over the whole panel: the band
// plasma (HotVorlanoEditorMath.h) stretched from a 400 × 267 bitmap, the two dark plates behind
// the control groups and the dripping title "HOT VORLANO", which HOT heats and deforms.
//
// Owned by the panel, which ticks it; main thread only.
#pragma once

#include "framework/editor/Stage.h"

namespace hotvorlano::editor {

class HotVorlanoStage_vst3 : public vorlano::editor::Stage {
 public:
  explicit HotVorlanoStage_vst3(const ui::Rect& frame) : Stage(frame) {}

  void prepare() override;
  ui::Point deform(const vorlano::editor::Dot& dot) const override;

  // One step: dt already scaled for reduce motion, hot = HOT / 100.
  void tick(double dt, double hot);
  void paint() noexcept;

  double hot() const { return hot_; }
  double drawnHot() const { return drawn_; }
  double clock() const { return t_; }
  const std::vector<std::shared_ptr<ui::ShapeLayer>>& titleLayers() const { return letters_; }

 private:
  double hot_ = 0;
  double drawn_ = -1;
};

}  // namespace hotvorlano::editor
