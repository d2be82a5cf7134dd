// printf-style string formatting with %@ for objects. Each conversion is handed to snprintf under
// the "C" locale, so numbers always carry a decimal point whatever locale the host process set.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>

#include "platform/cf/runtime.h"

namespace cf_detail {

locale_t cLocale() noexcept {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

}  // namespace cf_detail

namespace {

using cf_detail::cLocale;

// Switches the calling thread to the "C" locale for the lifetime of the object.
class CLocaleScope {
 public:
  CLocaleScope() noexcept : previous_(cLocale() ? uselocale(cLocale()) : locale_t(0)) {}
  ~CLocaleScope() {
    if (previous_) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

template <class T>
void appendFormatted(std::string& out, const std::string& directive, T value) {
  char small[128];
  const int n = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (n < 0) return;
  if (size_t(n) < sizeof small) {
    out.append(small, size_t(n));
    return;
  }
  std::string big(size_t(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), directive.c_str(), value);
  out.append(big.data(), size_t(n));
}

enum class Length { none, hh, h, l, ll, L, z, j, t };

// Formats one conversion whose text (from '%' to the conversion letter) is directive.
void formatOne(std::string& out, std::string directive, char conversion, Length length, va_list& args) {
  switch (conversion) {
    case 'd':
    case 'i':
      switch (length) {
        case Length::l: appendFormatted(out, directive, va_arg(args, long)); break;
        case Length::ll: appendFormatted(out, directive, va_arg(args, long long)); break;
        case Length::z: appendFormatted(out, directive, va_arg(args, ssize_t)); break;
        case Length::j: appendFormatted(out, directive, va_arg(args, intmax_t)); break;
        case Length::t: appendFormatted(out, directive, va_arg(args, ptrdiff_t)); break;
        default: appendFormatted(out, directive, va_arg(args, int)); break;
      }
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      switch (length) {
        case Length::l: appendFormatted(out, directive, va_arg(args, unsigned long)); break;
        case Length::ll: appendFormatted(out, directive, va_arg(args, unsigned long long)); break;
        case Length::z: appendFormatted(out, directive, va_arg(args, size_t)); break;
        case Length::j: appendFormatted(out, directive, va_arg(args, uintmax_t)); break;
        case Length::t: appendFormatted(out, directive, va_arg(args, ptrdiff_t)); break;
        default: appendFormatted(out, directive, va_arg(args, unsigned)); break;
      }
      break;
    case 'c': appendFormatted(out, directive, va_arg(args, int)); break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      if (length == Length::L) appendFormatted(out, directive, va_arg(args, long double));
      else appendFormatted(out, directive, va_arg(args, double));
      break;
    case 's': {
      const char* s = va_arg(args, const char*);
      appendFormatted(out, directive, s ? s : "(null)");
      break;
    }
    case 'p': appendFormatted(out, directive, va_arg(args, void*)); break;
    case 'n': (void)va_arg(args, void*); break;  // never writes through the pointer
    case '@': {
      CFTypeRef object = va_arg(args, CFTypeRef);
      CFStringRef text = CFCopyDescription(object);
      out += cf_detail::stringView(text);
      CFRelease(text);
      break;
    }
    default: out += directive; break;
  }
}

std::string formatText(std::string_view f, va_list& args) {
  std::string out;
  CLocaleScope cLocale;
  for (size_t i = 0; i < f.size();) {
    if (f[i] != '%') {
      out += f[i++];
      continue;
    }
    const size_t start = i++;
    if (i < f.size() && f[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::string directive = "%";
    while (i < f.size() && std::strchr("-+ #0'", f[i])) directive += f[i++];
    auto number = [&]() {
      if (i < f.size() && f[i] == '*') {
        directive += std::to_string(va_arg(args, int));
        ++i;
        return;
      }
      while (i < f.size() && f[i] >= '0' && f[i] <= '9') directive += f[i++];
    };
    number();
    if (i < f.size() && f[i] == '.') {
      directive += f[i++];
      number();
    }
    Length length = Length::none;
    auto take = [&](const char* text, Length l, const char* written = nullptr) {
      const size_t n = std::strlen(text);
      if (f.substr(i, n) != text) return false;
      directive += written ? written : text;
      i += n;
      length = l;
      return true;
    };
    take("hh", Length::hh) || take("h", Length::h) || take("ll", Length::ll) || take("l", Length::l) ||
        take("q", Length::ll, "ll") || take("L", Length::L) || take("z", Length::z) || take("j", Length::j) ||
        take("t", Length::t);
    if (i >= f.size()) {
      out.append(f.substr(start));
      break;
    }
    const char conversion = f[i++];
    if (conversion == '@') {
      formatOne(out, directive, conversion, length, args);
    } else if (std::strchr("diuoxXcfFeEgGaAspn", conversion)) {
      formatOne(out, directive + conversion, conversion, length, args);
    } else {
      out.append(f.substr(start, i - start));
    }
  }
  return out;
}

}  // namespace

CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions, CFStringRef format,
                                     ...) noexcept {
  va_list args;
  va_start(args, format);
  CFStringRef result = CFStringCreateWithFormatAndArguments(alloc, formatOptions, format, args);
  va_end(args);
  return result;
}

CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, CFDictionaryRef, CFStringRef format,
                                                 va_list arguments) noexcept {
  if (!format) return nullptr;
  va_list args;
  va_copy(args, arguments);
  CFStringRef result = nullptr;
  try {
    result = cf_detail::createStringFromUtf8(formatText(cf_detail::stringView(format), args));
  } catch (...) {
  }
  va_end(args);
  return result;
}
