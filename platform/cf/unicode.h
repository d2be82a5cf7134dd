// UTF-8 and UTF-16 code-point helpers and the single-byte encodings the strings convert to and
// from. Plain functions; the string and property-list sources share them.
#pragma once

#include <string>
#include <string_view>

#include "platform/base_types.h"
#include "platform/cf.h"

namespace cf_detail {

constexpr UInt32 kNoCodePoint = 0xFFFFFFFFu;

// Reads the code point at s[i] of valid UTF-8 and advances i past it.
inline UInt32 nextCodePoint(std::string_view s, size_t& i) noexcept {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  UInt32 cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += extra + 1;
  return cp;
}

// Appends a code point (a Unicode scalar value) as UTF-8.
inline void appendUtf8(std::string& out, UInt32 cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

inline bool isHighSurrogate(UInt32 u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(UInt32 u) noexcept { return u >= 0xDC00 && u <= 0xDFFF; }
inline bool isScalarValue(UInt32 cp) noexcept { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

// Converts UTF-16 to UTF-8; false on a lone surrogate.
bool utf16ToUtf8(const UniChar* units, size_t count, std::string& out);

// A single-byte encoding's code point for byte b, or kNoCodePoint when the encoding is not one
// of ASCII, MacRoman, ISO Latin-1 or b has no meaning in it.
UInt32 singleByteToCodePoint(CFStringEncoding encoding, UInt8 b) noexcept;
// The byte for a code point in a single-byte encoding; false when it cannot be represented.
bool codePointToSingleByte(CFStringEncoding encoding, UInt32 cp, UInt8& b) noexcept;
bool isSingleByteEncoding(CFStringEncoding encoding) noexcept;

// Simple case folding (to lower case) for Latin, Greek and Cyrillic letters.
UInt32 foldCase(UInt32 cp) noexcept;

}  // namespace cf_detail
