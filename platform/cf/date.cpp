// Points in time, as seconds since 2001-01-01 00:00:00 UTC.
#include <cmath>
#include <ctime>

#include "platform/cf/runtime.h"

// Wraps one double in a reference-counted object and reads the system clock in the same time
// scale. kDateClass collects the functions below that free, compare, hash and describe a date.
struct __CFDate : __CFObject {
  CFAbsoluteTime at;
};

namespace cf_detail {
namespace {

void finalizeDate(const __CFObject* o) noexcept { delete static_cast<const __CFDate*>(o); }
bool equalDates(CFTypeRef a, CFTypeRef b) noexcept {
  const double x = CFDateRef(a)->at, y = CFDateRef(b)->at;
  // NaN never compares equal to itself, so two NaN dates need their own test.
  return x == y || (std::isnan(x) && std::isnan(y));
}
CFHashCode hashDate(CFTypeRef d) noexcept {
  const double at = CFDateRef(d)->at;
  // fmod keeps the cast within long long. Fractions are dropped, so 1.25 and 1.75 both hash from
  // 1; NaN and infinities give 0.
  return std::isfinite(at) ? CFHashCode(static_cast<long long>(std::fmod(at, 9.2e18))) : 0;
}
CFStringRef describeDate(CFTypeRef d) noexcept {
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<CFDate %.3f>"), CFDateRef(d)->at);
}

}  // namespace

const TypeClass kDateClass = {"CFDate", finalizeDate, equalDates, hashDate, describeDate};

}  // namespace cf_detail

using namespace cf_detail;

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) noexcept {
  __CFDate* d = newObject<__CFDate>(kDateTypeID);
  if (!d) return nullptr;
  d->at = at;
  return d;
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) noexcept { return date ? date->at : 0.0; }

CFAbsoluteTime CFAbsoluteTimeGetCurrent() noexcept {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - kCFAbsoluteTimeIntervalSince1970;
}
