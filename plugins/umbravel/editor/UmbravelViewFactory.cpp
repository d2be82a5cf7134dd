// Registers UmbravelViewFactory_vst3 in the bundle's class registry. Compiled into the bundle's
// module itself (not a static library, whose unreferenced objects the linker would leave out),
// so the registration runs when the module loads.
#include "framework/editor/EditorRegistration.h"
#include "plugins/umbravel/editor/UmbravelViewFactory.h"

namespace umbravel::editor {

namespace {

const vorlano::editor::EditorRegistration<umbravel::editor::UmbravelViewFactory_vst3> kEditor{
    umbravel::editor::kViewFactoryClass};

}  // namespace

}  // namespace umbravel::editor
