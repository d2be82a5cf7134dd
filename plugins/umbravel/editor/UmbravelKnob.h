// UmbravelKnob_vst3: the toolkit knob with the room reverb's texts and curves. Its look is the
// toolkit's own drawing; "Enjoo" melts its body by its own position, "Tamanho", "Corta grave"
// and "Tom" move logarithmically along the travel (UmbravelKnobMath.h).
//
// Created by the panel's knob builder; owned by the panel. Main thread only.
#pragma once

#include "framework/editor/Knob.h"

namespace umbravel::editor {

class UmbravelKnob_vst3 : public vorlano::editor::Knob {
 public:
  using vorlano::editor::Knob::Knob;

  bool isLogarithmic() const override;
  std::string valueText() const override;
  double wobble(double p) const override;
};

}  // namespace umbravel::editor
