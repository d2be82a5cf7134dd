// The editor seen from the VST 3 view: what a product's view factory returns for a component
// instance, and the module's registry of view-factory classes by name.
//
// The bridge finds the factory of "<product>ViewFactory_vst3" by name (each bundle registers its
// own classes in its own registry, so two products loaded together never share one), asks it for
// an editor view of the component instance and places that view in the host's window. A bundle
// without editor classes simply registers none; its views then have no editor view.
//
// Main thread only, like every view call. The registry is locked and may be filled at load time.
#pragma once

#include "platform/audio_types.h"

namespace vorlano::vst3 {

class EditorView {
 public:
  virtual ~EditorView() = default;

  // The editor's fixed size in points.
  virtual double width() const noexcept = 0;
  virtual double height() const noexcept = 0;
  // Places the view at the origin of the host's parent view or window (`type` is the platform
  // type the host named); false when it cannot.
  virtual bool attachTo(void* parent, const char* type) noexcept = 0;
  // Takes the view out of its parent, if it has one.
  virtual void detach() noexcept = 0;
};

// Makes the editor view of a component instance; null when it cannot. The caller owns the view.
using ViewFactoryFunction = EditorView* (*)(AudioUnit unit);

// Registers (or with null removes) the view factory class `className`.
void registerViewFactory(const char* className, ViewFactoryFunction make) noexcept;
// The factory registered under `className`; null when there is none.
ViewFactoryFunction findViewFactory(const char* className) noexcept;

}  // namespace vorlano::vst3
