/*
 * Locates the resource folder and the files in it. A folder set by the caller wins; otherwise the
 * one derived from this module's own location is worked out once and kept. File system errors
 * count as nothing found.
 */
#include "platform/ui/resources.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/ui/font_registry.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

std::string& overrideDir() {
  // Never deleted, so the string stays usable while other static objects are being destroyed.
  static auto* dir = new std::string;
  return *dir;
}

// An address inside this module.
void anchor() {}

}  // namespace

void setResourceDir(std::string path) {
  // Stored before the notification, so resourceDir() already gives the new folder during that
  // call.
  overrideDir() = std::move(path);
  detail::resourceDirChanged();
}

std::string bundleResourceDirFor(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  const fs::path module = fs::weakly_canonical(fs::path(info.dli_fname), ec);
  if (ec) return {};
  // Two steps up from the module file: A.vst3/Contents/arch/A.so gives A.vst3/Contents.
  const fs::path contents = module.parent_path().parent_path();
  if (contents.filename() != "Contents") return {};
  const fs::path resources = contents / "Resources";
  if (!fs::is_directory(resources, ec)) return {};
  return resources.string();
}

std::string resourceDir() {
  if (!overrideDir().empty()) return overrideDir();
  static const std::string own = bundleResourceDirFor(reinterpret_cast<const void*>(&anchor));
  return own;
}

std::optional<std::string> pathForResource(std::string_view name, std::string_view type) {
  const std::string dir = resourceDir();
  if (dir.empty() || name.empty()) return std::nullopt;
  std::string file(name);
  if (!type.empty()) file += "." + std::string(type);
  const fs::path p = fs::path(dir) / file;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  return p.string();
}

}  // namespace ui
