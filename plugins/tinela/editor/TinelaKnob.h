// TinelaKnob_vst3: the toolkit knob with the kalimba's face — a caption, thirteen tick diamonds
// lit up to the position, an amber body with its shadow, an ink pointer and the value text —
// and its texts (decibels with a decimal comma for "Volume", whole percent for the others).
// Linear travel; drag, wheel, nudge and accessibility are the toolkit's.
//
// Created by the panel; owned by it. Main thread only.
#pragma once

#include "framework/editor/Knob.h"

namespace tinela::editor {

class TinelaKnob_vst3 : public vorlano::editor::Knob {
 public:
  using vorlano::editor::Knob::Knob;

  std::string valueText() const override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
};

// Whether tick k of 0 … 12 is lit at position p.
bool tickLit(int k, double p) noexcept;

}  // namespace tinela::editor
