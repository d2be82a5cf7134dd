// MurkettSync_vst3: one of the eight sync selectors, the toolkit pill fixed to parameter 1
// "Sincronizar". A click sets the parameter to the selector's index as one edit gesture and then
// redraws every knob and sync selector of the panel, so the time knob shows the new time at once.
// Chosen, a selector is filled with its colour of the neon wheel ("Livre" pink, the eight running
// once round the six colours).
//
// Created by the panel; owned by it. Main thread only.
#pragma once

#include "framework/editor/Pill.h"

namespace murkett::editor {

class MurkettSync_vst3 : public vorlano::editor::Pill {
 public:
  explicit MurkettSync_vst3(const ui::Rect& frame);

  // Also sets the selected colour, the wheel's colour of the index.
  void setIndex(int index);

  void redrawGroup() override;
  std::string accessibilityPrefix() const override { return "Sincronizar "; }
};

}  // namespace murkett::editor
