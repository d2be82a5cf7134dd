// Registering a bundle's editor: one object of this type at namespace scope in a source file that
// is compiled into the bundle's module itself (not only into a static library, whose unreferenced
// objects the linker leaves out):
//
//   const vorlano::editor::EditorRegistration<MurkettViewFactory_vst3> kEditor{"MurkettViewFactory_vst3"};
//
// It registers the view-factory class in the module's class registry, where the VST 3 bridge's
// createView looks for "<Product>ViewFactory_vst3", and lets the module's clock follow real time
// while a panel is shown (ModuleClock.h). Runs during static initialisation.
#pragma once

#include "framework/editor/ModuleClock.h"
#include "framework/editor/ViewFactory.h"

namespace vorlano::editor {

template <class Factory>
struct EditorRegistration {
  explicit EditorRegistration(const char* className) {
    registerViewFactoryClass<Factory>(className);
    moduleclock::enableHosted();
  }
};

}  // namespace vorlano::editor
