// Lookup and value helpers for the property-list tests.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "tests/platform_cf/cf_test_support.h"

// One step of a path into a property list: a dictionary key or an array index.
using Step = std::variant<const char*, int>;

// The object at path below root, or null when any step is missing.
inline CFTypeRef at(CFTypeRef root, std::initializer_list<Step> path) {
  CFTypeRef node = root;
  for (const Step& step : path) {
    if (!node) return nullptr;
    if (std::holds_alternative<int>(step)) {
      if (CFGetTypeID(node) != CFArrayGetTypeID()) return nullptr;
      node = CFArrayGetValueAtIndex(CFArrayRef(node), std::get<int>(step));
    } else {
      if (CFGetTypeID(node) != CFDictionaryGetTypeID()) return nullptr;
      Owned<CFStringRef> key = str(std::get<const char*>(step));
      node = CFDictionaryGetValue(CFDictionaryRef(node), key);
    }
  }
  return node;
}

inline __int128 integerOf(CFTypeRef n) {
  __int128 v = -12345;
  if (CFGetTypeID(n) == CFNumberGetTypeID() && !CFNumberIsFloatType(CFNumberRef(n)))
    CFNumberGetValue(CFNumberRef(n), kCFNumberSInt128Type, &v);
  return v;
}

inline double realOf(CFTypeRef n) {
  double v = -12345.0;
  if (CFGetTypeID(n) == CFNumberGetTypeID()) CFNumberGetValue(CFNumberRef(n), kCFNumberFloat64Type, &v);
  return v;
}

inline std::string textOf(CFTypeRef s) {
  return CFGetTypeID(s) == CFStringGetTypeID() ? utf8Of(CFStringRef(s)) : "<not a string>";
}

inline std::string bytesOf(CFTypeRef d) {
  if (CFGetTypeID(d) != CFDataGetTypeID()) return "<not data>";
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(CFDataRef(d))), size_t(CFDataGetLength(CFDataRef(d))));
}

inline std::string printed(__int128 v) {
  const bool negative = v < 0;
  auto m = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
  std::string s;
  do {
    s.insert(s.begin(), char('0' + int(m % 10)));
    m /= 10;
  } while (m);
  return negative ? "-" + s : s;
}
