// UmbravelFreak_vst3: the yellow "SURTAR!" button of the room reverb. A click draws a new sound
// with the reverb's recipe (UmbravelFreakRecipe.h) from the system's generator and sets each of
// the nine parameters it draws in its own edit gesture, so the host records them one by one and
// "Mix" is never touched.
//
// Created by the panel; owned by it. Main thread only.
#pragma once

#include "framework/editor/Freak.h"

namespace umbravel::editor {

class UmbravelFreak_vst3 : public vorlano::editor::Freak {
 public:
  using vorlano::editor::Freak::Freak;
  void freak() override;
};

}  // namespace umbravel::editor
