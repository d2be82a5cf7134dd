// Byte buffers, immutable or growable.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/cf/runtime.h"

// Stores byte buffers as reference-counted objects backed by a vector. makeData builds both kinds,
// and a flag set there decides whether the functions that write, resize or expose writable bytes
// do anything. Callers can read through a direct pointer or copy a range out; a direct pointer
// lasts only until the buffer reallocates or the object is finalized.
struct __CFData : __CFObject {
  std::vector<UInt8> bytes;
};

namespace cf_detail {
namespace {

void finalizeData(const __CFObject* o) noexcept { delete static_cast<const __CFData*>(o); }

bool equalData(CFTypeRef a, CFTypeRef b) noexcept {
  // Length and content decide; a mutable and an immutable buffer with the same bytes are equal.
  return CFDataRef(a)->bytes == CFDataRef(b)->bytes;
}

CFHashCode hashData(CFTypeRef d) noexcept {
  const auto& b = CFDataRef(d)->bytes;
  // The first 80 bytes and the length are enough to spread buffers; the whole buffer decides equality.
  return stringHash(reinterpret_cast<const char*>(b.data()), CFIndex(std::min<size_t>(b.size(), 80))) ^ b.size();
}

CFStringRef describeData(CFTypeRef d) noexcept {
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<CFData %zu bytes>"), CFDataRef(d)->bytes.size());
}

__CFData* makeData(bool isMutable, const UInt8* bytes, CFIndex length) noexcept {
  // Null bytes are accepted only with length zero, which is how empty mutable data is made.
  if (length < 0 || (length > 0 && !bytes)) return nullptr;
  __CFData* d = newObject<__CFData>(kDataTypeID, isMutable ? kFlagMutable : 0);
  if (!d) return nullptr;
  try {
    // Reserving at least one byte keeps the byte pointer non-null for empty data.
    d->bytes.reserve(std::max<size_t>(size_t(length), 1));
    // The space is already reserved, so this fills it without reallocating, and an empty range
    // leaves the reserved byte in place.
    d->bytes.assign(bytes, bytes + length);
  } catch (...) {
    delete d;
    return nullptr;
  }
  return d;
}

}  // namespace

const TypeClass kDataClass = {"CFData", finalizeData, equalData, hashData, describeData};

}  // namespace cf_detail

using namespace cf_detail;

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) noexcept {
  return makeData(false, bytes, length);
}

CFDataRef CFDataCreateCopy(CFAllocatorRef, CFDataRef data) noexcept {
  if (!data) return nullptr;
  // Immutable data is shared by adding a reference; mutable data is duplicated so that later
  // writes do not show in the copy.
  if (!isMutable(data)) return CFDataRef(CFRetain(data));
  return makeData(false, data->bytes.data(), CFIndex(data->bytes.size()));
}

// The capacity argument is ignored, and the data starts empty and can grow.
CFMutableDataRef CFDataCreateMutable(CFAllocatorRef, CFIndex) noexcept { return makeData(true, nullptr, 0); }

CFMutableDataRef CFDataCreateMutableCopy(CFAllocatorRef, CFIndex, CFDataRef data) noexcept {
  return data ? makeData(true, data->bytes.data(), CFIndex(data->bytes.size())) : nullptr;
}

CFIndex CFDataGetLength(CFDataRef data) noexcept { return data ? CFIndex(data->bytes.size()) : 0; }

const UInt8* CFDataGetBytePtr(CFDataRef data) noexcept { return data ? data->bytes.data() : nullptr; }

UInt8* CFDataGetMutableBytePtr(CFMutableDataRef data) noexcept {
  // Immutable data yields null here, because CFDataCreateCopy may have handed the same object to
  // several owners.
  return data && isMutable(data) ? data->bytes.data() : nullptr;
}

void CFDataGetBytes(CFDataRef data, CFRange range, UInt8* buffer) noexcept {
  if (!data || !buffer || range.location < 0 || range.length <= 0) return;
  const auto size = CFIndex(data->bytes.size());
  if (range.location >= size) return;
  // The range is cut by subtraction, which cannot overflow as location plus length could. With 10
  // bytes, location 8 and length 5, two bytes are copied. The check above guarantees that at least
  // one byte remains.
  const CFIndex n = std::min(range.length, size - range.location);
  std::memcpy(buffer, data->bytes.data() + range.location, size_t(n));
}

void CFDataAppendBytes(CFMutableDataRef data, const UInt8* bytes, CFIndex length) noexcept {
  if (!data || !isMutable(data) || !bytes || length <= 0) return;
  data->bytes.insert(data->bytes.end(), bytes, bytes + length);
}

void CFDataSetLength(CFMutableDataRef data, CFIndex length) noexcept {
  if (!data || !isMutable(data) || length < 0) return;
  // Growing fills the new bytes with zeros and shrinking drops the tail. Going from 5 to 8 bytes
  // keeps the first five and zeroes the last three.
  data->bytes.resize(size_t(length), 0);
}
