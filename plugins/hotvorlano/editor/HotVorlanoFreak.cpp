/*
 * Sets the button's colours and, on a click, draws one recipe and passes its id and value pairs
 * one after another to the shared parameter-editing call.
 */
#include "plugins/hotvorlano/editor/HotVorlanoFreak.h"

#include "framework/editor/Gesture.h"
#include "platform/ui/workspace.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

namespace hotvorlano::editor {

HotVorlanoFreak_vst3::HotVorlanoFreak_vst3(const ui::Rect& frame) : Freak(frame) {
  setStyle({ui::Color::rgb(0xFF1E8C), ui::Color::rgb(0x1A0420)});
}

void HotVorlanoFreak_vst3::freak() {
  for (const FreakValue& v : freakRecipe(&ui::randomUniform)) vorlano::editor::editParameter(au_, v.id, v.value);
}

}  // namespace hotvorlano::editor
