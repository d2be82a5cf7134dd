// SlidoraPanel_vst3: the Slidora editor, a 1000 × 780 panel. From back to front: the dark field,
// the slide along the bottom and the logo.
//
// Every 0.04 s while visible, refresh() reads the sixteen parameters and the status property and
// advances the animation (faster when loud and with "Viagem"), ticks the stage and the eyes and
// hands the engine's pitch to the slide, whose marker follows what the engine sounds.
//
// Made with std::make_shared by the view factory; holds the component instance without owning it
// (the host closes the editor before the plug-in). Main thread only.
#pragma once

#include <array>
#include <memory>

#include "framework/editor/Panel.h"

namespace slidora::editor {

class SlidoraEyes_vst3;
class SlidoraSlide_vst3;
class SlidoraStage_vst3;

inline constexpr ui::Size kPanelSize{1000, 780};
inline constexpr ui::Rect kEyesFrame{716, 142, 276, 236};
inline constexpr ui::Rect kSlideFrame{16, 684, 968, 80};
inline constexpr ui::Rect kLogoFrame{24, 312, 66, 66};

// What the status property holds: the output level, the engine's pitch and the twelve eye flags.
struct Estado {
  float level = 0;
  float pitch = 0;
  std::array<float, 12> eyes{};
};
Estado readEstado(AudioUnit au);
// How fast the animation runs against real time: 0.7 + 1.2 · min(level, 1) + 1.3 · trip (0 … 1).
double speedFactor(double level, double trip) noexcept;

class SlidoraPanel_vst3 : public vorlano::editor::Panel {
 public:
  explicit SlidoraPanel_vst3(AudioUnit au);
  ~SlidoraPanel_vst3() override;

  void refresh() override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

  double animationTime() const { return t_; }
  const std::array<float, 16>& seen() const { return seen_; }
  SlidoraSlide_vst3& slide() const { return *slide_; }
  SlidoraStage_vst3& stage() const { return *stage_; }
  SlidoraEyes_vst3& eyes() const { return *eyes_; }

 private:
  std::array<float, 16> seen_{};
  double t_ = 3;
  std::shared_ptr<SlidoraStage_vst3> stage_;
  std::shared_ptr<SlidoraEyes_vst3> eyes_;
  std::shared_ptr<SlidoraSlide_vst3> slide_;
};

}  // namespace slidora::editor
