// A plug-in bundle reached the way a host reaches it: the module loaded once per test program with
// dlopen, and one object per test made through its factory and started as a host starts one before
// rendering (initialize with a host context that offers a run loop, a recording component handler,
// setupProcessing, setActive). Tests link vorlano_vst3host. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace vorlano::test {

// The module at `path`, opened on first use and kept for the program.
inline host::Module& bundleModule(const std::string& path) {
  static std::map<std::string, std::unique_ptr<host::Module>> modules;
  std::unique_ptr<host::Module>& m = modules[path];
  if (!m) {
    std::string error;
    m = host::Module::open(path, error);
    if (!m) ADD_FAILURE() << error;
  }
  return *m;
}

// What the module's factory tells a host that scans it about its one class.
inline void expectClassInfo(host::Module& module, const char* classId, const char* title,
                            const char* subcategories, const char* version) {
  namespace sb = Steinberg;
  sb::IPluginFactory& factory = *module.factory();
  sb::PClassInfo ci;
  ASSERT_EQ(factory.getClassInfo(0, &ci), sb::kResultOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ci.cid), 16), classId);
  EXPECT_STREQ(ci.name, title);
  EXPECT_STREQ(ci.category, "Audio Module Class");
  void* obj = nullptr;
  ASSERT_EQ(factory.queryInterface(sb::IPluginFactory2::iid, &obj), sb::kResultOk);
  sb::PClassInfo2 ci2;
  ASSERT_EQ(static_cast<sb::IPluginFactory2*>(obj)->getClassInfo2(0, &ci2), sb::kResultOk);
  EXPECT_STREQ(ci2.subCategories, subcategories);
  EXPECT_STREQ(ci2.version, version);
  EXPECT_STREQ(ci2.vendor, "VORLANO");
}

struct StartedBundle {
  host::RunLoop loop;
  host::HostApplication context{&loop};
  host::HandlerRecorder handler;
  std::unique_ptr<host::Instance> instance;

  explicit StartedBundle(host::Module& module, double rate = 48000, int maxBlock = 1024) {
    std::string error;
    instance = host::Instance::create(*module.factory(), error);
    EXPECT_NE(instance, nullptr) << error;
    EXPECT_EQ(instance->start(&context, &handler, rate, maxBlock, Steinberg::Vst::kRealtime),
              Steinberg::kResultOk);
  }
  ~StartedBundle() {
    loop.pump();  // whatever the object left on the main queue
    instance.reset();
  }
};

}  // namespace vorlano::test
