// HotVorlanoPanel_vst3: the amplifier's editor, a 960 × 640 panel holding, from back to front,
// the stage over the whole panel, the cabinet face with its name plate, the pink "SURTAR!"
// randomiser, the big HOT knob with Mix and Volume, four titled blocks of knobs (gate,
// distortion, flanger, amplifier), three rows of pills for the list parameters, the flanger
// picture and the logo.
//
// Every 0.04 s while visible, refresh() reads the fifteen parameters; after any change it
// reshapes the cabinet's eyes and the flanger curve and redraws knobs, pills and the plate. Then
// animate() reads the engine's meters (property 64000): when their render counter moved, the
// engine counts as awake for 0.4 s; the stage, the eyes and the flanger dots step on.
//
// Made with std::make_shared by the view factory; holds the component instance without owning it
// (the host closes the editor before the plug-in). Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/editor/Panel.h"
#include "plugins/hotvorlano/HotMeters.h"
#include "plugins/hotvorlano/HotVorlanoTables.h"

namespace hotvorlano::editor {

class HotVorlanoCab_vst3;
class HotVorlanoFreak_vst3;
class HotVorlanoKnob_vst3;
class HotVorlanoPill_vst3;
class HotVorlanoPlate_vst3;
class HotVorlanoStage_vst3;
class HotVorlanoWave_vst3;

inline constexpr ui::Size kPanelSize{960, 640};

class HotVorlanoPanel_vst3 : public vorlano::editor::Panel {
 public:
  explicit HotVorlanoPanel_vst3(AudioUnit au);

  void refresh() override;
  void animate();

  // ---- for tests ----
  const std::array<double, kParamCount>& seen() const { return seen_; }
  double clock() const { return t_; }
  bool awake() const { return awake_; }
  const HotMeters& meters() const { return meters_; }
  HotVorlanoStage_vst3& stage() const { return *stage_; }
  HotVorlanoCab_vst3& cab() const { return *cab_; }
  HotVorlanoWave_vst3& wave() const { return *wave_; }
  HotVorlanoFreak_vst3& freak() const { return *freak_; }
  const std::vector<std::shared_ptr<HotVorlanoKnob_vst3>>& knobs() const { return knobs_; }
  const std::vector<std::shared_ptr<HotVorlanoPill_vst3>>& pills() const { return pills_; }

 private:
  void text(std::string text, const ui::Rect& frame, double size, uint32_t colour);
  void pills(const std::vector<const char*>& labels, AudioUnitParameterID param, uint32_t tint, double x,
             double width, int firstRow);
  HotMeters readMeters() const;

  std::array<double, kParamCount> seen_{-1};
  double t_ = 0, heard_ = 0;
  float blocks_ = 0;  // a counter that never moves (or a failed read) is never awake
  bool awake_ = false;
  HotMeters meters_{};
  std::shared_ptr<HotVorlanoStage_vst3> stage_;
  std::shared_ptr<HotVorlanoCab_vst3> cab_;
  std::shared_ptr<HotVorlanoPlate_vst3> plate_;
  std::shared_ptr<HotVorlanoFreak_vst3> freak_;
  std::shared_ptr<HotVorlanoWave_vst3> wave_;
  std::vector<std::shared_ptr<HotVorlanoKnob_vst3>> knobs_;
  std::vector<std::shared_ptr<HotVorlanoPill_vst3>> pills_;
};

}  // namespace hotvorlano::editor
