// Internals shared by the object-model sources: the per-type behaviour table, object allocation,
// and the typed views that the containers and the property-list code use. Not part of the
// platform's interface; include only from platform/cf/*.cpp.
#pragma once

#include <locale.h>

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/cf.h"

namespace cf_detail {

// What CFRelease, CFEqual, CFHash and CFCopyDescription do for one type. equal is called only with
// two objects of that type; a null hash means the type hashes by address.
struct TypeClass {
  const char* name;
  void (*finalize)(const __CFObject* object) noexcept;
  bool (*equal)(CFTypeRef a, CFTypeRef b) noexcept;
  CFHashCode (*hash)(CFTypeRef object) noexcept;
  CFStringRef (*describe)(CFTypeRef object) noexcept;
};

extern const TypeClass kStringClass;
extern const TypeClass kNumberClass;
extern const TypeClass kBooleanClass;
extern const TypeClass kDataClass;
extern const TypeClass kArrayClass;
extern const TypeClass kDictionaryClass;
extern const TypeClass kURLClass;
extern const TypeClass kDateClass;
extern const TypeClass kBundleClass;
extern const TypeClass kErrorClass;

inline const __CFObject* head(CFTypeRef cf) noexcept { return static_cast<const __CFObject*>(cf); }
inline bool isType(CFTypeRef cf, CFTypeID type) noexcept { return cf && head(cf)->typeID == type; }
inline bool isMutable(CFTypeRef cf) noexcept { return (head(cf)->flags & kFlagMutable) != 0; }
// Turns a container that nobody else holds yet into an immutable one (readers build with the
// mutable calls, then hand out an immutable result).
inline void makeImmutable(CFTypeRef cf) noexcept {
  const_cast<__CFObject*>(head(cf))->flags &= ~kFlagMutable;
}

// Allocates an object (a type derived from __CFObject, freed with delete by its finalizer) with a
// count of one, or returns null when memory runs out.
template <class T>
T* newObject(CFTypeID type, UInt32 flags = 0) noexcept {
  T* object = new (std::nothrow) T();
  if (!object) return nullptr;
  object->typeID = type;
  object->flags = flags;
  object->refCount.store(1, std::memory_order_relaxed);
  return object;
}

// Spreads an address over the whole hash word (objects without a value hash).
inline CFHashCode addressHash(const void* p) noexcept {
  auto h = static_cast<UInt64>(reinterpret_cast<uintptr_t>(p));
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<CFHashCode>(h);
}

// ---- strings ----
std::string_view stringView(CFStringRef s) noexcept;  // the UTF-8 bytes; empty for null
// A new string from bytes already known to be valid UTF-8 (null only when memory runs out).
CFStringRef createStringFromValidUtf8(std::string_view utf8) noexcept;
// A new string from any bytes: null when they are not valid UTF-8.
CFStringRef createStringFromUtf8(std::string_view utf8) noexcept;
// A new string from UTF-16 code units; null on a lone surrogate.
CFStringRef createStringFromUtf16(const UniChar* units, CFIndex count) noexcept;

// The "C" locale, for number text that must not follow the process locale (null if unavailable).
locale_t cLocale() noexcept;

// ---- numbers ----
using Int128 = __int128;
struct NumberValue {
  bool isFloat;
  bool isFloat32;  // stored as a 4-byte real
  Int128 integer;  // when !isFloat
  double real;     // when isFloat
};
NumberValue numberValue(CFNumberRef n) noexcept;
CFNumberRef createInteger(Int128 value) noexcept;  // SInt64 type, SInt128 beyond it
CFNumberRef createReal(double value, bool float32) noexcept;

// ---- URLs ----
// A new file URL for a path (made absolute against the working directory).
CFURLRef createFileURL(std::string_view path, bool isDirectory) noexcept;

// ---- containers seen by the serialisers ----
bool arrayHoldsCFTypes(CFArrayRef a) noexcept;  // made with the standard retaining callbacks
bool dictionaryHoldsCFTypes(CFDictionaryRef d) noexcept;

// ---- errors ----
CFErrorRef createError(CFStringRef domain, CFIndex code, std::string_view description) noexcept;

}  // namespace cf_detail
