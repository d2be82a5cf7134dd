// UmbravelStage_vst3: the room reverb editor's animated backdrop over the whole panel. A
// log-polar vortex of rings in the selected room's colours, sized by "Tamanho", wobbled by
// "Enjoo" and "Largura", pulsing with the output level and brightened where the current impulse
// response is loud (UmbravelStageMath.h); an eye at the vortex's centre that grows in small
// rooms, wanders with the wobble and blinks; two framed boxes behind the controls; and the title
// "UMBRAVEL" as six layered dot outlines in perspective.
//
// The panel sends prepare() once and tick() on every refresh with the elapsed animation time
// (already slowed under reduced motion) and its frame record. The vortex is repainted on every
// tick; the boxes and the title never change after prepare(), so the title's six layers are
// drawn once into a picture at twice the panel's resolution. The first tick takes the room's
// colours and the envelope at once, so the editor opens on the real picture.
//
// Not flipped (its layers carry their own top-left geometry); ignores the mouse; not an
// accessibility element. Owned by the panel; main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/editor/Stage.h"
#include "plugins/umbravel/editor/UmbravelStageMath.h"

namespace umbravel::editor {

class UmbravelStage_vst3 : public vorlano::editor::Stage {
 public:
  explicit UmbravelStage_vst3(const ui::Rect& frame) : Stage(frame) {}

  bool isFlipped() const override { return false; }

  void prepare() override;
  void tick(double dt, const Quadro& quadro);
  // Fills px_ from the current state.
  void paint() noexcept;

  const Vortex& vortex() const { return v_; }
  const std::shared_ptr<ui::Layer>& eye() const { return olho_; }
  const std::array<std::shared_ptr<ui::ShapeLayer>, 5>& iris() const { return iris_; }
  // [0] the upper lid, [1] the lower.
  const std::array<std::shared_ptr<ui::ShapeLayer>, 2>& lids() const { return lid_; }
  // The six title layers, back to front, as drawn once into the title's picture.
  const std::vector<std::shared_ptr<ui::ShapeLayer>>& titleLayers() const { return letters_; }
  // The layer that shows the title's picture.
  const std::shared_ptr<ui::Layer>& titleArt() const { return titleArt_; }

 private:
  void prepareEye();
  void prepareBoxes();
  void prepareTitleLayers();
  void moveEye(const Quadro& quadro);

  VortexMaps maps_;
  Vortex v_;
  bool settled_ = false;
  std::shared_ptr<ui::Layer> olho_;
  std::array<std::shared_ptr<ui::ShapeLayer>, 5> iris_;
  std::array<std::shared_ptr<ui::ShapeLayer>, 2> lid_;
  std::shared_ptr<ui::Layer> titleArt_;
};

}  // namespace umbravel::editor
