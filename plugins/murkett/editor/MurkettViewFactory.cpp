// Registers MurkettViewFactory_vst3 in the bundle's class registry. Compiled into the bundle's
// module itself (not a static library, whose unreferenced objects the linker would leave out),
// so the registration runs when the module loads.
#include "framework/editor/EditorRegistration.h"
#include "plugins/murkett/editor/MurkettViewFactory.h"

namespace murkett::editor {

namespace {

const vorlano::editor::EditorRegistration<murkett::editor::MurkettViewFactory_vst3> kEditor{
    murkett::editor::kViewFactoryClass};

}  // namespace

}  // namespace murkett::editor
