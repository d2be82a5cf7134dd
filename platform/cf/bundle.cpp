// Bundles: the folder that holds a loaded module, found from a code address and recorded under
// an identifier. Each module carries its own copy of this registry.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/cf/runtime.h"

// Maps identifiers to bundle objects that remember a module's path and the folder it belongs to.
// Registration resolves a code address to a file path, derives the folder from that path and adds
// the bundle to a registry; lookup searches the same registry under the same mutex. A bundle's
// fields are filled in before it is added and not written afterwards, so the URL functions read
// them without the lock. Bundles are immortal, which is why registration and lookup can return
// bare pointers with no reference for the caller to release.
struct __CFBundle : __CFObject {
  CFStringRef identifier = nullptr;
  std::string folder;
  std::string module;
};

namespace cf_detail {
namespace {

void finalizeBundle(const __CFObject*) noexcept {}  // bundles are immortal
CFStringRef describeBundle(CFTypeRef b) noexcept {
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<CFBundle %@ %s>"), CFBundleRef(b)->identifier,
                                  CFBundleRef(b)->folder.c_str());
}

struct Registry {
  std::mutex lock;
  std::vector<__CFBundle*> bundles;
};

Registry& registry() {
  // Built on first use, so registration works from static initialisers, and never destroyed: the
  // bundles live for the process, also while other static destructors still look them up.
  static Registry* r = new Registry;
  return *r;
}

// The caller must hold the registry lock. Identifiers are matched by content through CFEqual, not
// by pointer.
__CFBundle* findLocked(Registry& r, CFStringRef identifier) {
  for (__CFBundle* b : r.bundles)
    if (CFEqual(b->identifier, identifier)) return b;
  return nullptr;
}

// A path directly under the root, or one without a slash, yields "/". So "/a/b" gives "/a", and
// "/a" gives "/".
std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Without a slash, rfind returns npos, and adding 1 wraps it to 0, so the whole path is returned.
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string modulePathOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved)) return resolved;
  const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);  // the main program, named relatively
  // readlink writes no terminating null, so the string is built from the returned length.
  return n > 0 ? std::string(resolved, size_t(n)) : std::string();
}

// <folder>/Contents/<arch>-linux/<module>.so has its bundle folder three levels up; any other
// module stands for a bundle made of its own folder.
std::string bundleFolderOfModule(const std::string& module) {
  const std::string arch = parentOf(module);
  const std::string contents = parentOf(arch);
  const std::string archName = nameOf(arch);
  // The suffix is 6 characters long, so the size test demands a non-empty architecture before it.
  // "/opt/Foo/Contents/x86_64-linux/foo.so" gives "/opt/Foo", while "/usr/lib/foo.so" fails the
  // test and gives "/usr/lib".
  const bool layout = archName.size() > 6 && archName.ends_with("-linux") && nameOf(contents) == "Contents" &&
                      contents != "/";
  return layout ? parentOf(contents) : arch;
}

}  // namespace

const TypeClass kBundleClass = {"CFBundle", finalizeBundle, nullptr, nullptr, describeBundle};

}  // namespace cf_detail

using namespace cf_detail;

CFBundleRef platformRegisterBundle(CFStringRef identifier, const void* addressInModule) noexcept {
  if (!identifier || !addressInModule) return nullptr;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  // The first registration of an identifier wins; a later call gets the existing bundle and its
  // address is not examined. The lock spans this search and the push_back below, so two threads
  // cannot both add the same identifier.
  if (__CFBundle* known = findLocked(r, identifier)) return known;
  try {
    const std::string module = modulePathOf(addressInModule);
    if (module.empty()) return nullptr;
    __CFBundle* b = newObject<__CFBundle>(kBundleTypeID, kFlagImmortal);
    if (!b) return nullptr;
    // The bundle keeps its own reference to the identifier, independent of the caller's.
    b->identifier = CFStringCreateCopy(nullptr, identifier);
    b->module = module;
    b->folder = bundleFolderOfModule(module);
    r.bundles.push_back(b);
    return b;
  } catch (...) {
    // Path building and the vector can throw, and an exception leaving a noexcept function would
    // end the process, so failure becomes null.
    return nullptr;
  }
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) noexcept {
  if (!identifier) return nullptr;
  Registry& r = registry();
  std::lock_guard<std::mutex> hold(r.lock);
  return findLocked(r, identifier);
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) noexcept { return bundle ? bundle->identifier : nullptr; }

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) noexcept {
  return bundle ? createFileURL(bundle->folder, true) : nullptr;
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) noexcept {
  return bundle ? createFileURL(bundle->module, false) : nullptr;
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) noexcept {
  if (!bundle) return nullptr;
  try {
    // The path is composed without checking the disk, unlike in CFBundleCopyResourceURL, so a URL
    // does not prove that the directory exists.
    return createFileURL(bundle->folder + "/Contents/Resources", true);
  } catch (...) {
    return nullptr;
  }
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName) noexcept {
  if (!bundle || !resourceName) return nullptr;
  try {
    std::string path = bundle->folder + "/Contents/Resources/";
    // An empty subdirectory is treated like a missing one, which avoids a doubled slash.
    if (subDirName && CFStringGetLength(subDirName) > 0) path += std::string(stringView(subDirName)) + "/";
    path += stringView(resourceName);
    std::string_view type = stringView(resourceType);
    // One leading dot is dropped, so the types "png" and ".png" both turn "icon" into "icon.png".
    if (type.starts_with('.')) type.remove_prefix(1);
    if (!type.empty()) path += "." + std::string(type);
    struct stat st {};
    // A resource that cannot be found gives null. The same stat result tells whether the URL is
    // marked as a directory.
    if (stat(path.c_str(), &st) != 0) return nullptr;
    return createFileURL(path, S_ISDIR(st.st_mode));
  } catch (...) {
    return nullptr;
  }
}
