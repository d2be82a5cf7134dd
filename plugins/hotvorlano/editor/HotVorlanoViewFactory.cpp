// Registers HotVorlanoViewFactory_vst3 in the bundle's class registry. Compiled into the bundle's
// module itself (not a static library, whose unreferenced objects the linker would leave out),
// so the registration runs when the module loads.
#include "framework/editor/EditorRegistration.h"
#include "plugins/hotvorlano/editor/HotVorlanoViewFactory.h"

namespace hotvorlano::editor {

namespace {

const vorlano::editor::EditorRegistration<hotvorlano::editor::HotVorlanoViewFactory_vst3> kEditor{
    hotvorlano::editor::kViewFactoryClass};

}  // namespace

}  // namespace hotvorlano::editor
