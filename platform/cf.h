// The object model of the platform layer: reference-counted immutable and mutable values
// (strings, numbers, booleans, data, arrays, dictionaries, dates, file URLs, errors), bundles and
// property-list serialisation. Names follow the object framework the component and bridge call.
//
// Ownership follows the framework's rule: a function with Create or Copy in its name returns an
// object the caller owns and must CFRelease; a Get function returns a borrowed object. Containers
// made with the kCFType callbacks retain what they hold and release it when removed or destroyed.
//
// Threads: CFRetain and CFRelease are atomic and may be called from any thread. Immutable objects
// may be read from any number of threads at once. A mutable object must not be changed while
// another thread reads or changes it. CFSTR constants are immortal and usable from static tables
// at load time. The bundle registry is guarded and may be used from any thread. Nothing here is
// suitable for a render path: creation allocates.
//
// Allocator arguments are accepted for call compatibility and ignored (kCFAllocatorDefault).
// Mutating an immutable container is ignored. Functions do not throw; a creation that cannot
// allocate returns null.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>

#include "platform/base_types.h"

// ---- object head ---------------------------------------------------------------------------------

// Every object starts with this head. It is visible only so that CFSTR can build constant strings
// at compile time; nothing outside platform/cf reads it.
struct __CFObject {
  CFTypeID typeID;
  UInt32 flags;  // cf_detail::kFlag*
  mutable std::atomic<long> refCount;
};

namespace cf_detail {
enum : CFTypeID {
  kStringTypeID = 1,
  kNumberTypeID,
  kBooleanTypeID,
  kDataTypeID,
  kArrayTypeID,
  kDictionaryTypeID,
  kURLTypeID,
  kDateTypeID,
  kBundleTypeID,
  kErrorTypeID,
  kTypeIDCount,
};
constexpr UInt32 kFlagImmortal = 1u << 0;  // retain and release do nothing; never freed
constexpr UInt32 kFlagMutable = 1u << 1;
constexpr UInt32 kFlagASCII = 1u << 2;  // string: every byte < 0x80, so UTF-16 index = byte index
}  // namespace cf_detail

// A string is immutable UTF-8 text (NUL-terminated, may hold NULs) with UTF-16 access.
struct __CFString {
  __CFObject head;
  const char* utf8;
  CFIndex byteLength;
  CFIndex length;  // UTF-16 code units
  CFHashCode hash;
};

// ---- basic types ---------------------------------------------------------------------------------

struct CFRange {
  CFIndex location;
  CFIndex length;
};
inline constexpr CFRange CFRangeMake(CFIndex location, CFIndex length) { return {location, length}; }

constexpr CFIndex kCFNotFound = -1;
constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

using CFComparisonResult = CFIndex;
enum : CFComparisonResult {
  kCFCompareLessThan = -1,
  kCFCompareEqualTo = 0,
  kCFCompareGreaterThan = 1,
};

using CFStringCompareFlags = CFOptionFlags;
enum : CFStringCompareFlags {
  kCFCompareCaseInsensitive = 1,
  kCFCompareBackwards = 4,    // accepted, no effect on CFStringCompare
  kCFCompareAnchored = 8,     // accepted, no effect on CFStringCompare
  kCFCompareNonliteral = 16,  // accepted, no effect
  kCFCompareLocalized = 32,   // accepted, no effect
  kCFCompareNumerically = 64, // digit runs compare by value
};

using CFStringEncoding = UInt32;
enum : CFStringEncoding {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingISOLatin1 = 0x0201,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUnicode = 0x0100,
  kCFStringEncodingUTF16 = 0x0100,  // host order, or by a leading byte-order mark
  kCFStringEncodingUTF16BE = 0x10000100,
  kCFStringEncodingUTF16LE = 0x14000100,
  kCFStringEncodingUTF8 = 0x08000100,
  kCFStringEncodingInvalidId = 0xffffffffu,
};

using CFAbsoluteTime = double;  // seconds since 2001-01-01 00:00:00 UTC
constexpr CFTimeInterval kCFAbsoluteTimeIntervalSince1970 = 978307200.0;
using CFDateRef = const struct __CFDate*;

// ---- every object --------------------------------------------------------------------------------

CFTypeRef CFRetain(CFTypeRef cf) noexcept;  // returns cf; null is ignored
void CFRelease(CFTypeRef cf) noexcept;      // null is ignored
CFIndex CFGetRetainCount(CFTypeRef cf) noexcept;  // LONG_MAX for immortal objects
CFTypeID CFGetTypeID(CFTypeRef cf) noexcept;
Boolean CFEqual(CFTypeRef a, CFTypeRef b) noexcept;  // by value; false when either is null
CFHashCode CFHash(CFTypeRef cf) noexcept;  // equal objects hash alike
CFStringRef CFCopyDescription(CFTypeRef cf) noexcept;  // a short readable text, for %@
CFStringRef CFCopyTypeIDDescription(CFTypeID type) noexcept;

CFTypeID CFStringGetTypeID() noexcept;
CFTypeID CFNumberGetTypeID() noexcept;
CFTypeID CFBooleanGetTypeID() noexcept;
CFTypeID CFDataGetTypeID() noexcept;
CFTypeID CFArrayGetTypeID() noexcept;
CFTypeID CFDictionaryGetTypeID() noexcept;
CFTypeID CFURLGetTypeID() noexcept;
CFTypeID CFDateGetTypeID() noexcept;
CFTypeID CFBundleGetTypeID() noexcept;
CFTypeID CFErrorGetTypeID() noexcept;

// ---- strings -------------------------------------------------------------------------------------

namespace cf_detail {
// UTF-16 length of UTF-8 text, or -1 when the bytes are not valid UTF-8 (overlong forms,
// surrogates and values above U+10FFFF are invalid).
constexpr CFIndex utf16Length(const char* s, CFIndex n) {
  CFIndex units = 0;
  for (CFIndex i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    UInt32 cp = 0;
    if (b < 0x80) {
      ++i;
      ++units;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return -1;
    }
    if (n - i <= extra) return -1;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (c & 0x3F);
    }
    constexpr UInt32 kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    units += cp >= 0x10000 ? 2 : 1;
    i += extra + 1;
  }
  return units;
}
constexpr bool isASCII(const char* s, CFIndex n) {
  for (CFIndex i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}
// FNV-1a over the UTF-8 bytes: the one string hash, shared by constants and created strings.
constexpr CFHashCode stringHash(const char* s, CFIndex n) {
  UInt64 h = 1469598103934665603ull;
  for (CFIndex i = 0; i < n; ++i) {
    h ^= static_cast<unsigned char>(s[i]);
    h *= 1099511628211ull;
  }
  return static_cast<CFHashCode>(h);
}
}  // namespace cf_detail

// CFSTR("text"): an immortal constant string built at compile time (the literal must be valid
// UTF-8). Each use site owns one static object; equal constants compare equal by CFEqual.
#define CFSTR(literal)                                                                          \
  ([]() noexcept -> CFStringRef {                                                               \
    static_assert(::cf_detail::utf16Length(literal, sizeof(literal) - 1) >= 0,                  \
                  "CFSTR needs valid UTF-8");                                                   \
    static constinit __CFString s_constant{                                                     \
        {::cf_detail::kStringTypeID,                                                            \
         ::cf_detail::kFlagImmortal |                                                           \
             (::cf_detail::isASCII(literal, sizeof(literal) - 1) ? ::cf_detail::kFlagASCII : 0u), \
         -1},                                                                                   \
        literal,                                                                                \
        sizeof(literal) - 1,                                                                    \
        ::cf_detail::utf16Length(literal, sizeof(literal) - 1),                                 \
        ::cf_detail::stringHash(literal, sizeof(literal) - 1)};                                 \
    return &s_constant;                                                                         \
  }())

// Creation returns null for bytes that are not valid in the encoding (invalid UTF-8, lone
// surrogates in UTF-16, non-ASCII bytes for ASCII) or for an unsupported encoding. Supported:
// UTF-8, ASCII, MacRoman, ISO Latin-1, UTF-16 (host order or by byte-order mark), UTF-16BE/LE.
CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr,
                                      CFStringEncoding encoding) noexcept;
CFStringRef CFStringCreateWithBytes(CFAllocatorRef alloc, const UInt8* bytes, CFIndex numBytes,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation) noexcept;
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars,
                                         CFIndex numChars) noexcept;
CFStringRef CFStringCreateCopy(CFAllocatorRef alloc, CFStringRef str) noexcept;
CFStringRef CFStringCreateWithSubstring(CFAllocatorRef alloc, CFStringRef str, CFRange range) noexcept;
// printf-style formatting plus %@ (the CFCopyDescription of an object; a string as itself).
// Numbers are written with a point whatever the process locale. formatOptions is ignored.
CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions,
                                     CFStringRef format, ...) noexcept;
CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef alloc, CFDictionaryRef formatOptions,
                                                 CFStringRef format, va_list arguments) noexcept;

CFIndex CFStringGetLength(CFStringRef str) noexcept;  // UTF-16 code units
UniChar CFStringGetCharacterAtIndex(CFStringRef str, CFIndex index) noexcept;  // 0 out of range
void CFStringGetCharacters(CFStringRef str, CFRange range, UniChar* buffer) noexcept;
// Writes the text and a NUL; false (and an empty buffer when bufferSize > 0) when it does not
// fit or cannot be represented in the encoding.
Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize,
                           CFStringEncoding encoding) noexcept;
// The stored NUL-terminated bytes for UTF-8 (and for ASCII-compatible encodings when the text is
// ASCII); null otherwise.
const char* CFStringGetCStringPtr(CFStringRef str, CFStringEncoding encoding) noexcept;
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) noexcept;
// Bytes of the range in the encoding, without NUL; returns the characters converted. A character
// that cannot be represented stops the conversion unless lossByte is not 0 (it replaces it).
CFIndex CFStringGetBytes(CFStringRef str, CFRange range, CFStringEncoding encoding, UInt8 lossByte,
                         Boolean isExternalRepresentation, UInt8* buffer, CFIndex maxBufLen,
                         CFIndex* usedBufLen) noexcept;
// Compares by Unicode code point; kCFCompareCaseInsensitive folds Latin, Greek and Cyrillic case.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags flags) noexcept;
Boolean CFStringHasPrefix(CFStringRef str, CFStringRef prefix) noexcept;
Boolean CFStringHasSuffix(CFStringRef str, CFStringRef suffix) noexcept;

// ---- numbers and booleans ------------------------------------------------------------------------

using CFNumberType = CFIndex;
enum : CFNumberType {
  kCFNumberSInt8Type = 1,
  kCFNumberSInt16Type = 2,
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberFloat32Type = 5,
  kCFNumberFloat64Type = 6,
  kCFNumberCharType = 7,
  kCFNumberShortType = 8,
  kCFNumberIntType = 9,
  kCFNumberLongType = 10,
  kCFNumberLongLongType = 11,
  kCFNumberFloatType = 12,
  kCFNumberDoubleType = 13,
  kCFNumberCFIndexType = 14,
  kCFNumberNSIntegerType = 15,
  kCFNumberCGFloatType = 16,
  kCFNumberMaxType = 16,
  // Integers beyond 64 bits (read from property lists); value is a 16-byte two's complement
  // integer in host order. CFNumberGetType reports it for values outside SInt64.
  kCFNumberSInt128Type = 17,
};

// Stores integers exactly (up to 128 bits) and reals as Float32 or Float64. null for an unknown
// type or a null value pointer.
CFNumberRef CFNumberCreate(CFAllocatorRef alloc, CFNumberType type, const void* valuePtr) noexcept;
// The canonical type: SInt8/16/32/64 (SInt128) for integers, Float32/Float64 for reals.
CFNumberType CFNumberGetType(CFNumberRef number) noexcept;
CFIndex CFNumberGetByteSize(CFNumberRef number) noexcept;
Boolean CFNumberIsFloatType(CFNumberRef number) noexcept;
// Writes the value converted to type (integers truncate to the type's width; reals truncate
// toward zero and saturate); returns false when the conversion lost anything.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr) noexcept;
CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void* context) noexcept;

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;
Boolean CFBooleanGetValue(CFBooleanRef boolean) noexcept;

// ---- data ----------------------------------------------------------------------------------------

CFDataRef CFDataCreate(CFAllocatorRef alloc, const UInt8* bytes, CFIndex length) noexcept;
CFDataRef CFDataCreateCopy(CFAllocatorRef alloc, CFDataRef data) noexcept;
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef alloc, CFIndex capacity) noexcept;  // capacity is a hint
CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity, CFDataRef data) noexcept;
CFIndex CFDataGetLength(CFDataRef data) noexcept;
const UInt8* CFDataGetBytePtr(CFDataRef data) noexcept;  // valid until the data changes
UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data) noexcept;  // null for immutable data
void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer) noexcept;  // range is clipped
void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length) noexcept;
void CFDataSetLength(CFMutableDataRef data, CFIndex length) noexcept;  // new bytes are zero

// ---- arrays --------------------------------------------------------------------------------------

using CFArrayRetainCallBack = const void* (*)(CFAllocatorRef allocator, const void* value);
using CFArrayReleaseCallBack = void (*)(CFAllocatorRef allocator, const void* value);
using CFArrayCopyDescriptionCallBack = CFStringRef (*)(const void* value);
using CFArrayEqualCallBack = Boolean (*)(const void* value1, const void* value2);
struct CFArrayCallBacks {
  CFIndex version;
  CFArrayRetainCallBack retain;
  CFArrayReleaseCallBack release;
  CFArrayCopyDescriptionCallBack copyDescription;
  CFArrayEqualCallBack equal;
};
extern const CFArrayCallBacks kCFTypeArrayCallBacks;

// Null callbacks: elements are plain pointers, neither retained nor released, equal by address.
CFArrayRef CFArrayCreate(CFAllocatorRef alloc, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks) noexcept;
CFArrayRef CFArrayCreateCopy(CFAllocatorRef alloc, CFArrayRef array) noexcept;
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                       const CFArrayCallBacks* callBacks) noexcept;
CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity, CFArrayRef array) noexcept;
CFIndex CFArrayGetCount(CFArrayRef array) noexcept;
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) noexcept;  // null out of range
void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values) noexcept;
CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value) noexcept;
Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value) noexcept;
void CFArrayAppendValue(CFMutableArrayRef array, const void* value) noexcept;
void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) noexcept;
void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) noexcept;
void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index) noexcept;
void CFArrayRemoveAllValues(CFMutableArrayRef array) noexcept;

// ---- dictionaries --------------------------------------------------------------------------------

using CFDictionaryRetainCallBack = const void* (*)(CFAllocatorRef allocator, const void* value);
using CFDictionaryReleaseCallBack = void (*)(CFAllocatorRef allocator, const void* value);
using CFDictionaryCopyDescriptionCallBack = CFStringRef (*)(const void* value);
using CFDictionaryEqualCallBack = Boolean (*)(const void* value1, const void* value2);
using CFDictionaryHashCallBack = CFHashCode (*)(const void* value);
struct CFDictionaryKeyCallBacks {
  CFIndex version;
  CFDictionaryRetainCallBack retain;
  CFDictionaryReleaseCallBack release;
  CFDictionaryCopyDescriptionCallBack copyDescription;
  CFDictionaryEqualCallBack equal;
  CFDictionaryHashCallBack hash;
};
struct CFDictionaryValueCallBacks {
  CFIndex version;
  CFDictionaryRetainCallBack retain;
  CFDictionaryReleaseCallBack release;
  CFDictionaryCopyDescriptionCallBack copyDescription;
  CFDictionaryEqualCallBack equal;
};
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks;  // strings are immutable: same as kCFType
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

// Null key callbacks: keys compare and hash by address; null value callbacks: values are plain
// pointers. Enumeration (GetKeysAndValues, serialisation) follows insertion order.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef alloc, const void** keys, const void** values,
                                   CFIndex numValues, const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) noexcept;
CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef alloc, CFDictionaryRef dict) noexcept;
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) noexcept;
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef alloc, CFIndex capacity,
                                                     CFDictionaryRef dict) noexcept;
CFIndex CFDictionaryGetCount(CFDictionaryRef dict) noexcept;
const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) noexcept;
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value) noexcept;
Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) noexcept;
void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values) noexcept;
void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) noexcept;  // add or replace
void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value) noexcept;  // only when absent
void CFDictionaryReplaceValue(CFMutableDictionaryRef dict, const void* key, const void* value) noexcept;  // only when present
void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) noexcept;
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) noexcept;

// ---- dates ---------------------------------------------------------------------------------------

CFDateRef CFDateCreate(CFAllocatorRef alloc, CFAbsoluteTime at) noexcept;
CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) noexcept;
CFAbsoluteTime CFAbsoluteTimeGetCurrent() noexcept;

// ---- file URLs -----------------------------------------------------------------------------------

using CFURLPathStyle = CFIndex;
enum : CFURLPathStyle { kCFURLPOSIXPathStyle = 0 };

// A file URL holds an absolute path (a relative one is taken against the working directory at
// creation), without a trailing slash except for "/", and whether it names a directory.
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory) noexcept;
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory) noexcept;
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef alloc, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory) noexcept;
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef alloc, CFURLRef url) noexcept;
// The NUL-terminated path; false when it does not fit.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer,
                                         CFIndex maxBufLen) noexcept;
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle) noexcept;
CFStringRef CFURLCopyLastPathComponent(CFURLRef url) noexcept;
CFStringRef CFURLCopyPathExtension(CFURLRef url) noexcept;  // null when there is none
Boolean CFURLHasDirectoryPath(CFURLRef url) noexcept;

// ---- bundles -------------------------------------------------------------------------------------

// A bundle is a folder <Name>.vst3 whose module is <Name>.vst3/Contents/<arch>-linux/<Name>.so.
// Records the bundle that holds the code at addressInModule under identifier: the module is found
// by dladdr; the bundle folder is three levels above the module file when the layout matches,
// else the module's own folder. Idempotent: a second call with the same identifier returns the
// first bundle. Returns null when the module cannot be found. The registry lives in this copy of
// the platform library, so it is per module. Bundles live for the process.
CFBundleRef platformRegisterBundle(CFStringRef identifier, const void* addressInModule) noexcept;
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier) noexcept;  // null when not registered
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) noexcept;
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) noexcept;
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle) noexcept;  // the module file
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle) noexcept;  // <bundle>/Contents/Resources
// <Resources>/[subDirName/]name[.type] when that file exists, else null. type may start with a dot.
CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName) noexcept;

// ---- errors --------------------------------------------------------------------------------------

extern const CFStringRef kCFErrorDomainCocoa;
extern const CFStringRef kCFErrorDomainPOSIX;
enum : CFIndex {
  kCFPropertyListReadCorruptError = 3840,
  kCFPropertyListWriteInvalidError = 3851,
};
// userInfo is not kept; the description is taken from nothing and reads "<domain> error <code>".
CFErrorRef CFErrorCreate(CFAllocatorRef alloc, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo) noexcept;
CFStringRef CFErrorGetDomain(CFErrorRef err) noexcept;
CFIndex CFErrorGetCode(CFErrorRef err) noexcept;
CFStringRef CFErrorCopyDescription(CFErrorRef err) noexcept;  // what went wrong, for diagnostics

// ---- property lists ------------------------------------------------------------------------------

using CFPropertyListFormat = CFIndex;
enum : CFPropertyListFormat {
  kCFPropertyListOpenStepFormat = 1,  // not read or written
  kCFPropertyListXMLFormat_v1_0 = 100,
  kCFPropertyListBinaryFormat_v1_0 = 200,
};
using CFPropertyListMutabilityOptions = CFOptionFlags;
enum : CFPropertyListMutabilityOptions {
  kCFPropertyListImmutable = 0,
  kCFPropertyListMutableContainers = 1,
  kCFPropertyListMutableContainersAndLeaves = 2,
};

// Limits of the reader; input beyond them is refused as corrupt.
constexpr int kCFPropertyListMaxDepth = 128;  // containers inside containers

// Whether plist is made only of strings, numbers, booleans, data, dates, arrays and dictionaries
// with string keys, nested at most kCFPropertyListMaxDepth deep, in a format that can be written.
Boolean CFPropertyListIsValid(CFPropertyListRef plist, CFPropertyListFormat format) noexcept;
// Serialises plist (binary or XML). null, with *error set when error is not null, when plist is
// not valid for the format. options is ignored.
CFDataRef CFPropertyListCreateData(CFAllocatorRef alloc, CFPropertyListRef plist, CFPropertyListFormat format,
                                   CFOptionFlags options, CFErrorRef* error) noexcept;
// Reads a binary ("bplist00") or XML property list from untrusted bytes. Every size, offset and
// reference is checked against the input; nesting is limited; reference cycles are refused. null,
// with *error set when error is not null, for anything malformed. *format receives the format read.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef alloc, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error) noexcept;
