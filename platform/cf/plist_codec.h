// The property-list readers and writers behind CFPropertyListCreateWithData and
// CFPropertyListCreateData, and the small codecs they share (base64, ISO 8601 dates). Readers take
// untrusted bytes; each failure reports a short reason in `error`.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/cf/runtime.h"

namespace cf_detail {

// Limits of the writers: the nesting limit of the readers, and how many objects an XML document
// may spell out (shared objects are written once per use, so a small graph can ask for a great
// many).
constexpr int kPlistMaxDepth = kCFPropertyListMaxDepth;
constexpr size_t kPlistMaxXMLObjects = size_t(1) << 20;

CFPropertyListRef readBinaryPlist(std::span<const UInt8> bytes, bool mutableContainers, std::string& error);
CFPropertyListRef readXMLPlist(std::span<const UInt8> bytes, bool mutableContainers, std::string& error);
bool writeBinaryPlist(CFPropertyListRef plist, std::vector<UInt8>& out, std::string& error);
bool writeXMLPlist(CFPropertyListRef plist, std::string& out, std::string& error);

// What kind of property-list value an object is; `other` for anything that cannot be written.
enum class PlistKind { string, number, boolean, data, date, array, dictionary, other };
PlistKind plistKind(CFTypeRef object) noexcept;

void base64Encode(std::span<const UInt8> bytes, std::string& out);
// Decodes base64 text, skipping white space; false on any other character or bad padding.
bool base64Decode(std::string_view text, std::vector<UInt8>& out);

// "YYYY-MM-DDTHH:MM:SSZ" <-> seconds since 2001-01-01 UTC. Formatting takes whole seconds
// (rounding down) and fails outside the years 0001 to 9999 or for a non-finite time.
bool parseISODate(std::string_view text, CFAbsoluteTime& at) noexcept;
bool formatISODate(CFAbsoluteTime at, std::string& out);
// Days from 1970-01-01 to a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) noexcept;

}  // namespace cf_detail
