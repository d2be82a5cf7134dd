// HotVorlanoPill_vst3: the toolkit pill in the amplifier's colours, for the "Picote",
// "Distorção" and "Ampli" rows; its accessibility label names the row.
//
// Created by the panel's pill builder; owned by the panel. Main thread only.
#pragma once

#include "framework/editor/Pill.h"

namespace hotvorlano::editor {

class HotVorlanoPill_vst3 : public vorlano::editor::Pill {
 public:
  explicit HotVorlanoPill_vst3(const ui::Rect& frame);
  std::string accessibilityPrefix() const override;
};

}  // namespace hotvorlano::editor
