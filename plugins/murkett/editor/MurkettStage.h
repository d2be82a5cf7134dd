// MurkettStage_vst3: the backdrop of the Murkett editor over the whole panel. A plasma of neon
// rings flows out from the dry eye, more turbulent the harder the drive ("dirt"); a dark framed
// panel lies behind the sync selectors and knobs; and the title "DELAY DISTORT TOV" is drawn as
// an extruded neon outline whose middle word the drive slices sideways (MurkettStageMath.h).
//
// The panel ticks it on every refresh with its animation time and the drive as 0 … 1. The dirt
// follows the drive a quarter of the way per tick; the plasma is repainted on every tick, the six
// title paths only when the smoothed dirt has moved by more than 0.004 since they were built.
//
// Ignores the mouse; not an accessibility element. Owned by the panel; main thread only.
#pragma once

#include "framework/editor/Stage.h"
#include "plugins/murkett/editor/MurkettStageMath.h"

namespace murkett::editor {

class MurkettStage_vst3 : public vorlano::editor::Stage {
 public:
  explicit MurkettStage_vst3(const ui::Rect& frame) : Stage(frame) {}

  void prepare() override;
  ui::Point deform(const vorlano::editor::Dot& dot) const override;

  void tick(double t, double dirt);
  // Fills px_ for the current time and dirt.
  void paint() noexcept;

  double dirt() const { return dirt_; }
  double drawnDirt() const { return drawn_; }
  const std::vector<std::shared_ptr<ui::ShapeLayer>>& titleLayers() const { return letters_; }

 private:
  PlasmaMaps maps_;
  double dirt_ = 0;
  double drawn_ = -1;
};

}  // namespace murkett::editor
