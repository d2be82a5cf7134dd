// Errors: a domain, a code and a line that says what went wrong.
#include <string>

#include "platform/cf/runtime.h"

// Holds its own references to a domain and a description beside a numeric code. createError fills
// all three and finalizeError gives the two references back. The description may be null, in which
// case CFErrorCopyDescription makes a text from domain and code.
struct __CFError : __CFObject {
  CFStringRef domain = nullptr;
  CFIndex code = 0;
  CFStringRef description = nullptr;
};

namespace {
// Built at compile time, hash included, so the domains need no setup at startup. The literal is 18
// characters long, and the counts must change with the text.
constinit __CFString gCocoaDomain{{cf_detail::kStringTypeID, cf_detail::kFlagImmortal | cf_detail::kFlagASCII, -1},
                                   "NSCocoaErrorDomain", 18, 18, cf_detail::stringHash("NSCocoaErrorDomain", 18)};
constinit __CFString gPOSIXDomain{{cf_detail::kStringTypeID, cf_detail::kFlagImmortal | cf_detail::kFlagASCII, -1},
                                   "NSPOSIXErrorDomain", 18, 18, cf_detail::stringHash("NSPOSIXErrorDomain", 18)};
}  // namespace

const CFStringRef kCFErrorDomainCocoa = &gCocoaDomain;
const CFStringRef kCFErrorDomainPOSIX = &gPOSIXDomain;

namespace cf_detail {
namespace {

void finalizeError(const __CFObject* o) noexcept {
  auto* e = static_cast<const __CFError*>(o);
  CFRelease(e->domain);
  CFRelease(e->description);
  delete e;
}
CFStringRef describeError(CFTypeRef e) noexcept { return CFErrorCopyDescription(CFErrorRef(e)); }

}  // namespace

const TypeClass kErrorClass = {"CFError", finalizeError, nullptr, nullptr, describeError};

// Returns a reference the caller must release, or null without a domain or memory.
CFErrorRef createError(CFStringRef domain, CFIndex code, std::string_view description) noexcept {
  if (!domain) return nullptr;
  __CFError* e = newObject<__CFError>(kErrorTypeID);
  if (!e) return nullptr;
  // The copy keeps later changes to a mutable domain string out of the error.
  e->domain = CFStringCreateCopy(nullptr, domain);
  e->code = code;
  e->description = createStringFromUtf8(description);
  return e;
}

}  // namespace cf_detail

CFErrorRef CFErrorCreate(CFAllocatorRef, CFStringRef domain, CFIndex code, CFDictionaryRef) noexcept {
  try {
    // Code 2 in the POSIX domain reads "NSPOSIXErrorDomain error 2". Building the string can
    // throw, which must not leave a noexcept function.
    const std::string text = std::string(cf_detail::stringView(domain)) + " error " + std::to_string(code);
    return cf_detail::createError(domain, code, text);
  } catch (...) {
    return nullptr;
  }
}

// The domain is lent: it lives only as long as the error unless the caller retains it.
CFStringRef CFErrorGetDomain(CFErrorRef err) noexcept { return err ? err->domain : nullptr; }
CFIndex CFErrorGetCode(CFErrorRef err) noexcept { return err ? err->code : 0; }
CFStringRef CFErrorCopyDescription(CFErrorRef err) noexcept {
  if (!err) return nullptr;
  // Callers own what they get here, so the stored string is retained to match the newly made one
  // below.
  if (err->description) return CFStringRef(CFRetain(err->description));
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ error %ld"), err->domain, long(err->code));
}
