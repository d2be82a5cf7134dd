// MurkettKnob_vst3: the toolkit knob with the Murkett curves, texts and look, and an enabled
// state. The time knob ("Tempo") shows and positions itself by the delay the engine really plays
// (the effective time, property 64000), so a synced delay moves it by itself when the host tempo
// or the sync value changes; the panel disables it while "Sincronizar" is not "Livre".
//
// Disabled, the knob ignores mouse-downs, drags, the wheel, double-clicks and the accessibility
// steps and says it is not enabled to accessibility. A drag that was under way when the knob was
// disabled keeps its gesture open until the mouse-up, which closes it whatever the state: the
// host sees one begin and one end.
//
// Geometry is fixed (not scaled by the frame): centre (W / 2, 82), body radius 43. Created by the
// panel; owned by it. Main thread only.
#pragma once

#include "framework/editor/Knob.h"

namespace murkett::editor {

class MurkettKnob_vst3 : public vorlano::editor::Knob {
 public:
  explicit MurkettKnob_vst3(const ui::Rect& frame);

  // Unlike the toolkit's, disabling does not end a drag's gesture: the mouse-up (the toolkit's,
  // which ends an open gesture in any state) does. Hides Knob::setEnabled; the panel calls it on
  // this class.
  void setEnabled(bool enabled);
  bool enabled() const { return isEnabled(); }

  double posFor(double value) const override;
  double valueFor(double pos) const override;
  // The time knob: the effective delay in milliseconds (0.35 s when it cannot be read).
  double shown() const override;
  std::string valueText() const override;
  // Only "Drive" melts, by its own position.
  double wobble(double p) const override;

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
  std::string accessibilityLabel() const override { return label_; }
};

}  // namespace murkett::editor
