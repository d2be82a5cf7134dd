// Registers SlidoraViewFactory_vst3 in the bundle's class registry. Compiled into the bundle's
// module itself (not a static library, whose unreferenced objects the linker would leave out),
// so the registration runs when the module loads.
#include "framework/editor/EditorRegistration.h"
#include "plugins/slidora/editor/SlidoraViewFactory.h"

namespace slidora::editor {

namespace {

const vorlano::editor::EditorRegistration<slidora::editor::SlidoraViewFactory_vst3> kEditor{
    slidora::editor::kViewFactoryClass};

}  // namespace

}  // namespace slidora::editor
