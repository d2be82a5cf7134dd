// fuzz-libs: vorlano_platform
// Property-list reader on arbitrary bytes. Whatever it accepts must write back in binary, read
// again and write the very same bytes; and, when XML can spell it out, the same holds for XML,
// with the values equal to the first reading (XML dates keep whole seconds).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/cf.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

CFDataRef write(CFPropertyListRef plist, CFPropertyListFormat format) {
  return CFPropertyListCreateData(nullptr, plist, format, 0, nullptr);
}

CFPropertyListRef read(CFDataRef data, CFPropertyListFormat expected) {
  CFPropertyListFormat format = 0;
  CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, &format, nullptr);
  check(plist != nullptr && format == expected);
  return plist;
}

bool sameBytes(CFDataRef a, CFDataRef b) {
  return CFDataGetLength(a) == CFDataGetLength(b) &&
         std::memcmp(CFDataGetBytePtr(a), CFDataGetBytePtr(b), size_t(CFDataGetLength(a))) == 0;
}

// CFEqual, except that a date read back from XML holds the whole seconds of the original.
bool equivalent(CFTypeRef a, CFTypeRef b) {
  if (CFGetTypeID(a) != CFGetTypeID(b)) return false;
  const CFTypeID type = CFGetTypeID(a);
  if (type == CFDateGetTypeID())
    return std::floor(CFDateGetAbsoluteTime(CFDateRef(a))) == CFDateGetAbsoluteTime(CFDateRef(b));
  if (type == CFArrayGetTypeID()) {
    const CFIndex n = CFArrayGetCount(CFArrayRef(a));
    if (n != CFArrayGetCount(CFArrayRef(b))) return false;
    for (CFIndex i = 0; i < n; ++i)
      if (!equivalent(CFArrayGetValueAtIndex(CFArrayRef(a), i), CFArrayGetValueAtIndex(CFArrayRef(b), i))) return false;
    return true;
  }
  if (type == CFDictionaryGetTypeID()) {
    const auto da = CFDictionaryRef(a), db = CFDictionaryRef(b);
    const CFIndex n = CFDictionaryGetCount(da);
    if (n != CFDictionaryGetCount(db)) return false;
    std::vector<const void*> keys(static_cast<size_t>(n)), values(static_cast<size_t>(n));
    CFDictionaryGetKeysAndValues(da, keys.data(), values.data());
    for (CFIndex i = 0; i < n; ++i) {
      const void* other = nullptr;
      if (!CFDictionaryGetValueIfPresent(db, keys[size_t(i)], &other) || !equivalent(values[size_t(i)], other)) return false;
    }
    return true;
  }
  return CFEqual(a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  CFDataRef input = CFDataCreate(nullptr, bytes, CFIndex(size));
  CFErrorRef error = nullptr;
  CFPropertyListRef plist = CFPropertyListCreateWithData(nullptr, input, kCFPropertyListImmutable, nullptr, &error);
  if (!plist) {
    check(error != nullptr && CFErrorGetCode(error) == kCFPropertyListReadCorruptError);
    CFRelease(error);
    CFRelease(input);
    return 0;
  }
  check(error == nullptr);

  // Binary: anything read can be written, and writing what was read back gives the same bytes.
  CFDataRef binary = write(plist, kCFPropertyListBinaryFormat_v1_0);
  check(binary != nullptr);
  CFPropertyListRef fromBinary = read(binary, kCFPropertyListBinaryFormat_v1_0);
  CFDataRef binaryAgain = write(fromBinary, kCFPropertyListBinaryFormat_v1_0);
  check(binaryAgain != nullptr && sameBytes(binary, binaryAgain));

  // XML may refuse (dates outside years 1 to 9999, or shared objects spelled out too often).
  // When it writes, the values must survive; the object count is then bounded, so deep
  // comparisons stay cheap.
  if (CFDataRef xml = write(plist, kCFPropertyListXMLFormat_v1_0)) {
    CFPropertyListRef fromXML = read(xml, kCFPropertyListXMLFormat_v1_0);
    check(equivalent(plist, fromXML));
    check(CFEqual(plist, fromBinary));
    CFDataRef xmlAgain = write(fromXML, kCFPropertyListXMLFormat_v1_0);
    check(xmlAgain != nullptr && sameBytes(xml, xmlAgain));
    CFPropertyListRef open =
        CFPropertyListCreateWithData(nullptr, input, kCFPropertyListMutableContainers, nullptr, nullptr);
    if (open) check(CFEqual(open, plist));
    CFRelease(open);
    CFRelease(xmlAgain);
    CFRelease(fromXML);
    CFRelease(xml);
  }
  CFRelease(binaryAgain);
  CFRelease(fromBinary);
  CFRelease(binary);
  CFRelease(plist);
  CFRelease(input);
  return 0;
}
