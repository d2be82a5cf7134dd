// A plug-in bundle reached the way a host reaches it: the module loaded once per test program with
// dlopen, what a scan of it shows, and one object per test made through its factory and started as
// a host starts one before rendering (initialize with a host context that offers a run loop, a
// recording component handler, setupProcessing, setActive), driven only through the VST 3
// interfaces. Tests link vorlano_vst3host. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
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

// What a host that scans a module learns of its one class, pinned: class ID, title, subcategories
// and version, and whether the factory offers its third version (the Unicode texts).
struct ClassPins {
  const char* classId;
  const char* title;
  const char* subcategories;
  const char* version;
  bool factory3;
};

// The factory's and its one class's information through each version of the factory the module
// offers: the pins, the family's vendor and SDK version, and the refusals of other indexes.
inline void expectClassInfo(host::Module& module, const ClassPins& c) {
  namespace sb = Steinberg;
  sb::IPluginFactory& factory = *module.factory();

  sb::PFactoryInfo fi;
  ASSERT_EQ(factory.getFactoryInfo(&fi), sb::kResultOk);
  EXPECT_STREQ(fi.vendor, "VORLANO");
  EXPECT_STREQ(fi.url, "");
  EXPECT_STREQ(fi.email, "");
  EXPECT_EQ(fi.flags, sb::PFactoryInfo::kUnicode);
  EXPECT_EQ(factory.countClasses(), 1);

  sb::PClassInfo ci;
  EXPECT_EQ(factory.getClassInfo(1, &ci), sb::kInvalidArgument);
  EXPECT_EQ(factory.getClassInfo(-1, &ci), sb::kInvalidArgument);
  ASSERT_EQ(factory.getClassInfo(0, &ci), sb::kResultOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ci.cid), 16), c.classId);
  EXPECT_EQ(ci.cardinality, sb::PClassInfo::kManyInstances);
  EXPECT_STREQ(ci.category, "Audio Module Class");
  EXPECT_STREQ(ci.name, c.title);

  void* obj = nullptr;
  ASSERT_EQ(factory.queryInterface(sb::IPluginFactory2::iid, &obj), sb::kResultOk);
  auto* factory2 = static_cast<sb::IPluginFactory2*>(obj);
  EXPECT_EQ(factory2->addRef(), 1u);  // a static object: no counting
  EXPECT_EQ(factory2->release(), 1u);
  sb::PClassInfo2 ci2;
  EXPECT_EQ(factory2->getClassInfo2(1, &ci2), sb::kInvalidArgument);
  ASSERT_EQ(factory2->getClassInfo2(0, &ci2), sb::kResultOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ci2.cid), 16), c.classId);
  EXPECT_STREQ(ci2.name, c.title);
  EXPECT_EQ(ci2.classFlags, 0u);
  EXPECT_STREQ(ci2.subCategories, c.subcategories);
  EXPECT_STREQ(ci2.vendor, "VORLANO");
  EXPECT_STREQ(ci2.version, c.version);
  EXPECT_STREQ(ci2.sdkVersion, "VST 3.8.1");

  obj = reinterpret_cast<void*>(1);
  const sb::tresult third = factory.queryInterface(sb::IPluginFactory3::iid, &obj);
  if (!c.factory3) {
    EXPECT_EQ(third, sb::kNoInterface);
    EXPECT_EQ(obj, nullptr);
    return;
  }
  ASSERT_EQ(third, sb::kResultOk);
  auto* factory3 = static_cast<sb::IPluginFactory3*>(obj);
  EXPECT_EQ(factory3->setHostContext(nullptr), sb::kResultOk);
  sb::PClassInfoW wide;
  EXPECT_EQ(factory3->getClassInfoUnicode(1, &wide), sb::kInvalidArgument);
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), sb::kResultOk);
  EXPECT_EQ(host::utf8(wide.name), c.title);  // the letters outside ASCII survive
  EXPECT_EQ(host::utf8(wide.vendor), "VORLANO");
  EXPECT_EQ(host::utf8(wide.version), c.version);
  EXPECT_EQ(host::utf8(wide.sdkVersion), "VST 3.8.1");
  EXPECT_STREQ(wide.subCategories, c.subcategories);
}

// How a test starts its object: as a host starts one before rendering, at `rate` with blocks of
// up to `maxBlock`, unless `start` is false; without `offerLoop` the host context offers no run
// loop, like a headless host's.
struct BundleStart {
  double rate = 48000;
  int maxBlock = 1024;
  bool start = true;
  bool offerLoop = true;
};

// One plug-in object of a module for the length of a test. The host's run loop runs only when the
// test pumps it; members are destroyed in reverse order: the object first.
struct StartedBundle {
  host::RunLoop loop;
  host::HostApplication context;
  host::HandlerRecorder handler;
  std::unique_ptr<host::Instance> instance;

  explicit StartedBundle(host::Module& module, double rate = 48000, int maxBlock = 1024)
      : StartedBundle(module, BundleStart{.rate = rate, .maxBlock = maxBlock}) {}
  StartedBundle(host::Module& module, const BundleStart& how) : context(how.offerLoop ? &loop : nullptr) {
    std::string error;
    instance = host::Instance::create(*module.factory(), error);
    EXPECT_NE(instance, nullptr) << error;
    if (instance != nullptr && how.start) {
      EXPECT_EQ(instance->start(&context, &handler, how.rate, how.maxBlock, Steinberg::Vst::kRealtime),
                Steinberg::kResultOk);
    }
  }
  ~StartedBundle() {
    loop.pump();  // whatever the object left on the main queue
    instance.reset();
  }
  StartedBundle(const StartedBundle&) = delete;
  StartedBundle& operator=(const StartedBundle&) = delete;

  Steinberg::Vst::IAudioProcessor& processor() const { return instance->processor(); }
  Steinberg::Vst::IEditController& controller() const { return instance->controller(); }
  Steinberg::Vst::IComponent& component() const { return instance->component(); }

  // Restart requests the host received so far.
  int restarts() const {
    int n = 0;
    for (const host::HostEdit& e : handler.edits()) n += e.kind == host::HostEdit::Restart;
    return n;
  }
  bool pumpUntilRestarts(int n) {
    return loop.pumpUntil([&] { return restarts() >= n; }, std::chrono::seconds(5));
  }
};

}  // namespace vorlano::test
