// Numbers keep integers exactly (up to 128 bits) and reals as the width they were made with;
// conversions on read report whether they lost anything. Booleans are two immortal objects.
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/cf/runtime.h"

// Stores a value in one of two forms, a 128-bit integer or a double, next to the type it was
// created with. Creation maps the type aliases to canonical ones and widens the value;
// CFNumberGetValue narrows it again and reports loss. Comparison and hashing look at the value and
// not the type, so integer 1 and real 1.0 are equal. Booleans are separate static objects told
// apart by address.
struct __CFNumber : __CFObject {
  CFNumberType type;  // canonical: SInt8..SInt64, SInt128, Float32, Float64
  cf_detail::NumberValue value;
};

struct __CFBoolean : __CFObject {
  bool value;
};

namespace cf_detail {
namespace {

constexpr Int128 kInt128Max = Int128(~static_cast<unsigned __int128>(0) >> 1);
// Written this way because +2^127 does not fit in Int128 and so cannot be negated.
constexpr Int128 kInt128Min = -kInt128Max - 1;
// A double holds 2^127 exactly but not the largest Int128, 2^127 - 1. Range tests therefore use "d
// >= kTwo127" for too large.
constexpr double kTwo127 = 170141183460469231731687303715884105728.0;  // 2^127

// Folds the C-named types into fixed widths, with long and CFIndex as 64 bits. Zero means an
// unknown type, which callers must refuse.
CFNumberType canonicalType(CFNumberType type) noexcept {
  switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType: return kCFNumberSInt8Type;
    case kCFNumberSInt16Type:
    case kCFNumberShortType: return kCFNumberSInt16Type;
    case kCFNumberSInt32Type:
    case kCFNumberIntType: return kCFNumberSInt32Type;
    case kCFNumberSInt64Type:
    case kCFNumberLongType:
    case kCFNumberLongLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType: return kCFNumberSInt64Type;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType: return kCFNumberFloat32Type;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
    case kCFNumberCGFloatType: return kCFNumberFloat64Type;
    case kCFNumberSInt128Type: return kCFNumberSInt128Type;
    default: return 0;
  }
}

CFIndex byteSize(CFNumberType canonical) noexcept {
  switch (canonical) {
    case kCFNumberSInt8Type: return 1;
    case kCFNumberSInt16Type: return 2;
    case kCFNumberSInt32Type:
    case kCFNumberFloat32Type: return 4;
    case kCFNumberSInt128Type: return 16;
    // Covers the 64-bit integer and the 64-bit real.
    default: return 8;
  }
}

// The range of a canonical integer type.
void integerRange(CFNumberType canonical, Int128& lo, Int128& hi) noexcept {
  switch (canonical) {
    case kCFNumberSInt8Type: lo = INT8_MIN, hi = INT8_MAX; break;
    case kCFNumberSInt16Type: lo = INT16_MIN, hi = INT16_MAX; break;
    case kCFNumberSInt32Type: lo = INT32_MIN, hi = INT32_MAX; break;
    case kCFNumberSInt64Type: lo = INT64_MIN, hi = INT64_MAX; break;
    // Taken for the 128-bit type; real types have no range here and must not be passed.
    default: lo = kInt128Min, hi = kInt128Max; break;
  }
}

// An integer value converted to an integer type of the given width (wrapping like a C cast).
void storeInteger(CFNumberType canonical, Int128 v, void* out) noexcept {
  // Narrowing keeps the low bits, so 300 stored as SInt8 becomes 44. memcpy is used because out
  // need not be aligned for the type.
  switch (canonical) {
    case kCFNumberSInt8Type: { const auto x = static_cast<int8_t>(v); std::memcpy(out, &x, 1); break; }
    case kCFNumberSInt16Type: { const auto x = static_cast<int16_t>(v); std::memcpy(out, &x, 2); break; }
    case kCFNumberSInt32Type: { const auto x = static_cast<int32_t>(v); std::memcpy(out, &x, 4); break; }
    case kCFNumberSInt64Type: { const auto x = static_cast<int64_t>(v); std::memcpy(out, &x, 8); break; }
    default: std::memcpy(out, &v, 16); break;
  }
}

// Whether a real equals the integer v exactly.
bool realEqualsInteger(double d, Int128 v) noexcept {
  // Must come before the cast, which is undefined for values outside Int128. -2^127 itself is
  // allowed, being the smallest Int128.
  if (!std::isfinite(d) || d >= kTwo127 || d < -kTwo127) return false;
  return d == std::trunc(d) && static_cast<Int128>(d) == v;
}

// Three-way comparison of an integer with a real; NaN sorts above everything.
int compareIntegerReal(Int128 v, double d) noexcept {
  if (std::isnan(d) || d >= kTwo127) return -1;
  if (d < -kTwo127) return 1;
  // Comparing with the floor avoids rounding the integer. For 2 and 2.5 the floor is 2, equal to v
  // but below d, so the result is -1; for -2 and -2.5 the floor is -3, so the result is 1.
  const double t = std::floor(d);
  const auto ti = static_cast<Int128>(t);
  if (v < ti) return -1;
  if (v > ti) return 1;
  return t == d ? 0 : -1;  // v == floor(d) < d
}

// Orders mixed pairs without turning the integer into a double, where 2^53 + 1 would round to 2^53
// and look equal to it.
int compareValues(const NumberValue& a, const NumberValue& b) noexcept {
  if (!a.isFloat && !b.isFloat) return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
  if (!a.isFloat) return compareIntegerReal(a.integer, b.real);
  if (!b.isFloat) return -compareIntegerReal(b.integer, a.real);
  // The difference of the two tests gives 1 when only a is NaN, -1 when only b is, and 0 for both.
  if (std::isnan(a.real) || std::isnan(b.real)) return std::isnan(a.real) - std::isnan(b.real);
  return a.real < b.real ? -1 : a.real > b.real ? 1 : 0;
}

void finalizeNumber(const __CFObject* o) noexcept { delete static_cast<const __CFNumber*>(o); }

bool equalNumbers(CFTypeRef a, CFTypeRef b) noexcept {
  return compareValues(numberValue(CFNumberRef(a)), numberValue(CFNumberRef(b))) == 0;
}

CFHashCode hashInteger(Int128 i) noexcept {
  // Mixes the upper half in so that wide values differ by it too. Non-negative values below 2^64
  // fold to themselves; -1 folds to 0 and shares its hash with 0.
  const UInt64 folded = static_cast<UInt64>(i) ^ static_cast<UInt64>(i >> 64);
  return addressHash(reinterpret_cast<const void*>(static_cast<uintptr_t>(folded)));
}

// Equal values hash alike whatever their type: integral reals hash as the integer.
CFHashCode hashNumber(CFTypeRef n) noexcept {
  const NumberValue v = numberValue(CFNumberRef(n));
  if (!v.isFloat) return hashInteger(v.integer);
  // NaNs compare equal whatever their bits, so they need one common hash.
  if (std::isnan(v.real)) return 0x7ff8;
  // The magnitude test keeps the cast in range and sends infinities on to the bit pattern. -0.0
  // passes and hashes as integer 0, which it equals.
  if (std::fabs(v.real) < kTwo127 && v.real == std::trunc(v.real)) return hashInteger(static_cast<Int128>(v.real));
  UInt64 bits;
  std::memcpy(&bits, &v.real, 8);
  return hashInteger(bits);
}

CFStringRef describeNumber(CFTypeRef n) noexcept {
  const NumberValue v = numberValue(CFNumberRef(n));
  // Seventeen significant digits are enough to read the same double back.
  if (v.isFloat) return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%.17g"), v.real);
  if (v.integer >= INT64_MIN && v.integer <= INT64_MAX)
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%lld"), static_cast<long long>(v.integer));
  // Wider integers print as two 64-bit halves in two's complement, so 2^64 shows a 1 in the upper
  // half and zeros in the lower.
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("0x%016llx%016llx"),
                                  static_cast<unsigned long long>(static_cast<UInt64>(v.integer >> 64)),
                                  static_cast<unsigned long long>(static_cast<UInt64>(v.integer)));
}

// Trusts its callers to pass a canonical type that agrees with value.isFloat.
CFNumberRef makeNumber(CFNumberType canonical, const NumberValue& value) noexcept {
  __CFNumber* n = newObject<__CFNumber>(kNumberTypeID);
  if (!n) return nullptr;
  n->type = canonical;
  n->value = value;
  return n;
}

// The booleans are static objects, so there is nothing to free.
void finalizeBoolean(const __CFObject*) noexcept {}
CFStringRef describeBoolean(CFTypeRef b) noexcept {
  return CFBooleanGetValue(CFBooleanRef(b)) ? CFSTR("true") : CFSTR("false");
}

}  // namespace

const TypeClass kNumberClass = {"CFNumber", finalizeNumber, equalNumbers, hashNumber, describeNumber};
const TypeClass kBooleanClass = {"CFBoolean", finalizeBoolean, nullptr, nullptr, describeBoolean};

// A null number reads as integer 0, so CFNumberCompare treats it as equal to a zero.
NumberValue numberValue(CFNumberRef n) noexcept { return n ? n->value : NumberValue{false, false, 0, 0.0}; }

// Picks the 128-bit type only when 64 bits are too few; even small values get SInt64 and never a
// narrower type.
CFNumberRef createInteger(Int128 value) noexcept {
  const bool wide = value < INT64_MIN || value > INT64_MAX;
  return makeNumber(wide ? kCFNumberSInt128Type : kCFNumberSInt64Type, {false, false, value, 0.0});
}

// The value is stored as given, not rounded to float, even when float32 is set.
CFNumberRef createReal(double value, bool float32) noexcept {
  return makeNumber(float32 ? kCFNumberFloat32Type : kCFNumberFloat64Type, {true, float32, 0, value});
}

}  // namespace cf_detail

using namespace cf_detail;

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr) noexcept {
  const CFNumberType canonical = canonicalType(type);
  if (!canonical || !valuePtr) return nullptr;
  NumberValue v{false, false, 0, 0.0};
  // Reads exactly as many bytes as the type has, by memcpy since valuePtr may be unaligned. Small
  // integers are sign-extended into the 128-bit field.
  switch (canonical) {
    case kCFNumberSInt8Type: { int8_t x; std::memcpy(&x, valuePtr, 1); v.integer = x; break; }
    case kCFNumberSInt16Type: { int16_t x; std::memcpy(&x, valuePtr, 2); v.integer = x; break; }
    case kCFNumberSInt32Type: { int32_t x; std::memcpy(&x, valuePtr, 4); v.integer = x; break; }
    case kCFNumberSInt64Type: { int64_t x; std::memcpy(&x, valuePtr, 8); v.integer = x; break; }
    case kCFNumberSInt128Type: std::memcpy(&v.integer, valuePtr, 16); break;
    case kCFNumberFloat32Type: { float x; std::memcpy(&x, valuePtr, 4); v = {true, true, 0, x}; break; }
    default: { double x; std::memcpy(&x, valuePtr, 8); v = {true, false, 0, x}; break; }
  }
  return makeNumber(canonical, v);
}

CFNumberType CFNumberGetType(CFNumberRef number) noexcept { return number ? number->type : 0; }

CFIndex CFNumberGetByteSize(CFNumberRef number) noexcept { return number ? byteSize(number->type) : 0; }

Boolean CFNumberIsFloatType(CFNumberRef number) noexcept { return number && number->value.isFloat; }

// Returns true only if the value arrived unchanged. On a lossy conversion the nearest or wrapped
// result is still written; with a missing argument or unknown type nothing is.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr) noexcept {
  const CFNumberType target = canonicalType(type);
  if (!number || !target || !valuePtr) return false;
  const NumberValue& v = number->value;
  if (target == kCFNumberFloat32Type) {
    const float f = v.isFloat ? static_cast<float>(v.real) : static_cast<float>(v.integer);
    std::memcpy(valuePtr, &f, 4);
    // Widening the float again shows whether rounding happened: 0.5 survives, 0.1 given as a
    // double does not. NaN needs its own test, as it never equals itself.
    return v.isFloat ? (std::isnan(v.real) || double(f) == v.real) : realEqualsInteger(f, v.integer);
  }
  if (target == kCFNumberFloat64Type) {
    const double d = v.isFloat ? v.real : static_cast<double>(v.integer);
    std::memcpy(valuePtr, &d, 8);
    return v.isFloat || realEqualsInteger(d, v.integer);
  }
  if (!v.isFloat) {
    Int128 lo, hi;
    integerRange(target, lo, hi);
    // An integer that does not fit wraps and the result is false: 300 read as SInt8 writes 44.
    storeInteger(target, v.integer, valuePtr);
    return v.integer >= lo && v.integer <= hi;
  }
  // A real to an integer: truncate toward zero, saturating at the type's bounds (NaN gives 0).
  const double upper = std::ldexp(1.0, int(byteSize(target)) * 8 - 1);  // 2^(bits-1), exact
  const double t = std::trunc(v.real);
  Int128 lo, hi;
  integerRange(target, lo, hi);
  Int128 result = 0;
  bool exact = false;
  if (std::isnan(t)) {
    result = 0;
  } else if (t >= upper) {
    result = hi;
  } else if (t < -upper) {
    result = lo;
  } else {
    result = static_cast<Int128>(t);
    // 127.9 read as SInt8 writes 127 but reports false, since the fraction was lost. 200.0 never
    // gets here: it saturates to 127 and also reports false.
    exact = t == v.real;
  }
  storeInteger(target, result, valuePtr);
  return exact;
}

CFComparisonResult CFNumberCompare(CFNumberRef a, CFNumberRef b, void*) noexcept {
  return compareValues(numberValue(a), numberValue(b));
}

namespace {
constinit __CFBoolean gTrue{{kBooleanTypeID, kFlagImmortal, -1}, true};
constinit __CFBoolean gFalse{{kBooleanTypeID, kFlagImmortal, -1}, false};
}  // namespace

const CFBooleanRef kCFBooleanTrue = &gTrue;
const CFBooleanRef kCFBooleanFalse = &gFalse;

// Compares addresses, so null and anything but the one true object give false.
Boolean CFBooleanGetValue(CFBooleanRef boolean) noexcept { return boolean == &gTrue; }
