// A module inside a bundle finds its own Contents/Resources, and its class registry and resource
// folder are its own, not the host program's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/platform_ui/ui_test_support.h"

namespace ui::test {
namespace {

TEST(Bundles, AModuleFindsItsOwnResourcesAndKeepsItsOwnClasses) {
  void* module = dlopen(VORLANO_TEST_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto resourcePath = reinterpret_cast<const char* (*)()>(dlsym(module, "probeResourcePath"));
  auto registerAndFind = reinterpret_cast<bool (*)()>(dlsym(module, "probeRegisterAndFind"));
  ASSERT_TRUE(resourcePath && registerAndFind);
  const std::string path = resourcePath();
  const std::string tail = "/Probe.vst3/Contents/Resources/simbolo.png";
  ASSERT_GE(path.size(), tail.size()) << path;
  EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
  EXPECT_TRUE(registerAndFind());
  EXPECT_FALSE(classFromString("ProbeModuleViewFactory_vst3"));  // not in this program's registry
  // This program is in no bundle: only its own setting names a folder.
  EXPECT_EQ(bundleResourceDirFor(reinterpret_cast<const void*>(&bundleResourceDirFor)), "");
  EXPECT_FALSE(pathForResource("simbolo", "png"));
  dlclose(module);
}

}  // namespace
}  // namespace ui::test
