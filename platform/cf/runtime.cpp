// Reference counting and the calls every object answers, dispatched on the object's type.
#include <climits>

#include "platform/cf/runtime.h"

namespace cf_detail {
namespace {

const TypeClass* const kClasses[kTypeIDCount] = {
    nullptr,      &kStringClass, &kNumberClass, &kBooleanClass, &kDataClass, &kArrayClass,
    &kDictionaryClass, &kURLClass, &kDateClass, &kBundleClass, &kErrorClass,
};

const TypeClass* classOf(CFTypeRef cf) noexcept {
  const CFTypeID id = head(cf)->typeID;
  return id < kTypeIDCount ? kClasses[id] : nullptr;
}

}  // namespace
}  // namespace cf_detail

using namespace cf_detail;

CFTypeRef CFRetain(CFTypeRef cf) noexcept {
  if (cf && !(head(cf)->flags & kFlagImmortal)) head(cf)->refCount.fetch_add(1, std::memory_order_relaxed);
  return cf;
}

void CFRelease(CFTypeRef cf) noexcept {
  if (!cf || (head(cf)->flags & kFlagImmortal)) return;
  // The last release must see every other thread's writes to the object before finalizing it; an
  // acquire-release decrement says so in a form the thread sanitizer follows (it ignores fences).
  if (head(cf)->refCount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (const TypeClass* c = classOf(cf)) c->finalize(head(cf));
}

CFIndex CFGetRetainCount(CFTypeRef cf) noexcept {
  if (!cf) return 0;
  if (head(cf)->flags & kFlagImmortal) return LONG_MAX;
  return head(cf)->refCount.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef cf) noexcept { return cf ? head(cf)->typeID : 0; }

Boolean CFEqual(CFTypeRef a, CFTypeRef b) noexcept {
  if (!a || !b) return false;
  if (a == b) return true;
  if (head(a)->typeID != head(b)->typeID) return false;
  const TypeClass* c = classOf(a);
  return c && c->equal && c->equal(a, b);
}

CFHashCode CFHash(CFTypeRef cf) noexcept {
  if (!cf) return 0;
  const TypeClass* c = classOf(cf);
  return c && c->hash ? c->hash(cf) : addressHash(cf);
}

CFStringRef CFCopyDescription(CFTypeRef cf) noexcept {
  if (!cf) return CFSTR("(null)");
  const TypeClass* c = classOf(cf);
  if (c && c->describe) return c->describe(cf);
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<%s %p>"), c ? c->name : "CFType", cf);
}

CFStringRef CFCopyTypeIDDescription(CFTypeID type) noexcept {
  if (type == 0 || type >= kTypeIDCount) return nullptr;
  return createStringFromValidUtf8(kClasses[type]->name);
}

CFTypeID CFStringGetTypeID() noexcept { return kStringTypeID; }
CFTypeID CFNumberGetTypeID() noexcept { return kNumberTypeID; }
CFTypeID CFBooleanGetTypeID() noexcept { return kBooleanTypeID; }
CFTypeID CFDataGetTypeID() noexcept { return kDataTypeID; }
CFTypeID CFArrayGetTypeID() noexcept { return kArrayTypeID; }
CFTypeID CFDictionaryGetTypeID() noexcept { return kDictionaryTypeID; }
CFTypeID CFURLGetTypeID() noexcept { return kURLTypeID; }
CFTypeID CFDateGetTypeID() noexcept { return kDateTypeID; }
CFTypeID CFBundleGetTypeID() noexcept { return kBundleTypeID; }
CFTypeID CFErrorGetTypeID() noexcept { return kErrorTypeID; }
