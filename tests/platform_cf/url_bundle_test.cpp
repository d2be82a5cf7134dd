// File URLs, and bundles found from a code address.
#include <dlfcn.h>

#include "tests/platform_cf/cf_test_support.h"

namespace {

namespace fs = std::filesystem;

// CFURLCopyFileSystemPath hands back a string the caller must release, so Owned holds it until
// utf8Of has made a std::string. The url itself is only borrowed and stays with the caller.
std::string pathOf(CFURLRef url) {
  Owned<CFStringRef> path(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
  return utf8Of(path);
}

TEST(CFURL, FilePathsAreNormalisedAndTakenApart) {
  // The doubled slash has to collapse, and the final false marks a file rather than a folder,
  // which is what CFURLHasDirectoryPath reports below.
  Owned<CFURLRef> url(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp//sons/Saída.wav"), kCFURLPOSIXPathStyle, false));
  EXPECT_EQ(pathOf(url), "/tmp/sons/Saída.wav");
  EXPECT_EQ(utf8Of(Owned<CFStringRef>(CFURLCopyLastPathComponent(url))), "Saída.wav");
  EXPECT_EQ(utf8Of(Owned<CFStringRef>(CFURLCopyPathExtension(url))), "wav");
  EXPECT_FALSE(CFURLHasDirectoryPath(url));
  Owned<CFURLRef> folder(CFURLCreateCopyDeletingLastPathComponent(nullptr, url));
  EXPECT_EQ(pathOf(folder), "/tmp/sons");
  EXPECT_TRUE(CFURLHasDirectoryPath(folder));
  // Rebuilding the file from its folder must give an equal URL, so the folder's own directory mark
  // must not carry over to the new last component.
  Owned<CFURLRef> again(CFURLCreateCopyAppendingPathComponent(nullptr, folder, CFSTR("Saída.wav"), false));
  EXPECT_TRUE(CFEqual(again, url));

  const char raw[] = "/a/b/";
  // The length 5 counts the bytes of "/a/b/" without the NUL. The trailing slash is gone when the
  // path is read back.
  Owned<CFURLRef> dir(CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(raw), 5, true));
  UInt8 buffer[8];
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(dir, true, buffer, sizeof buffer));
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "/a/b");
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(dir, true, buffer, 4));  // "/a/b" and its NUL need 5

  // A relative path is resolved against the current directory.
  Owned<CFURLRef> relative(CFURLCreateWithFileSystemPath(nullptr, CFSTR("x.txt"), kCFURLPOSIXPathStyle, false));
  EXPECT_EQ(pathOf(relative), (fs::current_path() / "x.txt").string());
  // The root has no component after its slash, so its last component is the slash itself, not an
  // empty string.
  Owned<CFURLRef> root(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/"), kCFURLPOSIXPathStyle, true));
  EXPECT_EQ(utf8Of(Owned<CFStringRef>(CFURLCopyLastPathComponent(root))), "/");
}

// Copies the probe module into <dir>/Probe.vst3/Contents/x86_64-linux/Probe.so and loads it.
class BundleLayout : public testing::Test {
 protected:
  // Copying the module into the tree matters: the bundle is found from an address in the loaded
  // library, so the library's own path must lie inside Probe.vst3.
  void SetUp() override {
    bundle_ = dir_.path() / "Probe.vst3";
    fs::create_directories(bundle_ / "Contents" / "x86_64-linux");
    fs::create_directories(bundle_ / "Contents" / "Resources" / "imagens");
    fs::copy_file(VORLANO_PROBE_MODULE, bundle_ / "Contents" / "x86_64-linux" / "Probe.so");
    writeFile(bundle_ / "Contents" / "Resources" / "trombone.png", "png");
    writeFile(bundle_ / "Contents" / "Resources" / "imagens" / "logo.png", "png");
    module_ = dlopen((bundle_ / "Contents" / "x86_64-linux" / "Probe.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    symbol_ = dlsym(module_, "vorlanoProbeModule");
    ASSERT_NE(symbol_, nullptr);
  }
  void TearDown() override {
    // gtest runs TearDown even after a fatal failure in SetUp, when module_ may still be null.
    if (module_) dlclose(module_);
  }

  TempDir dir_;
  fs::path bundle_;
  void* module_ = nullptr;
  // An address inside the loaded module, valid only until dlclose.
  void* symbol_ = nullptr;
};

TEST_F(BundleLayout, ModuleInsideABundleNamesTheBundleFolderAndItsResources) {
  // This lookup has to come before the registration, since the identifier is unknown until then.
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(CFSTR("org.vorlano.test.probe")), nullptr);
  CFBundleRef bundle = platformRegisterBundle(CFSTR("org.vorlano.test.probe"), symbol_);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(platformRegisterBundle(CFSTR("org.vorlano.test.probe"), symbol_), bundle);  // idempotent
  EXPECT_EQ(CFBundleGetBundleWithIdentifier(str("org.vorlano.test.probe")), bundle);
  EXPECT_EQ(utf8Of(CFBundleGetIdentifier(bundle)), "org.vorlano.test.probe");
  // The bundle folder is three levels above the module: Probe.so, x86_64-linux, Contents, then
  // Probe.vst3.
  EXPECT_EQ(pathOf(Owned<CFURLRef>(CFBundleCopyBundleURL(bundle))), bundle_.string());
  EXPECT_EQ(pathOf(Owned<CFURLRef>(CFBundleCopyExecutableURL(bundle))),
            (bundle_ / "Contents" / "x86_64-linux" / "Probe.so").string());
  EXPECT_EQ(pathOf(Owned<CFURLRef>(CFBundleCopyResourcesDirectoryURL(bundle))),
            (bundle_ / "Contents" / "Resources").string());

  Owned<CFURLRef> picture(CFBundleCopyResourceURL(bundle, CFSTR("trombone"), CFSTR("png"), nullptr));
  EXPECT_EQ(pathOf(picture), (bundle_ / "Contents" / "Resources" / "trombone.png").string());
  // An extension written with its dot must not give "logo..png". The last argument names a
  // subfolder of Resources.
  Owned<CFURLRef> dotted(CFBundleCopyResourceURL(bundle, CFSTR("logo"), CFSTR(".png"), CFSTR("imagens")));
  EXPECT_EQ(pathOf(dotted), (bundle_ / "Contents" / "Resources" / "imagens" / "logo.png").string());
  EXPECT_EQ(CFBundleCopyResourceURL(bundle, CFSTR("kalimba"), CFSTR("png"), nullptr), nullptr);

  // The count is read first so that the check compares before and after without assuming a
  // particular value.
  const CFIndex count = CFGetRetainCount(bundle);
  CFRelease(bundle);  // bundles live for the process
  EXPECT_EQ(CFGetRetainCount(bundle), count);
}

TEST(CFBundle, AModuleOutsideTheLayoutStandsForItsOwnFolder) {
  // The address of pathOf lies in the test program itself, which is not under a Contents folder,
  // so the bundle URL must equal the folder holding the executable.
  CFBundleRef bundle = platformRegisterBundle(CFSTR("org.vorlano.test.self"), reinterpret_cast<const void*>(&pathOf));
  ASSERT_NE(bundle, nullptr);
  Owned<CFURLRef> executable(CFBundleCopyExecutableURL(bundle));
  Owned<CFURLRef> folder(CFURLCreateCopyDeletingLastPathComponent(nullptr, executable));
  EXPECT_TRUE(CFEqual(Owned<CFURLRef>(CFBundleCopyBundleURL(bundle)), folder));
  // The same address was accepted above, so the null identifier alone causes the refusal.
  EXPECT_EQ(platformRegisterBundle(nullptr, reinterpret_cast<const void*>(&pathOf)), nullptr);
}

}  // namespace
