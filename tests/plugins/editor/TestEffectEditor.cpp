// The test effect bundle's editor class, registered in the bundle's own module.
#include "framework/editor/EditorRegistration.h"
#include "tests/plugins/editor/TestEffectPanel.h"

namespace {

const vorlano::editor::EditorRegistration<testeditor::TestEffectViewFactory_vst3> kEditor{
    "TestEffectViewFactory_vst3"};

}  // namespace
