// Ordered collections. Element ownership follows the callbacks given at creation: the standard
// callbacks retain CF objects, null callbacks keep plain pointers untouched.
#include <vector>

#include "platform/cf/runtime.h"

// Implements ordered arrays of untyped pointers in which the callbacks stored in each array decide
// how an element is retained, released and compared. Both immutable and mutable arrays come out of
// makeArray and differ only in a flag, which the mutating functions test before they touch the
// vector. An element is retained on its way into the vector and released once it is out, or when
// the finalizer runs. Getters hand back stored pointers without retaining them, so a caller that
// outlives the array needs its own reference.
struct __CFArray : __CFObject {
  CFArrayCallBacks callbacks{};
  std::vector<const void*> values;
};

namespace cf_detail {
namespace {

const void* retainElement(CFArrayRef a, const void* v) noexcept {
  // The callback's return value is what gets stored, so a retain callback may substitute another
  // pointer for the one passed in.
  return a->callbacks.retain ? a->callbacks.retain(nullptr, v) : v;
}
void releaseElement(CFArrayRef a, const void* v) noexcept {
  if (a->callbacks.release) a->callbacks.release(nullptr, v);
}
bool elementsEqual(CFArrayRef a, const void* x, const void* y) noexcept {
  // Identical pointers count as equal without a call to the callback. With no equal callback,
  // identity is the only test.
  return x == y || (a->callbacks.equal && a->callbacks.equal(x, y));
}

void finalizeArray(const __CFObject* o) noexcept {
  auto* a = static_cast<const __CFArray*>(o);
  for (const void* v : a->values) releaseElement(a, v);
  delete a;
}

// Sizes are compared first, so the loop can index both vectors with one counter. Elements are
// compared with the callbacks of the first array.
bool equalArrays(CFTypeRef x, CFTypeRef y) noexcept {
  auto a = CFArrayRef(x), b = CFArrayRef(y);
  if (a->values.size() != b->values.size()) return false;
  for (size_t i = 0; i < a->values.size(); ++i)
    if (!elementsEqual(a, a->values[i], b->values[i])) return false;
  return true;
}

// The array callbacks include no hash function, so only the count is hashed. Equal arrays have
// equal counts and therefore equal hashes, while [1, 2] and [3, 4] collide and are told apart by
// equalArrays.
CFHashCode hashArray(CFTypeRef a) noexcept { return CFArrayRef(a)->values.size(); }

CFStringRef describeArray(CFTypeRef a) noexcept {
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<CFArray %zu values>"), CFArrayRef(a)->values.size());
}

__CFArray* makeArray(bool isMutable, const CFArrayCallBacks* callbacks, const void* const* values, CFIndex n) noexcept {
  // A null values pointer is accepted only with a count of zero, which is how CFArrayCreateMutable
  // starts an empty array.
  if (n < 0 || (n > 0 && !values)) return nullptr;
  __CFArray* a = newObject<__CFArray>(kArrayTypeID, isMutable ? kFlagMutable : 0);
  if (!a) return nullptr;
  // Without callbacks the members stay null from their initialiser, which makes the elements plain
  // pointers.
  if (callbacks) a->callbacks = *callbacks;
  try {
    // All the memory is obtained before the first retain. The push_back calls below then cannot
    // reallocate or throw, and the failure path can delete the array with no element left to
    // release.
    a->values.reserve(size_t(n));
  } catch (...) {
    delete a;
    return nullptr;
  }
  for (CFIndex i = 0; i < n; ++i) a->values.push_back(retainElement(a, values[i]));
  return a;
}

bool isMutableArray(CFArrayRef a) noexcept { return a && isMutable(a); }

}  // namespace

const TypeClass kArrayClass = {"CFArray", finalizeArray, equalArrays, hashArray, describeArray};

// Tested by comparing the retain function pointer, so a custom callback set that borrows the
// standard retain function also passes.
bool arrayHoldsCFTypes(CFArrayRef a) noexcept { return a->callbacks.retain == kCFTypeArrayCallBacks.retain; }

}  // namespace cf_detail

using namespace cf_detail;

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues,
                         const CFArrayCallBacks* callBacks) noexcept {
  return makeArray(false, callBacks, values, numValues);
}

CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array) noexcept {
  if (!array) return nullptr;
  // An immutable array cannot change, so sharing it with one more reference serves as a copy. A
  // mutable source is duplicated, and later edits to it do not reach the copy.
  if (!isMutable(array)) return CFArrayRef(CFRetain(array));
  return makeArray(false, &array->callbacks, array->values.data(), CFIndex(array->values.size()));
}

// The capacity argument is ignored; the vector grows as values are added.
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks) noexcept {
  return makeArray(true, callBacks, nullptr, 0);
}

CFMutableArrayRef CFArrayCreateMutableCopy(CFAllocatorRef, CFIndex, CFArrayRef array) noexcept {
  if (!array) return nullptr;
  return makeArray(true, &array->callbacks, array->values.data(), CFIndex(array->values.size()));
}

CFIndex CFArrayGetCount(CFArrayRef array) noexcept { return array ? CFIndex(array->values.size()) : 0; }

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) noexcept {
  if (!array || index < 0 || size_t(index) >= array->values.size()) return nullptr;
  return array->values[size_t(index)];
}

void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values) noexcept {
  if (!array || !values || range.location < 0 || range.length < 0) return;
  // The range is cut at the end of the array and the remaining output slots are left untouched.
  // With 5 elements, location 3 and length 4, two values are written.
  for (CFIndex i = 0; i < range.length && size_t(range.location + i) < array->values.size(); ++i)
    values[i] = array->values[size_t(range.location + i)];
}

CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFRange range, const void* value) noexcept {
  if (!array || range.location < 0 || range.length < 0) return kCFNotFound;
  for (CFIndex i = range.location; i < range.location + range.length && size_t(i) < array->values.size(); ++i)
    if (elementsEqual(array, array->values[size_t(i)], value)) return i;
  return kCFNotFound;
}

Boolean CFArrayContainsValue(CFArrayRef array, CFRange range, const void* value) noexcept {
  return CFArrayGetFirstIndexOfValue(array, range, value) != kCFNotFound;
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) noexcept {
  if (!isMutableArray(array)) return;
  array->values.push_back(retainElement(array, value));
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) noexcept {
  // An index equal to the count is allowed and inserts at the end.
  if (!isMutableArray(array) || index < 0 || size_t(index) > array->values.size()) return;
  array->values.insert(array->values.begin() + index, retainElement(array, value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) noexcept {
  if (!isMutableArray(array) || index < 0 || size_t(index) > array->values.size()) return;
  // Setting the slot just past the end appends. With 3 elements, index 3 adds a fourth and index 4
  // is ignored.
  if (size_t(index) == array->values.size()) {
    CFArrayAppendValue(array, value);
    return;
  }
  const void* old = array->values[size_t(index)];
  // The new value is retained before the old one is released. If both are the same object and the
  // array holds its last reference, the opposite order would destroy it before it was stored
  // again.
  array->values[size_t(index)] = retainElement(array, value);
  releaseElement(array, old);
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index) noexcept {
  if (!isMutableArray(array) || index < 0 || size_t(index) >= array->values.size()) return;
  const void* old = array->values[size_t(index)];
  // The slot is gone before the release callback runs, so a callback that looks at the array no
  // longer finds the old element.
  array->values.erase(array->values.begin() + index);
  releaseElement(array, old);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array) noexcept {
  if (!isMutableArray(array)) return;
  std::vector<const void*> old;
  // The elements move to a local vector first. Release callbacks then see an empty array, and
  // changes they make to it cannot disturb the loop.
  old.swap(array->values);
  for (const void* v : old) releaseElement(array, v);
}
