// Reads the binary property-list format from untrusted bytes.
//
// Every offset, count and reference is checked against the buffer before it is used; objects are
// read once each (a second reference shares the first result), so a file can make at most as
// many objects as its offset table lists; a container met again while it is still being read is
// a cycle and fails; nesting is limited; and the bytes all objects may claim together are
// bounded by the input size, so overlapping objects cannot multiply memory.
#include <cstring>

#include "platform/cf/plist_codec.h"

namespace cf_detail {
namespace {

// Serves a single read. read() checks the trailer and starts object() at the top object; object()
// picks a decoder by marker, and the container decoders call it again for their elements. Each
// decoder returns a reference its caller must release, or null on failure.
class BinaryReader {
 public:
  BinaryReader(std::span<const UInt8> in, bool mutableContainers, std::string& error)
      : in_(in), mutable_(mutableContainers), error_(error) {}

  ~BinaryReader() {
    // Gives up only the reader's own references. The result survives because object() returned one
    // more for the caller.
    for (CFTypeRef object : done_) CFRelease(object);
  }

  CFPropertyListRef read() {
    constexpr size_t kHeader = 8, kTrailer = 32;
    // The smallest possible file has a header, one object byte, one offset byte and a trailer: 8 +
    // 1 + 1 + 32 = 42 bytes.
    if (in_.size() < kHeader + 1 + 1 + kTrailer) return fail("too short for a binary property list");
    if (std::memcmp(in_.data(), "bplist00", kHeader) != 0) return fail("not a binary property list");
    const size_t trailer = in_.size() - kTrailer;
    offsetSize_ = in_[trailer + 6];
    refSize_ = in_[trailer + 7];
    const UInt64 count = be(trailer + 8, 8), top = be(trailer + 16, 8), table = be(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return fail("bad offset or reference size");
    // Leaves at least one byte for objects between header and table, and at least one for the
    // table before the trailer.
    if (table < kHeader + 1 || table >= trailer) return fail("offset table outside the file");
    // Dividing avoids the overflow that count * offsetSize_ could have. Ten bytes of table with
    // 2-byte offsets allow five objects at most. This check also covers every later read of a
    // table entry.
    if (count < 1 || count > (trailer - table) / offsetSize_) return fail("object count does not fit the offset table");
    if (top >= count) return fail("top object out of range");
    table_ = size_t(table);
    count_ = size_t(count);
    // Each object costs one unit plus its payload. A 100-byte file has 200 units, and a
    // five-character ASCII string takes six.
    budget_ = 2 * in_.size();
    try {
      done_.assign(count_, nullptr);
      open_.assign(count_, 0);
      return object(size_t(top), 0);
    } catch (const std::bad_alloc&) {
      return fail("out of memory");
    }
  }

 private:
  std::nullptr_t fail(const char* why) {
    // Keeps the first reason, which comes from the innermost object; the "malformed object" added
    // on the way out does not replace it.
    if (error_.empty()) error_ = why;
    return nullptr;
  }

  // Big-endian unsigned of n bytes at `at` (the caller has checked the range).
  UInt64 be(size_t at, unsigned n) const noexcept {
    UInt64 v = 0;
    for (unsigned i = 0; i < n; ++i) v = (v << 8) | in_[at + i];
    return v;
  }

  // Whether n bytes at `at` lie inside the object area (before the offset table).
  bool inObjects(size_t at, UInt64 n) const noexcept { return at <= table_ && n <= table_ - at; }

  bool spend(UInt64 amount) noexcept {
    if (amount > budget_) return false;
    budget_ -= size_t(amount);
    return true;
  }

  // The element count of the object whose marker is at `at`, and where its payload starts.
  bool countOf(size_t at, UInt8 info, UInt64& count, size_t& payload) {
    // Counts up to 14 sit in the marker itself. 15 means an integer object follows with the count:
    // bytes 5F 10 14 give a string of 20 characters whose payload starts at at + 3.
    if (info != 0x0F) {
      count = info;
      payload = at + 1;
      return true;
    }
    if (!inObjects(at + 1, 1)) return false;
    const UInt8 m = in_[at + 1];
    // Accepts only an integer marker of 1, 2, 4 or 8 bytes.
    if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3) return false;
    const unsigned n = 1u << (m & 0x0F);
    if (!inObjects(at + 2, n)) return false;
    count = be(at + 2, n);
    // Larger counts would turn negative when cast to CFIndex.
    if (n == 8 && count > UInt64(INT64_MAX)) return false;
    payload = at + 2 + n;
    return true;
  }

  // Decodes the object with this index, or returns another reference to it if it was read before.
  CFTypeRef object(size_t index, int depth) {
    if (index >= count_) return fail("reference out of range");
    if (done_[index]) return CFRetain(done_[index]);
    // The flag is set only while the container's own elements are being read, so meeting it means
    // a cycle. Two siblings may still refer to one container.
    if (open_[index]) return fail("a container contains itself");
    const size_t entry = table_ + index * offsetSize_;
    const UInt64 offset = be(entry, offsetSize_);
    // Keeps the marker byte out of the header and the offset table.
    if (offset < 8 || offset >= table_) return fail("object offset out of range");
    const auto at = size_t(offset);
    const UInt8 marker = in_[at];
    const UInt8 type = marker >> 4, info = marker & 0x0F;
    // Charged even for empty objects, before anything is created.
    if (!spend(1)) return fail("objects claim more than the file holds");
    CFTypeRef result = nullptr;
    bool container = false;
    switch (type) {
      case 0x0:
        // The booleans are immortal, so they are returned without a retain.
        if (info == 0x08) result = kCFBooleanFalse;
        else if (info == 0x09) result = kCFBooleanTrue;
        else return fail("unsupported simple object");
        break;
      case 0x1: result = integer(at, info); break;
      case 0x2: result = real(at, info); break;
      case 0x3:
        if (info != 0x03 || !inObjects(at + 1, 8)) return fail("bad date");
        result = CFDateCreate(nullptr, bitsToDouble(be(at + 1, 8)));
        break;
      case 0x4: result = data(at, info); break;
      case 0x5: result = asciiString(at, info); break;
      case 0x6: result = utf16String(at, info); break;
      case 0xA:
      case 0xD:
        if (depth >= kPlistMaxDepth) return fail("containers nested too deep");
        container = true;
        // Must be set before descending and cleared afterwards, or cycles go unseen and later
        // references fail.
        open_[index] = 1;
        result = type == 0xA ? array(at, info, depth) : dictionary(at, info, depth);
        open_[index] = 0;
        break;
      default: return fail("unsupported object type");
    }
    if (!result) return fail("malformed object");
    // Mutable containers are handed out once each, so only leaves and immutable containers are shared.
    if (!container || !mutable_) done_[index] = CFRetain(result);
    return result;
  }

  static double bitsToDouble(UInt64 bits) noexcept {
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
  }

  CFTypeRef integer(size_t at, UInt8 info) {
    if (info > 4) return nullptr;
    const unsigned n = 1u << info;
    if (!inObjects(at + 1, n)) return nullptr;
    Int128 v;
    // Integers of 1, 2 and 4 bytes are unsigned and longer ones signed: a single FF byte is 255,
    // eight of them are -1.
    if (n < 8) v = Int128(be(at + 1, n));
    else if (n == 8) v = Int128(int64_t(be(at + 1, 8)));
    else v = Int128((static_cast<unsigned __int128>(be(at + 1, 8)) << 64) | be(at + 9, 8));
    return createInteger(v);
  }

  CFTypeRef real(size_t at, UInt8 info) {
    if (info == 2 && inObjects(at + 1, 4)) {
      const auto bits = UInt32(be(at + 1, 4));
      float f;
      std::memcpy(&f, &bits, 4);
      return createReal(f, true);
    }
    if (info == 3 && inObjects(at + 1, 8)) return createReal(bitsToDouble(be(at + 1, 8)), false);
    return nullptr;
  }

  CFTypeRef data(size_t at, UInt8 info) {
    UInt64 n;
    size_t p;
    // The order matters: the count must be known, then its range proven, then the budget charged,
    // all before memory is taken.
    if (!countOf(at, info, n, p) || !inObjects(p, n) || !spend(n)) return nullptr;
    return CFDataCreate(nullptr, in_.data() + p, CFIndex(n));
  }

  CFTypeRef asciiString(size_t at, UInt8 info) {
    UInt64 n;
    size_t p;
    if (!countOf(at, info, n, p) || !inObjects(p, n) || !spend(n)) return nullptr;
    for (size_t i = p; i < p + n; ++i)
      if (in_[i] >= 0x80) return nullptr;
    return createStringFromValidUtf8({reinterpret_cast<const char*>(in_.data() + p), size_t(n)});
  }

  CFTypeRef utf16String(size_t at, UInt8 info) {
    UInt64 n;
    size_t p;
    // The limit on n comes first so that 2 * n cannot overflow in the checks after it.
    if (!countOf(at, info, n, p) || n > table_ / 2 || !inObjects(p, 2 * n) || !spend(2 * n)) return nullptr;
    std::vector<UniChar> units(static_cast<size_t>(n));
    for (size_t i = 0; i < n; ++i) units[i] = UniChar(be(p + 2 * i, 2));
    return createStringFromUtf16(units.data(), CFIndex(n));
  }

  CFTypeRef array(size_t at, UInt8 info, int depth) {
    UInt64 n;
    size_t p;
    // The division guards n * refSize_ against overflow. The budget counts references here, not
    // their bytes.
    if (!countOf(at, info, n, p) || n > table_ / refSize_ || !inObjects(p, n * refSize_) || !spend(n)) return nullptr;
    CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    if (!a) return nullptr;
    for (UInt64 i = 0; i < n; ++i) {
      CFTypeRef element = object(size_t(be(p + i * refSize_, refSize_)), depth + 1);
      if (!element) {
        CFRelease(a);
        return nullptr;
      }
      CFArrayAppendValue(a, element);
      // The array retained the element when it was appended, so the reference from object() is
      // dropped.
      CFRelease(element);
    }
    // Filling needs a mutable array, so it is frozen only when complete.
    if (!mutable_) makeImmutable(a);
    return a;
  }

  CFTypeRef dictionary(size_t at, UInt8 info, int depth) {
    UInt64 n;
    size_t p;
    if (!countOf(at, info, n, p) || n > table_ / (2 * refSize_) || !inObjects(p, 2 * n * refSize_) || !spend(2 * n))
      return nullptr;
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (!d) return nullptr;
    for (UInt64 i = 0; i < n; ++i) {
      CFTypeRef key = object(size_t(be(p + i * refSize_, refSize_)), depth + 1);
      // The type is checked before the value is read, so a wrong key stops the dictionary at once.
      if (key && CFGetTypeID(key) != kStringTypeID) {
        CFRelease(key);
        key = fail("a dictionary key that is not a string");
      }
      // All key references come first, then all values. With two pairs and 1-byte references, keys
      // are at p and p + 1, values at p + 2 and p + 3.
      CFTypeRef value = key ? object(size_t(be(p + (n + i) * refSize_, refSize_)), depth + 1) : nullptr;
      if (!value) {
        CFRelease(key);
        CFRelease(d);
        return nullptr;
      }
      // If a key occurs twice, the later value replaces the earlier one.
      CFDictionarySetValue(d, key, value);
      CFRelease(key);
      CFRelease(value);
    }
    if (!mutable_) makeImmutable(d);
    return d;
  }

  // Only a view: the bytes must stay in place until read() returns.
  std::span<const UInt8> in_;
  bool mutable_;
  std::string& error_;
  unsigned offsetSize_ = 0, refSize_ = 0;
  // Set by read() once the trailer has passed its checks; the other methods depend on them.
  size_t table_ = 0, count_ = 0, budget_ = 0;
  std::vector<CFTypeRef> done_;  // objects read so far, by index (one reference held each)
  std::vector<UInt8> open_;      // containers being read
};

}  // namespace

CFPropertyListRef readBinaryPlist(std::span<const UInt8> bytes, bool mutableContainers, std::string& error) {
  // The caller owns the result. error should come in empty, since a reason is written only into an
  // empty string.
  return BinaryReader(bytes, mutableContainers, error).read();
}

}  // namespace cf_detail
