// File URLs: an absolute path plus whether it names a directory.
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/cf/runtime.h"

struct __CFURL : __CFObject {
  std::string path;
  bool directory = false;
};

namespace cf_detail {
namespace {

void finalizeURL(const __CFObject* o) noexcept { delete static_cast<const __CFURL*>(o); }
bool equalURLs(CFTypeRef a, CFTypeRef b) noexcept {
  return CFURLRef(a)->path == CFURLRef(b)->path && CFURLRef(a)->directory == CFURLRef(b)->directory;
}
CFHashCode hashURL(CFTypeRef u) noexcept {
  const std::string& p = CFURLRef(u)->path;
  return stringHash(p.data(), CFIndex(p.size()));
}
CFStringRef describeURL(CFTypeRef u) noexcept {
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("file://%s%s"), CFURLRef(u)->path.c_str(),
                                  CFURLRef(u)->directory && CFURLRef(u)->path != "/" ? "/" : "");
}

// Makes a path absolute against the working directory and removes repeated and trailing slashes.
std::string normalisedPath(std::string path) {
  if (path.empty() || path[0] != '/') {
    char cwd[4096];
    const std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
    path = base + "/" + path;
  }
  std::string out;
  out.reserve(path.size());
  for (char c : path)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string_view lastComponent(const std::string& path) noexcept {
  if (path == "/") return path;
  return std::string_view(path).substr(path.rfind('/') + 1);
}

}  // namespace

const TypeClass kURLClass = {"CFURL", finalizeURL, equalURLs, hashURL, describeURL};

CFURLRef createFileURL(std::string_view path, bool isDirectory) noexcept {
  if (path.empty()) return nullptr;
  __CFURL* u = newObject<__CFURL>(kURLTypeID);
  if (!u) return nullptr;
  try {
    u->path = normalisedPath(std::string(path));
  } catch (...) {
    delete u;
    return nullptr;
  }
  u->directory = isDirectory || u->path == "/";
  return u;
}

}  // namespace cf_detail

using namespace cf_detail;

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory) noexcept {
  if (!buffer || bufLen <= 0) return nullptr;
  return createFileURL({reinterpret_cast<const char*>(buffer), size_t(bufLen)}, isDirectory);
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory) noexcept {
  if (!filePath || pathStyle != kCFURLPOSIXPathStyle) return nullptr;
  return createFileURL(stringView(filePath), isDirectory);
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory) noexcept {
  if (!url || !pathComponent) return nullptr;
  try {
    return createFileURL(url->path + "/" + std::string(stringView(pathComponent)), isDirectory);
  } catch (...) {
    return nullptr;
  }
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) noexcept {
  if (!url) return nullptr;
  const size_t slash = url->path.rfind('/');
  return createFileURL(slash == 0 || slash == std::string::npos ? "/" : std::string_view(url->path).substr(0, slash), true);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen) noexcept {
  if (!url || !buffer || maxBufLen <= 0) return false;
  if (CFIndex(url->path.size()) + 1 > maxBufLen) {
    buffer[0] = 0;
    return false;
  }
  std::copy(url->path.begin(), url->path.end(), buffer);
  buffer[url->path.size()] = 0;
  return true;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle) noexcept {
  if (!url || pathStyle != kCFURLPOSIXPathStyle) return nullptr;
  return createStringFromUtf8(url->path);
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url) noexcept {
  return url ? createStringFromUtf8(lastComponent(url->path)) : nullptr;
}

CFStringRef CFURLCopyPathExtension(CFURLRef url) noexcept {
  if (!url) return nullptr;
  const std::string_view name = lastComponent(url->path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size()) return nullptr;
  return createStringFromUtf8(name.substr(dot + 1));
}

Boolean CFURLHasDirectoryPath(CFURLRef url) noexcept { return url && url->directory; }
