// Property-list entry points: format detection, validity, and the errors handed back to callers.
#include "platform/cf/plist_codec.h"

namespace cf_detail {
namespace {

// Hands the caller a new error to release. Does nothing when the caller passed no place for it.
void report(CFErrorRef* error, CFIndex code, const std::string& why) noexcept {
  if (!error) return;
  *error = nullptr;
  // Joining the text may run out of memory; the caller then finds a null error rather than an
  // exception.
  try {
    *error = createError(kCFErrorDomainCocoa, code, "property list: " + why);
  } catch (...) {
  }
}

bool isBinary(std::span<const UInt8> bytes) noexcept {
  // Tests the name without the version digits, so a binary file of another version goes to the
  // binary reader and is refused there instead of being parsed as XML.
  return bytes.size() >= 6 && std::string_view(reinterpret_cast<const char*>(bytes.data()), 6) == "bplist";
}

}  // namespace

PlistKind plistKind(CFTypeRef object) noexcept {
  switch (CFGetTypeID(object)) {
    case kStringTypeID: return PlistKind::string;
    case kNumberTypeID: return PlistKind::number;
    case kBooleanTypeID: return PlistKind::boolean;
    case kDataTypeID: return PlistKind::data;
    case kDateTypeID: return PlistKind::date;
    // A container made with other callbacks may hold plain pointers, so it counts as unsupported.
    case kArrayTypeID: return arrayHoldsCFTypes(CFArrayRef(object)) ? PlistKind::array : PlistKind::other;
    case kDictionaryTypeID:
      return dictionaryHoldsCFTypes(CFDictionaryRef(object)) ? PlistKind::dictionary : PlistKind::other;
    default: return PlistKind::other;
  }
}

}  // namespace cf_detail

using namespace cf_detail;

// Finds out by writing the whole list to a buffer that is thrown away, so it costs as much as a
// real write. Unknown formats and exceptions end as false.
Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format) noexcept {
  if (!plist) return false;
  try {
    std::string error;
    std::vector<UInt8> bytes;
    if (format == kCFPropertyListBinaryFormat_v1_0) return writeBinaryPlist(plist, bytes, error);
    std::string text;
    if (format == kCFPropertyListXMLFormat_v1_0) return writeXMLPlist(plist, text, error);
  } catch (...) {
  }
  return false;
}

CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef plist, CFPropertyListFormat format, CFOptionFlags,
                                   CFErrorRef* error) noexcept {
  if (error) *error = nullptr;
  // The reason reported when plist is null.
  std::string why = "nothing to write";
  try {
    if (plist && format == kCFPropertyListBinaryFormat_v1_0) {
      std::vector<UInt8> bytes;
      if (writeBinaryPlist(plist, bytes, why)) return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
    } else if (plist && format == kCFPropertyListXMLFormat_v1_0) {
      std::string text;
      if (writeXMLPlist(plist, text, why))
        return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()));
    } else if (plist) {
      why = "unsupported format";
    }
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  report(error, kCFPropertyListWriteInvalidError, why);
  return nullptr;
}

CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error) noexcept {
  if (error) *error = nullptr;
  std::string why;
  CFPropertyListRef result = nullptr;
  const std::span<const UInt8> bytes(CFDataGetBytePtr(data), size_t(CFDataGetLength(data)));
  // Every option other than immutable asks for mutable containers.
  const bool mutableContainers = options != kCFPropertyListImmutable;
  try {
    if (!data || bytes.empty()) {
      why = "no data";
    } else if (isBinary(bytes)) {
      result = readBinaryPlist(bytes, mutableContainers, why);
      // The format is stored only after a successful read; on failure the caller's variable keeps
      // its old value.
      if (result && format) *format = kCFPropertyListBinaryFormat_v1_0;
    } else {
      result = readXMLPlist(bytes, mutableContainers, why);
      if (result && format) *format = kCFPropertyListXMLFormat_v1_0;
    }
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  // Some text is reported even if a reader failed without giving a reason.
  if (!result) report(error, kCFPropertyListReadCorruptError, why.empty() ? "malformed" : why);
  return result;
}
