/*
 * Draws all nine values first, then sends them to the component one at a time in ID order.
 */
#include "plugins/umbravel/editor/UmbravelFreak.h"

#include "framework/editor/Gesture.h"
#include "platform/ui/workspace.h"
#include "plugins/umbravel/editor/UmbravelFreakRecipe.h"

namespace umbravel::editor {

void UmbravelFreak_vst3::freak() {
  for (const FreakValue& v : freakRecipe(&ui::randomUniform)) vorlano::editor::editParameter(au_, v.id, v.value);
}

}  // namespace umbravel::editor
