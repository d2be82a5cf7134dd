// Numbers, booleans, data, dates and the reference counting every object shares.
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "tests/platform_cf/cf_test_support.h"

namespace {

// One conversion: a number made from `from` holding `in`, read back as `to`.
struct Conversion {
  const char* what;
  CFNumberType from;
  double in;  // exact for every row below
  CFNumberType to;
  double out;
  // The expected result of CFNumberGetValue: true only if the converted value equals the original,
  // with NaN to NaN counted as equal.
  bool lossless;
};

// CFNumberCreate reads raw memory in the layout that type names, so v is first cast to a variable
// of that C type. The value has to fit, since converting an out-of-range double to an integer is
// undefined.
Owned<CFNumberRef> make(CFNumberType type, double v) {
  switch (type) {
    case kCFNumberSInt8Type: { int8_t x = int8_t(v); return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, &x)); }
    case kCFNumberSInt16Type: { int16_t x = int16_t(v); return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, &x)); }
    case kCFNumberSInt32Type:
    case kCFNumberIntType: { int32_t x = int32_t(v); return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, &x)); }
    case kCFNumberSInt64Type: { int64_t x = int64_t(v); return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, &x)); }
    case kCFNumberFloat32Type: { float x = float(v); return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, &x)); }
    // Passes the double itself, which is right for kCFNumberFloat64Type and for no type of another
    // layout.
    default: return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, &v));
  }
}

// The counterpart of make: reads into a variable of the requested type and widens it to double, so
// that one table can hold all expected results. x has no initial value, so CFNumberGetValue must
// write it even when it reports a loss.
double read(CFNumberRef n, CFNumberType type, bool& lossless) {
  switch (type) {
    case kCFNumberSInt8Type: { int8_t x; lossless = CFNumberGetValue(n, type, &x); return x; }
    case kCFNumberSInt16Type: { int16_t x; lossless = CFNumberGetValue(n, type, &x); return x; }
    case kCFNumberSInt32Type: { int32_t x; lossless = CFNumberGetValue(n, type, &x); return x; }
    // The largest int64_t becomes 2^63 as a double. The literal 9223372036854775807.0 in the table
    // rounds to the same double, so the two compare equal.
    case kCFNumberSInt64Type: { int64_t x; lossless = CFNumberGetValue(n, type, &x); return double(x); }
    case kCFNumberFloat32Type: { float x; lossless = CFNumberGetValue(n, type, &x); return x; }
    default: { double x; lossless = CFNumberGetValue(n, type, &x); return x; }
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Integers keep their low bits: 300 is 256 + 44 and gives 44, -129 + 256 gives 127, and
// 1099511627783 is 2^40 + 7 and gives 7. Reals drop their fraction and stop at the limits of the
// target, and NaN becomes 0 in an integer. A float has 24 significant bits, so 16777216, which is
// 2^24, is exact while 16777217 is rounded.
const Conversion kConversions[] = {
    {"int fits narrower",          kCFNumberSInt32Type,   100,      kCFNumberSInt8Type,   100,            true},
    {"int wraps like a cast",      kCFNumberSInt32Type,   300,      kCFNumberSInt8Type,   44,             false},
    {"negative int wraps",         kCFNumberSInt32Type,   -129,     kCFNumberSInt8Type,   127,            false},
    {"negative widens",            kCFNumberSInt8Type,    -5,       kCFNumberSInt64Type,  -5,             true},
    {"int32 min to int16",         kCFNumberSInt32Type,   -2147483648.0, kCFNumberSInt16Type, 0,          false},
    {"int64 wraps to int32",       kCFNumberSInt64Type,   1099511627783.0, kCFNumberSInt32Type, 7,    false},
    {"int to double exact",        kCFNumberSInt64Type,   9007199254740992.0, kCFNumberFloat64Type, 9007199254740992.0, true},
    {"int to float exact",         kCFNumberSInt32Type,   16777216, kCFNumberFloat32Type, 16777216,       true},
    {"int to float rounds",        kCFNumberSInt32Type,   16777217, kCFNumberFloat32Type, 16777216,       false},
    {"real truncates",             kCFNumberFloat64Type,  1.75,     kCFNumberSInt32Type,  1,              false},
    {"negative real truncates",    kCFNumberFloat64Type,  -1.75,    kCFNumberSInt32Type,  -1,             false},
    {"integral real exact",        kCFNumberFloat64Type,  -2,       kCFNumberSInt32Type,  -2,             true},
    {"real saturates high",        kCFNumberFloat64Type,  1e20,     kCFNumberSInt32Type,  2147483647,     false},
    {"real saturates low",         kCFNumberFloat64Type,  -1e300,   kCFNumberSInt16Type,  -32768,         false},
    {"int32 max as real exact",    kCFNumberFloat64Type,  2147483647, kCFNumberSInt32Type, 2147483647,    true},
    {"2^63 does not fit int64",    kCFNumberFloat64Type,  9223372036854775808.0, kCFNumberSInt64Type, 9223372036854775807.0, false},
    {"NaN gives zero",             kCFNumberFloat64Type,  kNaN,     kCFNumberSInt32Type,  0,              false},
    {"double to float rounds",     kCFNumberFloat64Type,  0.1,      kCFNumberFloat32Type, double(0.1f),   false},
    {"double to float exact",      kCFNumberFloat64Type,  0.375,    kCFNumberFloat32Type, 0.375,          true},
    {"double to float overflows",  kCFNumberFloat64Type,  1e300,    kCFNumberFloat32Type, INFINITY,       false},
    {"float widens exactly",       kCFNumberFloat32Type,  double(0.1f), kCFNumberFloat64Type, double(0.1f), true},
    {"NaN stays NaN in float",     kCFNumberFloat64Type,  kNaN,     kCFNumberFloat32Type, kNaN,           true},
};

TEST(CFNumber, ConversionsWriteTheConvertedValueAndReportLoss) {
  for (const Conversion& c : kConversions) {
    SCOPED_TRACE(c.what);
    Owned<CFNumberRef> n = make(c.from, c.in);
    ASSERT_TRUE(n);
    // Starts as the opposite of the expected answer, so the last check passes only if read has set
    // it.
    bool lossless = !c.lossless;
    const double out = read(n, c.to, lossless);
    // NaN is unequal even to itself, so EXPECT_EQ could not confirm it.
    if (std::isnan(c.out)) EXPECT_TRUE(std::isnan(out));
    else EXPECT_EQ(out, c.out);
    EXPECT_EQ(lossless, c.lossless);
  }
}

TEST(CFNumber, TypesAreCanonicalAndSized) {
  // Names tied to a C type must be reported as the fixed-width type of the same size: a number
  // made as kCFNumberLongType, 8 bytes here, reports kCFNumberSInt64Type.
  const struct {
    CFNumberType made;
    CFNumberType reported;
    CFIndex size;
    bool isFloat;
  } kRows[] = {
      {kCFNumberCharType, kCFNumberSInt8Type, 1, false},      {kCFNumberShortType, kCFNumberSInt16Type, 2, false},
      {kCFNumberIntType, kCFNumberSInt32Type, 4, false},      {kCFNumberLongType, kCFNumberSInt64Type, 8, false},
      {kCFNumberLongLongType, kCFNumberSInt64Type, 8, false}, {kCFNumberCFIndexType, kCFNumberSInt64Type, 8, false},
      {kCFNumberFloatType, kCFNumberFloat32Type, 4, true},    {kCFNumberDoubleType, kCFNumberFloat64Type, 8, true},
      {kCFNumberFloat32Type, kCFNumberFloat32Type, 4, true},  {kCFNumberSInt16Type, kCFNumberSInt16Type, 2, false},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.made);
    // One buffer serves each row: it is larger than the widest type listed, and zero bits are a
    // valid value in all of them.
    const UInt8 zeros[16] = {};
    Owned<CFNumberRef> n(CFNumberCreate(nullptr, r.made, zeros));
    EXPECT_EQ(CFNumberGetType(n), r.reported);
    EXPECT_EQ(CFNumberGetByteSize(n), r.size);
    EXPECT_EQ(bool(CFNumberIsFloatType(n)), r.isFloat);
  }
  const int x = 1;
  // An unsupported type or a null value pointer yields null, so there is nothing to release.
  EXPECT_EQ(CFNumberCreate(nullptr, 99, &x), nullptr);
  EXPECT_EQ(CFNumberCreate(nullptr, kCFNumberIntType, nullptr), nullptr);
}

// Objects that are equal must have equal hashes, or a dictionary would miss a key stored as
// another numeric type. The integer 3, the double 3.0 and the float 3.0 therefore count as one
// value.
TEST(CFNumber, EqualityAndHashFollowTheValueAcrossTypes) {
  Owned<CFNumberRef> i = make(kCFNumberSInt32Type, 3), d = make(kCFNumberFloat64Type, 3.0),
                     f = make(kCFNumberFloat32Type, 3.0), half = make(kCFNumberFloat64Type, 3.5);
  EXPECT_TRUE(CFEqual(i, d));
  EXPECT_TRUE(CFEqual(d, f));
  EXPECT_EQ(CFHash(i), CFHash(d));
  EXPECT_EQ(CFHash(d), CFHash(f));
  EXPECT_FALSE(CFEqual(i, half));
  // Turning 3.5 into an integer first would make the two equal, so the comparison has to keep the
  // fraction.
  EXPECT_EQ(CFNumberCompare(i, half, nullptr), kCFCompareLessThan);
  Owned<CFNumberRef> nan1 = make(kCFNumberFloat64Type, kNaN), nan2 = make(kCFNumberFloat32Type, kNaN);
  EXPECT_TRUE(CFEqual(nan1, nan2));  // so that a parsed NaN equals itself after a round trip
  // The two zeros compare equal but differ in their sign bit, so a hash over the raw bytes would
  // break the rule for equal objects.
  Owned<CFNumberRef> zero = make(kCFNumberFloat64Type, 0.0), negZero = make(kCFNumberFloat64Type, -0.0);
  EXPECT_TRUE(CFEqual(zero, negZero));
  EXPECT_EQ(CFHash(zero), CFHash(negZero));
}

TEST(CFNumber, SixteenByteIntegersKeepValuesBeyondSInt64) {
  const __int128 big = (__int128(1) << 64) - 1;  // what other tools write as a 16-byte integer
  Owned<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberSInt128Type, &big));
  EXPECT_EQ(CFNumberGetType(n), kCFNumberSInt128Type);
  int64_t low = 0;
  // The value 2^64 - 1 does not fit, but its low 64 bits are still written. They are all ones,
  // which reads as -1 in a signed integer.
  EXPECT_FALSE(CFNumberGetValue(n, kCFNumberSInt64Type, &low));
  EXPECT_EQ(low, -1);
  __int128 back = 0;
  EXPECT_TRUE(CFNumberGetValue(n, kCFNumberSInt128Type, &back));
  // Compared with == inside EXPECT_TRUE, so the test framework does not have to print an __int128.
  EXPECT_TRUE(back == big);
}

TEST(CFBoolean, ConstantsAreImmortalAndDistinct) {
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
  EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
  EXPECT_FALSE(CFEqual(kCFBooleanTrue, kCFBooleanFalse));
  const CFIndex before = CFGetRetainCount(kCFBooleanTrue);
  // These releases match no retain. On an ordinary object they would give up references owned by
  // others, while the constants must keep their count.
  CFRelease(kCFBooleanTrue);
  CFRelease(kCFBooleanTrue);
  EXPECT_EQ(CFGetRetainCount(kCFBooleanTrue), before);
  Owned<CFNumberRef> one = make(kCFNumberSInt32Type, 1);
  // A boolean never equals a number, not even 1, so the two kinds stay distinct when property
  // lists are compared.
  EXPECT_FALSE(CFEqual(kCFBooleanTrue, one));
}

// Eight threads change one count at the same time. An update that is not atomic would lose steps,
// and the exact totals checked after the join would not match.
TEST(CFObject, RetainAndReleaseCountAtomicallyAcrossThreads) {
  // Held as a plain reference, because the test balances each retain by hand.
  CFDataRef data = CFDataCreate(nullptr, nullptr, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([data] {
      for (int i = 0; i < 100000; ++i) {
        CFRetain(data);
        CFRelease(data);
      }
      // These retains are left open on purpose, so a thousand per thread have to show in the
      // total.
      for (int i = 0; i < 1000; ++i) CFRetain(data);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(CFGetRetainCount(data), 1 + 8 * 1000);
  // Gives back the 8000 open references and leaves the one from creation, which the last line
  // releases.
  for (int i = 0; i < 8 * 1000; ++i) CFRelease(data);
  EXPECT_EQ(CFGetRetainCount(data), 1);
  CFRelease(data);
}

TEST(CFObject, NullIsToleratedAndTypesAreTold) {
  // The Owned handle relies on this, since its destructor passes null after a move.
  CFRelease(nullptr);
  EXPECT_EQ(CFRetain(nullptr), nullptr);
  // Null is no object, so it does not even equal itself.
  EXPECT_FALSE(CFEqual(nullptr, nullptr));
  const CFTypeID ids[] = {CFStringGetTypeID(), CFNumberGetTypeID(), CFBooleanGetTypeID(), CFDataGetTypeID(),
                          CFArrayGetTypeID(),  CFDictionaryGetTypeID(), CFURLGetTypeID(), CFDateGetTypeID(),
                          CFBundleGetTypeID(), CFErrorGetTypeID()};
  // Starting j after i compares each pair once, 45 pairs for the ten types. Type checks on parsed
  // objects depend on these identifiers being distinct.
  for (size_t i = 0; i < std::size(ids); ++i)
    for (size_t j = i + 1; j < std::size(ids); ++j) EXPECT_NE(ids[i], ids[j]);
  Owned<CFDateRef> date(CFDateCreate(nullptr, 12.5));
  EXPECT_EQ(CFGetTypeID(date), CFDateGetTypeID());
  EXPECT_EQ(CFDateGetAbsoluteTime(date), 12.5);
}

TEST(CFData, GrowsZeroFillsAndCopiesRanges) {
  Owned<CFMutableDataRef> d(CFDataCreateMutable(nullptr, 0));
  const UInt8 abc[] = {1, 2, 3};
  CFDataAppendBytes(d, abc, 3);
  CFDataAppendBytes(d, abc, 2);
  ASSERT_EQ(CFDataGetLength(d), 5);
  // Growing from 5 to 8 bytes must fill the three new ones with zeros, not leave old memory
  // visible.
  CFDataSetLength(d, 8);
  const UInt8 expected[] = {1, 2, 3, 1, 2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(CFDataGetBytePtr(d), expected, 8), 0);
  CFDataGetMutableBytePtr(d)[7] = 9;
  UInt8 out[4] = {};
  // The range asks for ten bytes while out holds four, so clipping also keeps the write in bounds.
  // Bytes 6 and 7 arrive in out[0] and out[1], and out[2] keeps its initial zero.
  CFDataGetBytes(d, CFRangeMake(6, 10), out);  // clipped to the two bytes there are
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 9);
  EXPECT_EQ(out[2], 0);
  // CFDataCreate copies the bytes, so frozen is a separate object that must equal d and share its
  // hash although only one of them is mutable.
  Owned<CFDataRef> frozen(CFDataCreate(nullptr, CFDataGetBytePtr(d), CFDataGetLength(d)));
  EXPECT_TRUE(CFEqual(frozen, d));
  EXPECT_EQ(CFHash(frozen), CFHash(d));
  // An immutable object hands out no writable pointer, whatever type the caller casts it to.
  EXPECT_EQ(CFDataGetMutableBytePtr(CFMutableDataRef(frozen.get())), nullptr);
  CFDataSetLength(CFMutableDataRef(frozen.get()), 0);  // immutable: ignored
  EXPECT_EQ(CFDataGetLength(frozen), 8);
}

}  // namespace
