// MurkettPanel_vst3: the Murkett editor, an 860 × 596 panel holding, from back to front, the
// stage over the whole panel, the time display and the echo eyes in one rectangle, the row of
// eight sync selectors for "Sincronizar", the five knobs for the other parameters, and the logo.
//
// Every 0.04 s while visible, refresh() advances the animation (the stage and the eyes follow the
// panel's animation time), then reads the six parameters and the effective delay time; only when
// one of the seven changed does it rebuild the eyes, enable the time knob exactly while the delay
// is free ("Livre") and redraw the knobs and selectors. A change of host tempo alone changes the
// effective time, so it too rebuilds the eyes and moves the time knob.
//
// Made with std::make_shared by the view factory; holds the component instance without owning it
// (the host closes the editor before the plug-in). Main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/editor/Panel.h"
#include "plugins/murkett/editor/MurkettReadout.h"

namespace murkett::editor {

class MurkettDisplay_vst3;
class MurkettEyes_vst3;
class MurkettKnob_vst3;
class MurkettStage_vst3;
class MurkettSync_vst3;

inline constexpr ui::Size kPanelSize{860, 596};

class MurkettPanel_vst3 : public vorlano::editor::Panel {
 public:
  explicit MurkettPanel_vst3(AudioUnit au);
  ~MurkettPanel_vst3() override;

  void refresh() override;
  // The panel's clock step, then one tick of the stage and the eyes.
  void animate();

  double animationTime() const { return t_; }
  // What the last tick read: the six parameters, and the effective delay time in seconds.
  const std::array<double, murkett::kParamCount>& seen() const { return seen_; }
  double seenDelay() const { return seenDelay_; }
  MurkettStage_vst3& stage() const { return *stage_; }
  MurkettEyes_vst3& eyes() const { return *eyes_; }
  MurkettKnob_vst3& timeKnob() const { return *time_; }
  const std::vector<std::shared_ptr<MurkettKnob_vst3>>& knobs() const { return knobs_; }
  const std::vector<std::shared_ptr<MurkettSync_vst3>>& syncSelectors() const { return syncs_; }

 private:
  std::array<double, murkett::kParamCount> seen_{};
  double seenDelay_ = 0;
  double t_ = 0.1;
  std::shared_ptr<MurkettKnob_vst3> time_;
  std::shared_ptr<MurkettStage_vst3> stage_;
  std::shared_ptr<MurkettEyes_vst3> eyes_;
  std::vector<std::shared_ptr<MurkettKnob_vst3>> knobs_;
  std::vector<std::shared_ptr<MurkettSync_vst3>> syncs_;
};

}  // namespace murkett::editor
