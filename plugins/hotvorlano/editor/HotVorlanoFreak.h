// HotVorlanoFreak_vst3: the pink "SURTAR!" button of the amplifier. A click draws a new sound with
// the amplifier's recipe (HotVorlanoEditorMath.h) and sets each of its twelve parameters in its
// own edit gesture; Gate, Mix and Volume are never touched.
//
// Created by the panel; owned by it. Main thread only.
#pragma once

#include "framework/editor/Freak.h"

namespace hotvorlano::editor {

class HotVorlanoFreak_vst3 : public vorlano::editor::Freak {
 public:
  explicit HotVorlanoFreak_vst3(const ui::Rect& frame);
  void freak() override;
};

}  // namespace hotvorlano::editor
