// SlidoraStage_vst3: the editor's animated backdrop over the whole panel: a low-resolution plasma
// swirling around a centre near the trombone, the trombone picture with seven tinted ghosts that
// swing wider with the level and "Viagem", the wobbling layered title and the two dark frames (the knob area and the Viagem
// well). It follows the level and trip the panel's timer hands over (tick).
//
// Without the picture resource it shows only the plasma and the frames, and nothing moves but the
// plasma. Owned by the panel; main thread only; never takes the mouse.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/editor/Stage.h"
#include "platform/ui/image.h"
#include "plugins/slidora/editor/SlidoraStageMath.h"

namespace slidora::editor {

class SlidoraStage_vst3 : public vorlano::editor::Stage {
 public:
  using Stage::Stage;

  // The picture handed over before prepare(); may be null.
  void setPhoto(std::shared_ptr<ui::Image> photo) { photo_ = std::move(photo); }
  void prepare() override;
  void tick(double t, double level, double trip);

  double level() const { return level_; }
  double trip() const { return trip_; }
  const std::vector<std::shared_ptr<ui::Layer>>& ghosts() const { return ghosts_; }
  const std::shared_ptr<ui::Layer>& horn() const { return horn_; }

 private:
  void compose();

  std::shared_ptr<ui::Image> photo_;
  PlasmaMaps maps_;
  std::array<uint32_t, 1024> lut_{};
  double level_ = 0, trip_ = 0;
  std::vector<std::shared_ptr<ui::Layer>> ghosts_;
  std::shared_ptr<ui::Layer> horn_;
  std::vector<TitleGlyph> glyphs_;
  double titleW_ = 0;
};

// The trombone picture from the bundle's resources ("trombone", "png"); null when missing.
std::shared_ptr<ui::Image> loadTrombonePhoto();

}  // namespace slidora::editor
