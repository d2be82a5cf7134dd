// A VST 3 module loaded the way Linux hosts load one: dlopen of the bundle's shared object, its
// ModuleEntry with the library handle, then GetPluginFactory; ModuleExit and dlclose when the
// Module goes. Owned by its caller; every object made from its factory must be released before.
// Like most hosts, it keeps the code mapped until the process ends (the module's registries live
// as long as its code), so a module opened again is the same module. Main thread.
#pragma once

#include <memory>
#include <string>

#include "framework/vst3/Sdk.h"

namespace vorlano::host {

class Module {
 public:
  // `path` is a bundle folder (<Name>.vst3) or the module file itself. `global` loads it with
  // RTLD_GLOBAL, which a careless host might do. Null with `error` set on failure.
  static std::unique_ptr<Module> open(const std::string& path, std::string& error, bool global = false);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  Steinberg::IPluginFactory* factory() const noexcept { return factory_; }
  const std::string& file() const noexcept { return file_; }
  void* handle() const noexcept { return handle_; }

 private:
  Module() = default;
  void* handle_ = nullptr;
  Steinberg::IPluginFactory* factory_ = nullptr;
  std::string file_;
};

// The module file of a bundle folder: <bundle>/Contents/<arch>-linux/<Name>.so.
std::string moduleFileOf(const std::string& bundle);

}  // namespace vorlano::host
