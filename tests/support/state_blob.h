// The VST 3 state stream as tests read and write it: a 4-byte little-endian length, then the
// component's state dictionary as a binary property list. Any thread; the caller releases what
// the functions create.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cf.h"

namespace vorlano::test {

// The dictionary of a saved state, as a mutable copy; null when the bytes hold none.
inline CFMutableDictionaryRef stateDictionary(const std::vector<uint8_t>& blob) {
  if (blob.size() < 4) return nullptr;
  CFDataRef data = CFDataCreate(nullptr, blob.data() + 4, CFIndex(blob.size() - 4));
  CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr);
  CFRelease(data);
  if (plist == nullptr) return nullptr;
  CFMutableDictionaryRef copy = nullptr;
  if (CFGetTypeID(plist) == CFDictionaryGetTypeID()) {
    copy = CFDictionaryCreateMutableCopy(nullptr, 0, static_cast<CFDictionaryRef>(plist));
  }
  CFRelease(plist);
  return copy;
}

// A state stream holding `dict` (a plug-in writes binary; it reads XML too).
inline std::vector<uint8_t> stateBlob(CFDictionaryRef dict,
                                      CFPropertyListFormat format = kCFPropertyListBinaryFormat_v1_0) {
  CFDataRef data = CFPropertyListCreateData(nullptr, dict, format, 0, nullptr);
  const auto n = uint32_t(CFDataGetLength(data));
  std::vector<uint8_t> blob{uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  blob.insert(blob.end(), CFDataGetBytePtr(data), CFDataGetBytePtr(data) + n);
  CFRelease(data);
  return blob;
}

// The "name" entry of a saved state (the present preset's name); "<unreadable>" when there is none.
inline std::string stateName(const std::vector<uint8_t>& blob) {
  CFMutableDictionaryRef dict = stateDictionary(blob);
  if (dict == nullptr) return "<unreadable>";
  auto name = static_cast<CFStringRef>(CFDictionaryGetValue(dict, CFSTR("name")));
  char text[128] = {};
  if (name != nullptr) CFStringGetCString(name, text, sizeof text, kCFStringEncodingUTF8);
  CFRelease(dict);
  return text;
}

}  // namespace vorlano::test
