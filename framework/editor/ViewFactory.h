// ViewFactory: the view-factory class every product has under the name
// "<Product>ViewFactory_vst3", which the VST 3 view finds by name in the module's class registry
// (ui::registerViewClass / ui::classFromString) and asks for an editor for the component instance.
//
// A product derives `<Product>ViewFactory_vst3` with its display title as description and its
// panel as the view, and registers the class from code its bundle links
// (EditorRegistration.h does both registrations a bundle needs).
//
// No state; main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/audio_types.h"
#include "platform/ui/geometry.h"
#include "platform/ui/view.h"
#include "platform/ui/view_registry.h"

namespace vorlano::editor {

class ViewFactory {
 public:
  virtual ~ViewFactory() = default;
  unsigned interfaceVersion() const { return 0; }
  // The plug-in's display title.
  virtual std::string description() const = 0;
  // A new panel for the unit; the preferred size is ignored (every panel has its fixed size).
  virtual std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size preferredSize) = 0;
};

// Registers Factory (a ViewFactory) under `className`: each lookup makes a factory, asks it for
// the view and lets it go, as the class registry of the platform does. False when the name is taken.
template <class Factory>
bool registerViewFactoryClass(std::string className) {
  return ui::registerViewClass(std::move(className), [](void* unit, ui::Size preferred) -> std::shared_ptr<ui::View> {
    Factory factory;
    return factory.uiViewForAudioUnit(static_cast<AudioUnit>(unit), preferred);
  });
}

}  // namespace vorlano::editor
