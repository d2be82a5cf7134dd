// HotVorlanoKnob_vst3: the toolkit knob with the amplifier's own face: flames behind the big HOT
// knob, a value arc (from the middle for the parameters that swing both ways) on the others, a
// body that melts for HOT and Drive, and the amplifier's value texts (HotVorlanoEditorMath.h).
// "Soltura" and "Velocidade" move logarithmically along the travel.
//
// Created by the panel's knob builder; owned by the panel. Main thread only.
#pragma once

#include "framework/editor/Knob.h"

namespace hotvorlano::editor {

class HotVorlanoKnob_vst3 : public vorlano::editor::Knob {
 public:
  using vorlano::editor::Knob::Knob;

  bool isLogarithmic() const override;
  std::string valueText() const override;
  double wobble(double p) const override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
};

}  // namespace hotvorlano::editor
