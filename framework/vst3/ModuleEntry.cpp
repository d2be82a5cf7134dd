// The module's exported entry points: the factory, and the load and unload calls Linux hosts make
// (ModuleEntry / ModuleExit, the counterparts of a macOS bundle's bundleEntry / bundleExit). The
// module needs no work at load or unload: the component is registered by the first initialize.
// These, and the bundle's component factory, are the only symbols a bundle exports.
#include "framework/vst3/Factory.h"

#define VORLANO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

VORLANO_MODULE_EXPORT Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
  return &vorlano::vst3::moduleFactory();
}

VORLANO_MODULE_EXPORT bool ModuleEntry(void*) { return true; }

VORLANO_MODULE_EXPORT bool ModuleExit() { return true; }
