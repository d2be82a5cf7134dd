// Helpers of the object-model tests: an owning handle that releases at scope exit, temporary
// folders, files, and property-list parsing of byte strings.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/cf.h"

// Holds one reference to a CF object and releases it when destroyed.
template <class T = CFTypeRef>
class Owned {
 public:
  Owned() = default;
  // Takes over a reference the caller already owns, as a Create or Copy function returns, and adds
  // no retain. An object borrowed from a Get function would be released once too often.
  explicit Owned(T object) : object_(object) {}
  // Also runs for a default-made or moved-from handle, so CFRelease has to accept null here.
  ~Owned() { CFRelease(object_); }
  Owned(Owned&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  // Swapping hands the old object to other, which releases it when it is destroyed, not at the
  // assignment itself.
  Owned& operator=(Owned&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T get() const { return object_; }
  // Lets a handle stand directly in a CF call. A temporary handle lives until the end of the full
  // expression, so the callee must retain the object if it keeps it.
  operator T() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T object_ = nullptr;
};

inline Owned<CFStringRef> str(const char* utf8) {
  return Owned<CFStringRef>(CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8));
}

// The whole text of a string as UTF-8 (embedded NULs included).
inline std::string utf8Of(CFStringRef s) {
  if (!s) return "<null>";
  const CFRange all = CFRangeMake(0, CFStringGetLength(s));
  CFIndex used = 0;
  // The first pass has no buffer and only counts the bytes, the second fills a string of just that
  // size. "Saída" has 5 characters but needs 6 bytes.
  CFStringGetBytes(s, all, kCFStringEncodingUTF8, 0, false, nullptr, 0, &used);
  std::string out(size_t(used), '\0');
  CFStringGetBytes(s, all, kCFStringEncodingUTF8, 0, false, reinterpret_cast<UInt8*>(out.data()), used, nullptr);
  return out;
}

inline Owned<CFDataRef> dataOf(const std::string& bytes) {
  return Owned<CFDataRef>(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size())));
}

inline Owned<> parse(const std::string& bytes, CFPropertyListFormat* format = nullptr,
                     CFOptionFlags options = kCFPropertyListImmutable) {
  // The data handle releases its bytes on return, while the parsed object belongs to the caller.
  // Malformed input gives an empty handle, and the error is not passed on.
  Owned<CFDataRef> data = dataOf(bytes);
  return Owned<>(CFPropertyListCreateWithData(nullptr, data, options, format, nullptr));
}

inline std::string serialise(CFPropertyListRef plist, CFPropertyListFormat format) {
  Owned<CFDataRef> data(CFPropertyListCreateData(nullptr, plist, format, 0, nullptr));
  // A failed serialisation becomes an empty string, so callers test for failure with empty().
  if (!data) return {};
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
}

inline std::string readFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with its contents at scope exit.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlano-cf-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, which is why pattern is a mutable string.
    // canonical then resolves symbolic links in the temporary folder's path. If no folder could be
    // made, path_ stays empty and the destructor removes nothing.
    path_ = mkdtemp(pattern.data()) ? std::filesystem::canonical(pattern) : std::filesystem::path();
  }
  ~TempDir() {
    // The overload that takes an error code reports failure without throwing, as a destructor
    // needs.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
