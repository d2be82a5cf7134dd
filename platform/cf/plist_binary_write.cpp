// Writes the binary property-list format: header, objects, offset table, trailer. Objects that
// appear more than once (the same object, or equal strings) are written once and referenced.
#include <cstring>
#include <unordered_map>

#include "platform/cf/plist_codec.h"

namespace cf_detail {
namespace {

class BinaryWriter {
 public:
  BinaryWriter(std::vector<UInt8>& out, std::string& error) : out_(out), error_(error) {}

  bool write(CFPropertyListRef top) {
    UInt64 topIndex = 0;
    if (!collect(top, 0, topIndex)) return false;
    const UInt64 count = objects_.size();
    refSize_ = bytesFor(count - 1);
    out_.assign({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
    std::vector<UInt64> offsets;
    offsets.reserve(objects_.size());
    for (CFTypeRef object : objects_) {
      offsets.push_back(out_.size());
      writeObject(object);
    }
    const UInt64 tableOffset = out_.size();
    const unsigned offsetSize = bytesFor(tableOffset);
    for (UInt64 offset : offsets) putBE(offset, offsetSize);
    out_.insert(out_.end(), 6, 0);  // unused, sort version
    out_.push_back(UInt8(offsetSize));
    out_.push_back(UInt8(refSize_));
    putBE(count, 8);
    putBE(topIndex, 8);
    putBE(tableOffset, 8);
    return true;
  }

 private:
  bool fail(const char* why) {
    error_ = why;
    return false;
  }

  static unsigned bytesFor(UInt64 value) noexcept {
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFFull ? 4 : 8;
  }

  void putBE(UInt64 value, unsigned n) {
    for (unsigned i = n; i-- > 0;) out_.push_back(UInt8(value >> (8 * i)));
  }

  // Numbers every distinct object in the order first met (the top object is 0).
  bool collect(CFTypeRef object, int depth, UInt64& index) {
    if (const auto known = indexOf_.find(object); known != indexOf_.end()) {
      for (CFTypeRef open : path_)
        if (open == object) return fail("a container contains itself");
      index = known->second;
      return true;
    }
    const PlistKind kind = plistKind(object);
    if (kind == PlistKind::other) return fail("an object that a property list cannot hold");
    if (kind == PlistKind::string) {
      const auto same = stringIndex_.find(stringView(CFStringRef(object)));
      if (same != stringIndex_.end()) {
        index = same->second;
        return true;
      }
      stringIndex_.emplace(stringView(CFStringRef(object)), objects_.size());
    }
    index = objects_.size();
    indexOf_.emplace(object, index);
    objects_.push_back(object);
    if (kind != PlistKind::array && kind != PlistKind::dictionary) return true;
    if (depth >= kPlistMaxDepth) return fail("containers nested too deep");
    path_.push_back(object);
    UInt64 child;
    if (kind == PlistKind::array) {
      for (CFIndex i = 0, n = CFArrayGetCount(CFArrayRef(object)); i < n; ++i)
        if (!collect(CFArrayGetValueAtIndex(CFArrayRef(object), i), depth + 1, child)) return false;
    } else {
      const auto dict = CFDictionaryRef(object);
      std::vector<const void*> keys(static_cast<size_t>(CFDictionaryGetCount(dict))), values(keys.size());
      CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
      for (size_t i = 0; i < keys.size(); ++i) {
        if (plistKind(keys[i]) != PlistKind::string) return fail("a dictionary key that is not a string");
        if (!collect(keys[i], depth + 1, child) || !collect(values[i], depth + 1, child)) return false;
      }
    }
    path_.pop_back();
    return true;
  }

  void marker(UInt8 type, UInt64 count) {
    if (count < 15) {
      out_.push_back(UInt8(type | count));
      return;
    }
    out_.push_back(UInt8(type | 0x0F));
    const unsigned n = bytesFor(count);
    out_.push_back(UInt8(0x10 | (n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : 3)));
    putBE(count, n);
  }

  void ref(CFTypeRef object) { putBE(indexOfObject(object), refSize_); }

  UInt64 indexOfObject(CFTypeRef object) {
    if (plistKind(object) == PlistKind::string) return stringIndex_.at(stringView(CFStringRef(object)));
    return indexOf_.at(object);
  }

  void writeInteger(Int128 v) {
    if (v >= 0 && v <= 0xFF) out_.push_back(0x10), putBE(UInt64(v), 1);
    else if (v >= 0 && v <= 0xFFFF) out_.push_back(0x11), putBE(UInt64(v), 2);
    else if (v >= 0 && v <= 0xFFFFFFFFll) out_.push_back(0x12), putBE(UInt64(v), 4);
    else if (v >= INT64_MIN && v <= INT64_MAX) out_.push_back(0x13), putBE(UInt64(int64_t(v)), 8);
    else out_.push_back(0x14), putBE(UInt64(v >> 64), 8), putBE(UInt64(v), 8);
  }

  void writeReal(double d, bool float32) {
    if (float32) {
      const auto f = float(d);
      UInt32 bits;
      std::memcpy(&bits, &f, 4);
      out_.push_back(0x22);
      putBE(bits, 4);
    } else {
      UInt64 bits;
      std::memcpy(&bits, &d, 8);
      out_.push_back(0x23);
      putBE(bits, 8);
    }
  }

  void writeString(CFStringRef s) {
    const std::string_view text = stringView(s);
    if (CFStringGetLength(s) == CFIndex(text.size())) {
      marker(0x50, text.size());
      out_.insert(out_.end(), text.begin(), text.end());
      return;
    }
    const CFIndex n = CFStringGetLength(s);
    std::vector<UniChar> units(static_cast<size_t>(n));
    CFStringGetCharacters(s, CFRangeMake(0, n), units.data());
    marker(0x60, units.size());
    for (UniChar u : units) putBE(u, 2);
  }

  void writeObject(CFTypeRef object) {
    switch (plistKind(object)) {
      case PlistKind::string: writeString(CFStringRef(object)); break;
      case PlistKind::number: {
        const NumberValue v = numberValue(CFNumberRef(object));
        if (v.isFloat) writeReal(v.real, v.isFloat32);
        else writeInteger(v.integer);
        break;
      }
      case PlistKind::boolean: out_.push_back(CFBooleanGetValue(CFBooleanRef(object)) ? 0x09 : 0x08); break;
      case PlistKind::data: {
        const auto d = CFDataRef(object);
        marker(0x40, UInt64(CFDataGetLength(d)));
        out_.insert(out_.end(), CFDataGetBytePtr(d), CFDataGetBytePtr(d) + CFDataGetLength(d));
        break;
      }
      case PlistKind::date: {
        const double at = CFDateGetAbsoluteTime(CFDateRef(object));
        UInt64 bits;
        std::memcpy(&bits, &at, 8);
        out_.push_back(0x33);
        putBE(bits, 8);
        break;
      }
      case PlistKind::array: {
        const auto a = CFArrayRef(object);
        marker(0xA0, UInt64(CFArrayGetCount(a)));
        for (CFIndex i = 0; i < CFArrayGetCount(a); ++i) ref(CFArrayGetValueAtIndex(a, i));
        break;
      }
      case PlistKind::dictionary: {
        const auto dict = CFDictionaryRef(object);
        std::vector<const void*> keys(static_cast<size_t>(CFDictionaryGetCount(dict))), values(keys.size());
        CFDictionaryGetKeysAndValues(dict, keys.data(), values.data());
        marker(0xD0, keys.size());
        for (const void* k : keys) ref(k);
        for (const void* v : values) ref(v);
        break;
      }
      case PlistKind::other: break;
    }
  }

  std::vector<UInt8>& out_;
  std::string& error_;
  std::vector<CFTypeRef> objects_;
  std::unordered_map<CFTypeRef, UInt64> indexOf_;
  std::unordered_map<std::string_view, UInt64> stringIndex_;
  std::vector<CFTypeRef> path_;
  unsigned refSize_ = 1;
};

}  // namespace

bool writeBinaryPlist(CFPropertyListRef plist, std::vector<UInt8>& out, std::string& error) {
  return BinaryWriter(out, error).write(plist);
}

}  // namespace cf_detail
