// RitmelloStage_vst3: the percussion editor's animated backdrop over the whole panel: the warm
// pixel field swirling about a point near the top right, six strings across the top that the
// sounds' hits pluck, the eye on the swirl (it looks around, blinks, opens with the level and
// widens when a low sound startles it), the two dark frames behind the grid and the knobs, and
// the stacked, slightly wavy title.
//
// Driven by the panel's timer through anima(); the first tick only records the hit counters.
// Owned by the panel; main thread only.
#pragma once

#include <array>
#include <memory>

#include "framework/editor/Stage.h"
#include "plugins/ritmello/Percu.h"
#include "plugins/ritmello/editor/RitmelloStageMath.h"

namespace ritmello::editor {

class RitmelloStage_vst3 : public vorlano::editor::Stage {
 public:
  using vorlano::editor::Stage::Stage;

  void prepare() override;
  ui::Point deform(const vorlano::editor::Dot& dot) const override;
  void anima(double dt, const PercuInfo& info, double strangeness, bool reduce);

  // ---- for tests ----
  double tempo() const { return t_; }
  double nivel() const { return nivel_; }
  double susto() const { return susto_; }
  const std::array<double, kCordas>& forca() const { return forca_; }
  const std::shared_ptr<ui::Layer>& olho() const { return olho_; }
  // The title's height as a share of the height its width gives (1 when the face fits).
  double titleHeight() const { return altura_; }
  const std::vector<std::shared_ptr<ui::ShapeLayer>>& titleLayers() const { return letters_; }

 private:
  double titleHeightScale() const;

  Mapas mapas_;
  double nivel_ = 0;
  std::array<double, kCordas> forca_{};
  double susto_ = 0;
  std::array<uint32_t, kBatidaCount> visto_{};
  bool ja_ = false;
  std::shared_ptr<ui::Layer> olho_;
  std::array<std::shared_ptr<ui::ShapeLayer>, 5> iris_;
  std::array<std::shared_ptr<ui::ShapeLayer>, 2> lid_;
  std::array<std::shared_ptr<ui::ShapeLayer>, kCordas> corda_;
  double altura_ = 1;
};

}  // namespace ritmello::editor
