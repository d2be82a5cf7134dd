// UTF-16 conversion, the single-byte encodings and case folding used by string conversion and
// comparison.
#include "platform/cf/unicode.h"

namespace cf_detail {
namespace {

// Code points of the bytes 0x80..0xFF in MacRoman.
constexpr UInt16 kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

}  // namespace

bool utf16ToUtf8(const UniChar* units, size_t count, std::string& out) {
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) {
    UInt32 u = units[i];
    if (isHighSurrogate(u)) {
      if (i + 1 >= count || !isLowSurrogate(units[i + 1])) return false;
      u = 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00u);
    } else if (isLowSurrogate(u)) {
      return false;
    }
    appendUtf8(out, u);
  }
  return true;
}

bool isSingleByteEncoding(CFStringEncoding encoding) noexcept {
  return encoding == kCFStringEncodingASCII || encoding == kCFStringEncodingMacRoman ||
         encoding == kCFStringEncodingISOLatin1;
}

UInt32 singleByteToCodePoint(CFStringEncoding encoding, UInt8 b) noexcept {
  if (b < 0x80) return isSingleByteEncoding(encoding) ? b : kNoCodePoint;
  switch (encoding) {
    case kCFStringEncodingMacRoman: return kMacRomanHigh[b - 0x80];
    case kCFStringEncodingISOLatin1: return b;
    default: return kNoCodePoint;
  }
}

bool codePointToSingleByte(CFStringEncoding encoding, UInt32 cp, UInt8& b) noexcept {
  if (!isSingleByteEncoding(encoding)) return false;
  if (cp < 0x80) {
    b = static_cast<UInt8>(cp);
    return true;
  }
  if (encoding == kCFStringEncodingISOLatin1 && cp <= 0xFF) {
    b = static_cast<UInt8>(cp);
    return true;
  }
  if (encoding == kCFStringEncodingMacRoman) {
    for (int i = 0; i < 128; ++i) {
      if (kMacRomanHigh[i] == cp) {
        b = static_cast<UInt8>(0x80 + i);
        return true;
      }
    }
  }
  return false;
}

UInt32 foldCase(UInt32 cp) noexcept {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;  // Latin-1 capitals
  if (cp >= 0x100 && cp <= 0x17F) {  // Latin Extended-A: pairs, with the odd run 0x139..0x148, 0x179..0x17E
    if (cp == 0x130 || cp == 0x131 || cp == 0x138 || cp == 0x149 || cp == 0x17F) return cp;
    if (cp == 0x178) return 0xFF;
    const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if (oddCapitals) return (cp & 1) ? cp + 1 : cp;
    return (cp & 1) ? cp : cp + 1;
  }
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;  // Greek capitals
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;                 // Cyrillic capitals
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

}  // namespace cf_detail
