// RitmelloKnob_vst3 and RitmelloPill_vst3: the percussion editor's knob and pill, under its own
// class names. For now they draw and behave as the toolkit's knob and pill.
//
// Owned by the panel; main thread only.
#pragma once

#include "framework/editor/Knob.h"
#include "framework/editor/Pill.h"

namespace ritmello::editor {

class RitmelloKnob_vst3 : public vorlano::editor::Knob {
 public:
  using vorlano::editor::Knob::Knob;
};

class RitmelloPill_vst3 : public vorlano::editor::Pill {
 public:
  using vorlano::editor::Pill::Pill;
};

}  // namespace ritmello::editor
