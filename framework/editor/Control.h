// Control: what every control of the toolkit shares — the component instance it acts on (not
// owned), its parameter, caption and accent colour, and the traits of a control view: flipped,
// the first click in an inactive window already acts, a click never moves the window, and it is
// an accessibility element with its role.
//
// Buttons of any kind answer a click and the accessibility press with press(); the knob has its
// own mouse handling instead.
//
// Owned by its superview; main thread only.
#pragma once

#include <string>

#include "platform/audio_toolbox.h"
#include "platform/ui/color.h"
#include "platform/ui/view.h"

namespace vorlano::editor {

class Control : public ui::View {
 public:
  Control(const ui::Rect& frame, ui::AccessibilityRole role);

  AudioUnit au() const { return au_; }
  void setAu(AudioUnit au) { au_ = au; }
  AudioUnitParameterID param() const { return param_; }
  void setParam(AudioUnitParameterID param) { param_ = param; }
  const std::string& label() const { return label_; }
  void setLabel(std::string label) { label_ = std::move(label); }
  ui::Color tint() const { return tint_; }
  void setTint(ui::Color tint) { tint_ = tint; }

  // What a click and the accessibility press do (nothing by default).
  virtual void press() {}

  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(const ui::Event*) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void mouseDown(const ui::Event&) override { press(); }
  bool accessibilityPerformPress() override {
    press();
    return true;
  }

 protected:
  AudioUnitParameterID param_ = 0;
  AudioUnit au_ = nullptr;
  std::string label_;
  ui::Color tint_ = ui::Color::rgb(0xFFF6DC);
};

}  // namespace vorlano::editor
