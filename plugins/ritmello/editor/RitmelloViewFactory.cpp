// Registers RitmelloViewFactory_vst3 in the bundle's class registry. Compiled into the bundle's
// module itself (not a static library, whose unreferenced objects the linker would leave out),
// so the registration runs when the module loads.
#include "framework/editor/EditorRegistration.h"
#include "plugins/ritmello/editor/RitmelloViewFactory.h"

namespace ritmello::editor {

namespace {

const vorlano::editor::EditorRegistration<ritmello::editor::RitmelloViewFactory_vst3> kEditor{
    ritmello::editor::kViewFactoryClass};

}  // namespace

}  // namespace ritmello::editor
