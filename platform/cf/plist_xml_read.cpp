// Reads the XML property-list format from untrusted bytes: a recursive-descent reader of the
// few elements the format has. Nesting is limited, every scan stops at the end of the input, and
// all text it builds is a transformation of input bytes no longer than they are.
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/cf/plist_codec.h"
#include "platform/cf/unicode.h"

namespace cf_detail {
namespace {

bool isSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.';
}

std::string_view trimmed(std::string_view s) noexcept {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

struct Tag {
  std::string_view name;
  bool empty = false;  // <name/>
};

class XMLReader {
 public:
  XMLReader(std::string_view in, bool mutableContainers, std::string& error)
      : in_(in), mutable_(mutableContainers), error_(error) {}

  CFPropertyListRef read() {
    if (in_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    if (!skipMisc()) return nullptr;
    Tag tag;
    if (!startTag(tag)) return nullptr;
    CFTypeRef result = nullptr;
    if (tag.name == "plist") {
      if (tag.empty) return fail("empty plist element");
      if (!skipMisc() || !startTag(tag)) return nullptr;
      result = value(tag, 0);
      if (result && !(skipMisc() && endTag("plist"))) {
        CFRelease(result);
        return nullptr;
      }
    } else {
      result = value(tag, 0);
    }
    if (result && !(skipMisc() && pos_ == in_.size())) {
      CFRelease(result);
      return fail("content after the property list");
    }
    return result;
  }

 private:
  std::nullptr_t fail(const char* why) {
    if (error_.empty()) error_ = why + std::string(" near byte ") + std::to_string(pos_);
    return nullptr;
  }

  bool at(std::string_view s) const noexcept { return in_.substr(pos_).starts_with(s); }

  // Moves past `end`, searching from the current position; false when it never comes.
  bool skipPast(std::string_view end) {
    const size_t found = in_.find(end, pos_);
    if (found == std::string_view::npos) return fail("unterminated markup"), false;
    pos_ = found + end.size();
    return true;
  }

  // A declaration: <!DOCTYPE ...> with an optional internal subset in brackets and quoted texts.
  bool skipDeclaration() {
    int brackets = 0;
    char quote = 0;
    for (pos_ += 2; pos_ < in_.size(); ++pos_) {
      const char c = in_[pos_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        ++pos_;
        return true;
      }
    }
    return fail("unterminated declaration"), false;
  }

  // White space, comments, processing instructions and declarations between elements.
  bool skipMisc() {
    for (;;) {
      while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
      if (at("<!--")) {
        if (!skipPast("-->")) return false;
      } else if (at("<?")) {
        if (!skipPast("?>")) return false;
      } else if (at("<!") && !at("<![CDATA[")) {
        if (!skipDeclaration()) return false;
      } else {
        return true;
      }
    }
  }

  // <name attr="..." ...> or <name .../>
  bool startTag(Tag& tag) {
    if (!at("<") || at("</")) return fail("expected an element"), false;
    const size_t start = ++pos_;
    while (pos_ < in_.size() && isNameChar(in_[pos_])) ++pos_;
    tag.name = in_.substr(start, pos_ - start);
    if (tag.name.empty()) return fail("bad element name"), false;
    for (;;) {
      while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
      if (at("/>")) {
        pos_ += 2;
        tag.empty = true;
        return true;
      }
      if (at(">")) {
        ++pos_;
        tag.empty = false;
        return true;
      }
      // An attribute: name = "value" (attributes carry nothing the format needs).
      const size_t nameStart = pos_;
      while (pos_ < in_.size() && isNameChar(in_[pos_])) ++pos_;
      if (pos_ == nameStart) return fail("bad attribute"), false;
      while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
      if (!at("=")) return fail("bad attribute"), false;
      ++pos_;
      while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
      if (pos_ >= in_.size() || (in_[pos_] != '"' && in_[pos_] != '\'')) return fail("bad attribute"), false;
      const size_t close = in_.find(in_[pos_], pos_ + 1);
      if (close == std::string_view::npos) return fail("unterminated attribute"), false;
      pos_ = close + 1;
    }
  }

  // </name>
  bool endTag(std::string_view name) {
    if (!at("</") || !in_.substr(pos_ + 2).starts_with(name)) return fail("expected an end tag"), false;
    pos_ += 2 + name.size();
    while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
    if (!at(">")) return fail("expected an end tag"), false;
    ++pos_;
    return true;
  }

  // An entity or character reference after '&'.
  bool reference(std::string& out) {
    const size_t semicolon = in_.find(';', pos_);
    if (semicolon == std::string_view::npos || semicolon - pos_ > 12) return fail("bad reference"), false;
    const std::string_view name = in_.substr(pos_ + 1, semicolon - pos_ - 1);
    pos_ = semicolon + 1;
    static constexpr struct {
      const char* name;
      char c;
    } kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& e : kEntities) {
      if (name == e.name) {
        out += e.c;
        return true;
      }
    }
    if (name.size() < 2 || name[0] != '#') return fail("unknown entity"), false;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    UInt32 cp = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !isScalarValue(cp))
      return fail("bad character reference"), false;
    appendUtf8(out, cp);
    return true;
  }

  // The text content of the element `name` up to and including its end tag: references decoded,
  // CDATA sections copied, comments dropped, line ends folded to line feeds.
  bool text(std::string_view name, std::string& out) {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '&') {
        if (!reference(out)) return false;
      } else if (c == '<') {
        if (at("<!--")) {
          if (!skipPast("-->")) return false;
        } else if (at("<![CDATA[")) {
          const size_t start = pos_ + 9;
          if (!skipPast("]]>")) return false;
          out.append(in_.substr(start, pos_ - 3 - start));
        } else if (at("<?")) {
          if (!skipPast("?>")) return false;
        } else {
          return endTag(name);
        }
      } else if (c == '\r') {
        out += '\n';
        pos_ += at("\r\n") ? 2 : 1;
      } else {
        out += c;
        ++pos_;
      }
    }
    return fail("unterminated element"), false;
  }

  bool textOf(const Tag& tag, std::string& out) { return tag.empty || text(tag.name, out); }

  CFTypeRef value(const Tag& tag, int depth) {
    const std::string_view n = tag.name;
    if (n == "dict") return dictionary(tag, depth);
    if (n == "array") return array(tag, depth);
    std::string content;
    if (!textOf(tag, content)) return nullptr;
    if (n == "string") {
      CFStringRef s = createStringFromUtf8(content);
      return s ? s : fail("text that is not UTF-8");
    }
    if (n == "integer") return integer(trimmed(content));
    if (n == "real") return real(trimmed(content));
    if (n == "true" || n == "false") {
      if (!trimmed(content).empty()) return fail("text in a boolean");
      return n == "true" ? kCFBooleanTrue : kCFBooleanFalse;
    }
    if (n == "data") {
      std::vector<UInt8> bytes;
      if (!base64Decode(content, bytes)) return fail("bad base64 data");
      return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
    }
    if (n == "date") {
      CFAbsoluteTime t;
      if (!parseISODate(content, t)) return fail("bad date");
      return CFDateCreate(nullptr, t);
    }
    return fail("unknown element");
  }

  CFTypeRef integer(std::string_view t) {
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) negative = t[0] == '-', t.remove_prefix(1);
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) base = 16, t.remove_prefix(2);
    if (t.empty()) return fail("empty integer");
    using U128 = unsigned __int128;
    const U128 limit = (U128(1) << 127) - (negative ? 0 : 1);  // the magnitude an Int128 can hold
    U128 v = 0;
    for (char c : t) {
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
      if (d >= base) return fail("bad integer");
      if (v > (limit - U128(d)) / U128(base)) return fail("integer out of range");
      v = v * U128(base) + U128(d);
    }
    return createInteger(negative ? Int128(-v) : Int128(v));
  }

  CFTypeRef real(std::string_view t) {
    if (t.empty() || t.size() > 1024) return fail("bad real");
    const std::string text(t);
    char* end = nullptr;
    const double d = strtod_l(text.c_str(), &end, cLocale());  // a decimal point whatever the process locale
    if (end != text.c_str() + text.size() || isSpace(text[0])) return fail("bad real");
    return createReal(d, false);
  }

  // Reads the elements inside `tag` up to its end tag, handing each start tag to `child`, which
  // reads the element and returns false to stop. False on any syntax error.
  template <class Child>
  bool children(const Tag& tag, Child&& child) {
    if (tag.empty) return true;
    for (;;) {
      Tag next;
      if (!skipMisc()) return false;
      if (at("</")) return endTag(tag.name);
      if (!startTag(next) || !child(next)) return false;
    }
  }

  // Finishes a container that `filled` says is complete, or releases it.
  CFTypeRef finish(CFTypeRef container, bool filled) {
    if (!filled) {
      CFRelease(container);
      return nullptr;
    }
    if (!mutable_) makeImmutable(container);
    return container;
  }

  CFTypeRef array(const Tag& tag, int depth) {
    if (depth >= kPlistMaxDepth) return fail("containers nested too deep");
    CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    if (!a) return nullptr;
    const bool filled = children(tag, [&](const Tag& child) {
      CFTypeRef element = value(child, depth + 1);
      if (!element) return false;
      CFArrayAppendValue(a, element);
      CFRelease(element);
      return true;
    });
    return finish(a, filled);
  }

  CFTypeRef dictionary(const Tag& tag, int depth) {
    if (depth >= kPlistMaxDepth) return fail("containers nested too deep");
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (!d) return nullptr;
    const bool filled = children(tag, [&](const Tag& keyTag) {
      std::string keyText;
      if (keyTag.name != "key") return fail("expected a key"), false;
      if (!textOf(keyTag, keyText)) return false;
      CFStringRef key = createStringFromUtf8(keyText);
      if (!key) return fail("key that is not UTF-8"), false;
      Tag valueTag;
      CFTypeRef element = skipMisc() && !at("</") && startTag(valueTag) ? value(valueTag, depth + 1) : nullptr;
      if (element) CFDictionarySetValue(d, key, element);
      else fail("a key without a value");
      CFRelease(key);
      CFRelease(element);
      return element != nullptr;
    });
    return finish(d, filled);
  }

  std::string_view in_;
  size_t pos_ = 0;
  bool mutable_;
  std::string& error_;
};

}  // namespace

CFPropertyListRef readXMLPlist(std::span<const UInt8> bytes, bool mutableContainers, std::string& error) {
  try {
    return XMLReader({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, mutableContainers, error).read();
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return nullptr;
  }
}

}  // namespace cf_detail
