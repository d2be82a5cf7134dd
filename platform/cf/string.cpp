// Immutable strings: UTF-8 storage right behind the object, UTF-16 indexing computed on demand
// (ASCII strings index bytes directly), conversion to and from the supported encodings.
#include <cstring>
#include <vector>

#include "platform/cf/runtime.h"
#include "platform/cf/unicode.h"

namespace cf_detail {
namespace {

CFStringRef allocString(std::string_view utf8, CFIndex units) noexcept {
  void* memory = ::operator new(sizeof(__CFString) + utf8.size() + 1, std::nothrow);
  if (!memory) return nullptr;
  char* bytes = static_cast<char*>(memory) + sizeof(__CFString);
  if (!utf8.empty()) std::memcpy(bytes, utf8.data(), utf8.size());
  bytes[utf8.size()] = '\0';
  const auto size = static_cast<CFIndex>(utf8.size());
  const UInt32 flags = units == size ? kFlagASCII : 0u;
  return new (memory) __CFString{{kStringTypeID, flags, 1}, bytes, size, units, stringHash(bytes, size)};
}

void finalizeString(const __CFObject* object) noexcept {
  auto* s = const_cast<__CFString*>(reinterpret_cast<const __CFString*>(object));
  s->~__CFString();
  ::operator delete(s);
}

bool equalStrings(CFTypeRef a, CFTypeRef b) noexcept { return stringView(CFStringRef(a)) == stringView(CFStringRef(b)); }
CFHashCode hashString(CFTypeRef s) noexcept { return CFStringRef(s)->hash; }
CFStringRef describeString(CFTypeRef s) noexcept { return CFStringRef(CFRetain(s)); }

bool isASCIIString(CFStringRef s) noexcept { return (s->head.flags & kFlagASCII) != 0; }

// Calls unit(u) for each UTF-16 code unit of s, in order, until it returns false.
template <class F>
void forEachUnit(CFStringRef s, F&& unit) {
  const std::string_view v = stringView(s);
  for (size_t i = 0; i < v.size();) {
    const UInt32 cp = nextCodePoint(v, i);
    if (cp >= 0x10000) {
      if (!unit(static_cast<UniChar>(0xD800 + ((cp - 0x10000) >> 10)))) return;
      if (!unit(static_cast<UniChar>(0xDC00 + ((cp - 0x10000) & 0x3FF)))) return;
    } else if (!unit(static_cast<UniChar>(cp))) {
      return;
    }
  }
}

CFRange clipRange(CFStringRef s, CFRange r) noexcept {
  const CFIndex n = s->length;
  if (r.location < 0 || r.location > n || r.length < 0) return {0, 0};
  if (r.length > n - r.location) r.length = n - r.location;
  return r;
}

std::vector<UniChar> unitsOf(CFStringRef s, CFRange r) {
  std::vector<UniChar> out(static_cast<size_t>(r.length));
  CFStringGetCharacters(s, r, out.data());
  return out;
}

// Writes the code points of UTF-16 units into `put` in a single-byte encoding or UTF-8;
// returns how many units were consumed (all of them unless one could not be represented).
template <class Put>
CFIndex encodeUnits(const std::vector<UniChar>& units, CFStringEncoding encoding, UInt8 lossByte, Put&& put) {
  size_t i = 0;
  while (i < units.size()) {
    UInt32 cp = units[i];
    size_t width = 1;
    if (isHighSurrogate(cp) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
      width = 2;
    }
    if (encoding == kCFStringEncodingUTF8) {
      std::string bytes;
      if (!isScalarValue(cp)) {
        if (!lossByte) break;
        bytes += static_cast<char>(lossByte);
      } else {
        appendUtf8(bytes, cp);
      }
      if (!put(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size())) break;
    } else {
      UInt8 b = 0;
      if (!codePointToSingleByte(encoding, cp, b)) {
        if (!lossByte) break;
        b = lossByte;
      }
      if (!put(&b, 1)) break;
    }
    i += width;
  }
  return static_cast<CFIndex>(i);
}

bool isUtf16Encoding(CFStringEncoding e) noexcept {
  return e == kCFStringEncodingUTF16 || e == kCFStringEncodingUTF16BE || e == kCFStringEncodingUTF16LE;
}

}  // namespace

const TypeClass kStringClass = {"CFString", finalizeString, equalStrings, hashString, describeString};

std::string_view stringView(CFStringRef s) noexcept {
  return s ? std::string_view(s->utf8, static_cast<size_t>(s->byteLength)) : std::string_view();
}

CFStringRef createStringFromValidUtf8(std::string_view utf8) noexcept {
  return allocString(utf8, utf16Length(utf8.data(), static_cast<CFIndex>(utf8.size())));
}

CFStringRef createStringFromUtf8(std::string_view utf8) noexcept {
  const CFIndex units = utf16Length(utf8.data(), static_cast<CFIndex>(utf8.size()));
  return units < 0 ? nullptr : allocString(utf8, units);
}

CFStringRef createStringFromUtf16(const UniChar* units, CFIndex count) noexcept {
  if (count < 0 || (count > 0 && !units)) return nullptr;
  try {
    std::string utf8;
    if (!utf16ToUtf8(units, static_cast<size_t>(count), utf8)) return nullptr;
    return createStringFromValidUtf8(utf8);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace cf_detail

using namespace cf_detail;

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding) noexcept {
  if (!cStr || isUtf16Encoding(encoding)) return nullptr;
  return CFStringCreateWithBytes(alloc, reinterpret_cast<const UInt8*>(cStr), static_cast<CFIndex>(std::strlen(cStr)),
                                 encoding, false);
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
                                    Boolean) noexcept {
  if (numBytes < 0 || (numBytes > 0 && !bytes)) return nullptr;
  const auto n = static_cast<size_t>(numBytes);
  if (encoding == kCFStringEncodingUTF8) return createStringFromUtf8({reinterpret_cast<const char*>(bytes), n});
  try {
    if (isSingleByteEncoding(encoding)) {
      std::string utf8;
      utf8.reserve(n);
      for (size_t i = 0; i < n; ++i) {
        const UInt32 cp = singleByteToCodePoint(encoding, bytes[i]);
        if (cp == kNoCodePoint) return nullptr;
        appendUtf8(utf8, cp);
      }
      return createStringFromValidUtf8(utf8);
    }
    if (isUtf16Encoding(encoding)) {
      if (n % 2) return nullptr;
      size_t start = 0;
      bool big = encoding == kCFStringEncodingUTF16BE;
      if (encoding == kCFStringEncodingUTF16 && n >= 2) {
        if (bytes[0] == 0xFE && bytes[1] == 0xFF) big = true, start = 2;
        else if (bytes[0] == 0xFF && bytes[1] == 0xFE) big = false, start = 2;
      }
      std::vector<UniChar> units((n - start) / 2);
      for (size_t k = 0; k < units.size(); ++k) {
        const UInt8 a = bytes[start + 2 * k], b = bytes[start + 2 * k + 1];
        units[k] = big ? UniChar(a << 8 | b) : UniChar(b << 8 | a);
      }
      return createStringFromUtf16(units.data(), static_cast<CFIndex>(units.size()));
    }
  } catch (...) {
  }
  return nullptr;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) noexcept {
  return createStringFromUtf16(chars, numChars);
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef str) noexcept { return CFStringRef(CFRetain(str)); }

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef str, CFRange range) noexcept {
  if (!str) return nullptr;
  range = clipRange(str, range);
  if (isASCIIString(str)) return createStringFromValidUtf8(stringView(str).substr(size_t(range.location), size_t(range.length)));
  try {
    const std::vector<UniChar> units = unitsOf(str, range);
    return createStringFromUtf16(units.data(), range.length);
  } catch (...) {
    return nullptr;
  }
}

CFIndex CFStringGetLength(CFStringRef str) noexcept { return str ? str->length : 0; }

UniChar CFStringGetCharacterAtIndex(CFStringRef str, CFIndex index) noexcept {
  if (!str || index < 0 || index >= str->length) return 0;
  if (isASCIIString(str)) return static_cast<UniChar>(static_cast<unsigned char>(str->utf8[index]));
  UniChar found = 0;
  CFIndex at = 0;
  forEachUnit(str, [&](UniChar u) {
    if (at++ < index) return true;
    found = u;
    return false;
  });
  return found;
}

void CFStringGetCharacters(CFStringRef str, CFRange range, UniChar* buffer) noexcept {
  if (!str || !buffer) return;
  range = clipRange(str, range);
  if (isASCIIString(str)) {
    for (CFIndex i = 0; i < range.length; ++i)
      buffer[i] = static_cast<UniChar>(static_cast<unsigned char>(str->utf8[range.location + i]));
    return;
  }
  CFIndex at = 0;
  const CFIndex end = range.location + range.length;
  forEachUnit(str, [&](UniChar u) {
    if (at >= range.location) buffer[at - range.location] = u;
    return ++at < end;
  });
}

CFIndex CFStringGetBytes(CFStringRef str, CFRange range, CFStringEncoding encoding, UInt8 lossByte, Boolean,
                         UInt8* buffer, CFIndex maxBufLen, CFIndex* usedBufLen) noexcept {
  CFIndex used = 0;
  CFIndex converted = 0;
  if (str) {
    range = clipRange(str, range);
    try {
      const std::vector<UniChar> units = unitsOf(str, range);
      if (isUtf16Encoding(encoding)) {
        const bool big = encoding == kCFStringEncodingUTF16BE;
        for (UniChar u : units) {
          if (buffer && used + 2 > maxBufLen) break;
          if (buffer) {
            buffer[used] = big ? UInt8(u >> 8) : UInt8(u);
            buffer[used + 1] = big ? UInt8(u) : UInt8(u >> 8);
          }
          used += 2;
          ++converted;
        }
      } else if (encoding == kCFStringEncodingUTF8 || isSingleByteEncoding(encoding)) {
        converted = encodeUnits(units, encoding, lossByte, [&](const UInt8* p, size_t n) {
          if (buffer && used + CFIndex(n) > maxBufLen) return false;
          if (buffer) std::memcpy(buffer + used, p, n);
          used += CFIndex(n);
          return true;
        });
      }
    } catch (...) {
    }
  }
  if (usedBufLen) *usedBufLen = used;
  return converted;
}

Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) noexcept {
  if (!buffer || bufferSize <= 0) return false;
  buffer[0] = '\0';
  if (!str) return false;
  if (encoding == kCFStringEncodingUTF8 || (isASCIIString(str) && isSingleByteEncoding(encoding))) {
    if (str->byteLength + 1 > bufferSize) return false;
    std::memcpy(buffer, str->utf8, size_t(str->byteLength) + 1);
    return true;
  }
  if (!isSingleByteEncoding(encoding)) return false;
  CFIndex used = 0;
  const CFIndex converted = CFStringGetBytes(str, CFRangeMake(0, str->length), encoding, 0, false,
                                             reinterpret_cast<UInt8*>(buffer), bufferSize - 1, &used);
  if (converted != str->length) {
    buffer[0] = '\0';
    return false;
  }
  buffer[used] = '\0';
  return true;
}

const char* CFStringGetCStringPtr(CFStringRef str, CFStringEncoding encoding) noexcept {
  if (!str) return nullptr;
  if (encoding == kCFStringEncodingUTF8) return str->utf8;
  if (isASCIIString(str) && isSingleByteEncoding(encoding)) return str->utf8;
  return nullptr;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) noexcept {
  if (length < 0) return kCFNotFound;
  if (encoding == kCFStringEncodingUTF8) return length * 3;
  if (isUtf16Encoding(encoding)) return length * 2;
  if (isSingleByteEncoding(encoding)) return length;
  return kCFNotFound;
}

namespace {

bool isDigit(UInt32 cp) noexcept { return cp >= '0' && cp <= '9'; }

// Compares the digit runs starting at a[i] and b[j] by value and advances both past them.
int compareDigitRuns(std::string_view a, size_t& i, std::string_view b, size_t& j) noexcept {
  while (i + 1 < a.size() && a[i] == '0' && isDigit(UInt8(a[i + 1]))) ++i;
  while (j + 1 < b.size() && b[j] == '0' && isDigit(UInt8(b[j + 1]))) ++j;
  size_t ei = i, ej = j;
  while (ei < a.size() && isDigit(UInt8(a[ei]))) ++ei;
  while (ej < b.size() && isDigit(UInt8(b[ej]))) ++ej;
  int result = ei - i < ej - j ? -1 : ei - i > ej - j ? 1 : a.substr(i, ei - i).compare(b.substr(j, ej - j));
  i = ei;
  j = ej;
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

}  // namespace

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags flags) noexcept {
  const std::string_view x = stringView(a), y = stringView(b);
  const bool fold = flags & kCFCompareCaseInsensitive;
  const bool numeric = flags & kCFCompareNumerically;
  size_t i = 0, j = 0;
  while (i < x.size() && j < y.size()) {
    if (numeric && isDigit(UInt8(x[i])) && isDigit(UInt8(y[j]))) {
      if (const int r = compareDigitRuns(x, i, y, j)) return r;
      continue;
    }
    UInt32 p = nextCodePoint(x, i), q = nextCodePoint(y, j);
    if (fold) p = foldCase(p), q = foldCase(q);
    if (p != q) return p < q ? kCFCompareLessThan : kCFCompareGreaterThan;
  }
  if (i < x.size()) return kCFCompareGreaterThan;
  if (j < y.size()) return kCFCompareLessThan;
  return kCFCompareEqualTo;
}

Boolean CFStringHasPrefix(CFStringRef str, CFStringRef prefix) noexcept {
  return str && prefix && stringView(str).starts_with(stringView(prefix));
}

Boolean CFStringHasSuffix(CFStringRef str, CFStringRef suffix) noexcept {
  return str && suffix && stringView(str).ends_with(stringView(suffix));
}
