// Writes the XML property-list format, one element per line, indented by tabs.
#include <charconv>

#include "platform/cf/plist_codec.h"

namespace cf_detail {
namespace {

class XMLWriter {
 public:
  XMLWriter(std::string& out, std::string& error) : out_(out), error_(error) {}

  bool write(CFPropertyListRef top) {
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    if (!value(top, 0)) return false;
    out_ += "</plist>\n";
    return true;
  }

 private:
  bool fail(const char* why) {
    error_ = why;
    return false;
  }

  void indent(int depth) { out_.append(size_t(depth), '\t'); }

  // Text content: markup characters and control characters become references, so that any XML
  // reader (which would fold a raw carriage return into a line feed) gives back the same text.
  void escaped(std::string_view text) {
    for (char c : text) {
      switch (c) {
        case '&': out_ += "&amp;"; break;
        case '<': out_ += "&lt;"; break;
        case '>': out_ += "&gt;"; break;
        default:
          if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
            out_ += "&#" + std::to_string(int(c)) + ";";
          } else {
            out_ += c;
          }
      }
    }
  }

  void element(int depth, const char* name, std::string_view text, bool escape = true) {
    indent(depth);
    out_ += '<';
    out_ += name;
    out_ += '>';
    if (escape) escaped(text);
    else out_ += text;
    out_ += "</";
    out_ += name;
    out_ += ">\n";
  }

  static std::string realText(double d) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, d);  // shortest text that reads back exactly
    return std::string(text, r.ptr);
  }

  static std::string integerText(Int128 v) {
    const bool negative = v < 0;
    auto magnitude = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    std::string digits;
    do {
      digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
      magnitude /= 10;
    } while (magnitude);
    return negative ? "-" + digits : digits;
  }

  bool value(CFTypeRef object, int depth) {
    if (++written_ > kPlistMaxXMLObjects) return fail("too many objects for an XML property list");
    switch (plistKind(object)) {
      case PlistKind::string: element(depth, "string", stringView(CFStringRef(object))); return true;
      case PlistKind::number: {
        const NumberValue v = numberValue(CFNumberRef(object));
        // A Float32 is written as its exact value, so that it reads back equal.
        if (v.isFloat) element(depth, "real", realText(v.real), false);
        else element(depth, "integer", integerText(v.integer), false);
        return true;
      }
      case PlistKind::boolean:
        indent(depth);
        out_ += CFBooleanGetValue(CFBooleanRef(object)) ? "<true/>\n" : "<false/>\n";
        return true;
      case PlistKind::data: {
        std::string text;
        base64Encode({CFDataGetBytePtr(CFDataRef(object)), size_t(CFDataGetLength(CFDataRef(object)))}, text);
        element(depth, "data", text, false);
        return true;
      }
      case PlistKind::date: {
        std::string text;
        if (!formatISODate(CFDateGetAbsoluteTime(CFDateRef(object)), text)) return fail("a date outside years 1 to 9999");
        element(depth, "date", text, false);
        return true;
      }
      case PlistKind::array: return array(CFArrayRef(object), depth);
      case PlistKind::dictionary: return dictionary(CFDictionaryRef(object), depth);
      case PlistKind::other: break;
    }
    return fail("an object that a property list cannot hold");
  }

  bool array(CFArrayRef a, int depth) {
    if (depth >= kPlistMaxDepth) return fail("containers nested too deep");
    indent(depth);
    const CFIndex n = CFArrayGetCount(a);
    if (n == 0) {
      out_ += "<array/>\n";
      return true;
    }
    out_ += "<array>\n";
    for (CFIndex i = 0; i < n; ++i)
      if (!value(CFArrayGetValueAtIndex(a, i), depth + 1)) return false;
    indent(depth);
    out_ += "</array>\n";
    return true;
  }

  bool dictionary(CFDictionaryRef d, int depth) {
    if (depth >= kPlistMaxDepth) return fail("containers nested too deep");
    indent(depth);
    std::vector<const void*> keys(static_cast<size_t>(CFDictionaryGetCount(d))), values(keys.size());
    if (keys.empty()) {
      out_ += "<dict/>\n";
      return true;
    }
    CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
    out_ += "<dict>\n";
    for (size_t i = 0; i < keys.size(); ++i) {
      if (plistKind(keys[i]) != PlistKind::string) return fail("a dictionary key that is not a string");
      element(depth + 1, "key", stringView(CFStringRef(keys[i])));
      if (!value(values[i], depth + 1)) return false;
    }
    indent(depth);
    out_ += "</dict>\n";
    return true;
  }

  std::string& out_;
  std::string& error_;
  size_t written_ = 0;
};

}  // namespace

bool writeXMLPlist(CFPropertyListRef plist, std::string& out, std::string& error) {
  return XMLWriter(out, error).write(plist);
}

}  // namespace cf_detail
