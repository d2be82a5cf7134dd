// SlidoraKnob_vst3: the trombone's knob, the toolkit knob with a pinwheel face in its palette
// colour (`hue`), a track ring, a value arc from the zero point ("Espiral" starts from its middle)
// and the value text in its own words (SlidoraKnobMath.h). "Espiral" moves in whole semitones;
// drags take 180 points for the whole travel, 900 with Shift.
//
// Created and configured by the panel (au, param, label, hue, then setup); owned by it. Main
// thread only.
#pragma once

#include "framework/editor/Knob.h"

namespace slidora::editor {

class SlidoraKnob_vst3 : public vorlano::editor::Knob {
 public:
  using Knob::Knob;

  double hue() const { return hue_; }
  void setHue(double hue) { hue_ = hue; }

  double valueFor(double pos) const override;
  std::string valueText() const override;
  double dragPoints(bool fine) const override { return fine ? 900 : 180; }
  // One notch of a line wheel moves 8/400 of the travel, a trackpad point 1/400; "Espiral" steps
  // one semitone per event whatever the delta.
  void scrollWheel(const ui::Event& e) override;
  std::string accessibilityLabel() const override { return label_; }
  bool accessibilityPerformIncrement() override;
  bool accessibilityPerformDecrement() override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  bool step(double by);
  double hue_ = 0;
};

}  // namespace slidora::editor
