// The class registry of this module: editor view factories found by name, the way the VST 3
// layer's createView finds "<Product>ViewFactory_vst3".
//
// A factory gets the component instance (the AudioUnit handle, passed through as an opaque
// pointer) and a preferred size (which editors may ignore) and returns the editor's root view.
// The registry is per module: each bundle links its own copy of this layer and its symbols are
// hidden, so two bundles loaded together never see each other's classes.
//
// Registration: call registerViewClass from the bundle's start-up code, or define a
// ViewClassRegistration object at namespace scope in a source file that is linked into the
// bundle's module itself (an object file of a static library that nothing else refers to is left
// out by the linker, and its registration with it).
//
// Registration may happen during static initialisation; lookups on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/geometry.h"

namespace ui {

class View;

using ViewFactory = std::function<std::shared_ptr<View>(void* audioUnit, Size preferredSize)>;

// False (and nothing changes) for an empty name, an empty factory or a name already taken.
bool registerViewClass(std::string name, ViewFactory factory);
// The factory registered under `name`; an empty function when none is.
ViewFactory classFromString(std::string_view name);

struct ViewClassRegistration {
  ViewClassRegistration(std::string name, ViewFactory factory) {
    registerViewClass(std::move(name), std::move(factory));
  }
};

}  // namespace ui
