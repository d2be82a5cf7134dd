// A module laid out like a bundle's (Probe.vst3/Contents/<arch>/probe.so) with its own copy of
// the user-interface layer, loaded by bundle_test.cpp.
#include <string>

#include "platform/ui/resources.h"
#include "platform/ui/view.h"
#include "platform/ui/view_registry.h"

extern "C" __attribute__((visibility("default"))) const char* probeResourcePath() {
  static std::string path;
  path = ui::pathForResource("simbolo", "png").value_or("");
  return path.c_str();
}

extern "C" __attribute__((visibility("default"))) bool probeRegisterAndFind() {
  ui::registerViewClass("ProbeModuleViewFactory_vst3", [](void*, ui::Size) { return std::make_shared<ui::View>(); });
  return bool(ui::classFromString("ProbeModuleViewFactory_vst3"));
}
