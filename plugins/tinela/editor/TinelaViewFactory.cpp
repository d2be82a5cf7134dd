// Registers TinelaViewFactory_vst3 in the bundle's class registry. Compiled into the bundle's
// module itself (not a static library, whose unreferenced objects the linker would leave out),
// so the registration runs when the module loads.
#include "framework/editor/EditorRegistration.h"
#include "plugins/tinela/editor/TinelaViewFactory.h"

namespace tinela::editor {

namespace {

const vorlano::editor::EditorRegistration<tinela::editor::TinelaViewFactory_vst3> kEditor{
    tinela::editor::kViewFactoryClass};

}  // namespace

}  // namespace tinela::editor
