// Hash maps from keys to values. Entries stay in insertion order (so enumeration and serialised
// output are deterministic); an open-addressing index of entry positions finds keys.
#include <vector>

#include "platform/cf/runtime.h"

namespace {
// Owns one reference to key and value when the callbacks retain. The stored hash lets rebuildIndex
// place the entry without calling the key callback again.
struct Entry {
  const void* key;
  const void* value;
  CFHashCode hash;
};
}  // namespace

// Lookups go from a key's hash to a slot, and from the slot to a position in entries. Both vectors
// must change together, because a slot is only a position and goes stale when entries shift.
// Callbacks left null mean plain pointers: compared by address and neither retained nor released.
struct __CFDictionary : __CFObject {
  CFDictionaryKeyCallBacks keys{};
  CFDictionaryValueCallBacks values{};
  std::vector<Entry> entries;
  std::vector<int32_t> slots;  // entry position or -1; size a power of two, at least twice the entries
};

namespace cf_detail {
namespace {

// The same key must hash the same on insertion and on lookup, so both go through here.
CFHashCode hashKey(CFDictionaryRef d, const void* key) noexcept {
  return d->keys.hash ? d->keys.hash(key) : addressHash(key);
}
bool keysEqual(CFDictionaryRef d, const void* a, const void* b) noexcept {
  return a == b || (d->keys.equal && d->keys.equal(a, b));
}
bool valuesEqual(CFDictionaryRef d, const void* a, const void* b) noexcept {
  return a == b || (d->values.equal && d->values.equal(a, b));
}
const void* retainKey(CFDictionaryRef d, const void* k) noexcept { return d->keys.retain ? d->keys.retain(nullptr, k) : k; }
const void* retainValue(CFDictionaryRef d, const void* v) noexcept {
  return d->values.retain ? d->values.retain(nullptr, v) : v;
}
void releaseKey(CFDictionaryRef d, const void* k) noexcept {
  if (d->keys.release) d->keys.release(nullptr, k);
}
void releaseValue(CFDictionaryRef d, const void* v) noexcept {
  if (d->values.release) d->values.release(nullptr, v);
}

// The entry position of key, or -1.
long find(CFDictionaryRef d, const void* key, CFHashCode hash) noexcept {
  // No slots exist before the first insertion or after CFDictionaryRemoveAllValues, and the mask
  // below would then be meaningless.
  if (d->slots.empty()) return -1;
  const size_t mask = d->slots.size() - 1;
  // Linear probing with wrap-around. It ends because at least half the slots are empty, and an
  // empty slot proves the key absent.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const int32_t at = d->slots[i];
    if (at < 0) return -1;
    const Entry& e = d->entries[size_t(at)];
    // Comparing hashes first spares most calls to the equality callback for keys that merely share
    // a probe run.
    if (e.hash == hash && keysEqual(d, e.key, key)) return at;
  }
}

// Places every entry again from its stored hash. slotCount must be a power of two larger than the
// number of entries, or the masking and the search for a free slot fail.
void rebuildIndex(CFMutableDictionaryRef d, size_t slotCount) {
  d->slots.assign(slotCount, -1);
  const size_t mask = slotCount - 1;
  for (size_t at = 0; at < d->entries.size(); ++at) {
    size_t i = d->entries[at].hash & mask;
    while (d->slots[i] >= 0) i = (i + 1) & mask;
    d->slots[i] = int32_t(at);
  }
}

// Appends a new entry (the key is known to be absent), taking ownership of retained key and value.
void appendEntry(CFMutableDictionaryRef d, const void* key, const void* value, CFHashCode hash) {
  d->entries.push_back({key, value, hash});
  // Growth keeps the slots at least half empty. The first entry makes 16 slots; the ninth gives 18
  // > 16, so n doubles until it reaches 36 or more, which is 64.
  if (d->entries.size() * 2 > d->slots.size()) {
    size_t n = 16;
    while (n < d->entries.size() * 4) n *= 2;
    rebuildIndex(d, n);
  } else {
    const size_t mask = d->slots.size() - 1;
    size_t i = hash & mask;
    while (d->slots[i] >= 0) i = (i + 1) & mask;
    d->slots[i] = int32_t(d->entries.size() - 1);
  }
}

enum class Put { set, add, replace };

// The single path for insertions and overwrites. An immutable dictionary is left alone unless
// ignoreMutability is set, which the creation functions use to fill one before handing it out.
void put(CFMutableDictionaryRef d, const void* key, const void* value, Put how, bool ignoreMutability = false) {
  if (!d || (!ignoreMutability && !isMutable(d))) return;
  const CFHashCode hash = hashKey(d, key);
  const long at = find(d, key, hash);
  if (at >= 0) {
    if (how == Put::add) return;
    Entry& e = d->entries[size_t(at)];
    const void* old = e.value;
    // The new value is retained before the old one is released, so storing the same object again
    // cannot free it in between. The key already stored stays; the caller's equal key is not kept.
    e.value = retainValue(d, value);
    releaseValue(d, old);
    return;
  }
  if (how == Put::replace) return;
  // Slots hold positions as int32_t, so a larger dictionary could not be indexed. Nothing has been
  // retained yet at this point.
  if (d->entries.size() >= size_t(INT32_MAX)) return;
  appendEntry(d, retainKey(d, key), retainValue(d, value), hash);
}

void finalizeDictionary(const __CFObject* o) noexcept {
  auto* d = static_cast<const __CFDictionary*>(o);
  for (const Entry& e : d->entries) {
    releaseKey(d, e.key);
    releaseValue(d, e.value);
  }
  delete d;
}

// Keys are distinct within a dictionary, so equal sizes plus every key of a found in b means the
// key sets match. Insertion order plays no part. Keys are hashed and compared with b's callbacks,
// values with a's.
bool equalDictionaries(CFTypeRef x, CFTypeRef y) noexcept {
  auto a = CFDictionaryRef(x), b = CFDictionaryRef(y);
  if (a->entries.size() != b->entries.size()) return false;
  for (const Entry& e : a->entries) {
    const long at = find(b, e.key, hashKey(b, e.key));
    if (at < 0 || !valuesEqual(a, e.value, b->entries[size_t(at)].value)) return false;
  }
  return true;
}

// Uses only the entry count, so equal dictionaries hash alike whatever their order; those of the
// same size all collide.
CFHashCode hashDictionary(CFTypeRef d) noexcept { return CFDictionaryRef(d)->entries.size(); }

CFStringRef describeDictionary(CFTypeRef d) noexcept {
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("<CFDictionary %zu entries>"),
                                  CFDictionaryRef(d)->entries.size());
}

__CFDictionary* makeDictionary(bool isMutable, const CFDictionaryKeyCallBacks* keys,
                               const CFDictionaryValueCallBacks* values) noexcept {
  __CFDictionary* d = newObject<__CFDictionary>(kDictionaryTypeID, isMutable ? kFlagMutable : 0);
  if (!d) return nullptr;
  // A null callback table leaves the zeroed default, which makes the keys or values plain
  // pointers.
  if (keys) d->keys = *keys;
  if (values) d->values = *values;
  return d;
}

// A new dictionary with the callbacks and entries of source.
__CFDictionary* copyDictionary(bool isMutable, CFDictionaryRef source) noexcept {
  __CFDictionary* d = makeDictionary(isMutable, &source->keys, &source->values);
  if (!d) return nullptr;
  try {
    // Going through put retains each key and value again for the copy, and keeps the source's
    // order.
    for (const Entry& e : source->entries) put(d, e.key, e.value, Put::add, true);
  } catch (...) {
    // Releasing the half-filled dictionary also gives back the entries already added.
    CFRelease(d);
    return nullptr;
  }
  return d;
}

}  // namespace

const TypeClass kDictionaryClass = {"CFDictionary", finalizeDictionary, equalDictionaries, hashDictionary,
                                    describeDictionary};

// Compares callback addresses. plistKind relies on this before it treats a dictionary as a
// property-list container, since with other callbacks a key or value might be any pointer.
bool dictionaryHoldsCFTypes(CFDictionaryRef d) noexcept {
  return d->keys.retain == kCFTypeDictionaryKeyCallBacks.retain && d->keys.hash == kCFTypeDictionaryKeyCallBacks.hash &&
         d->values.retain == kCFTypeDictionaryValueCallBacks.retain;
}

}  // namespace cf_detail

using namespace cf_detail;

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex numValues,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) noexcept {
  if (numValues < 0 || (numValues > 0 && (!keys || !values))) return nullptr;
  __CFDictionary* d = makeDictionary(false, keyCallBacks, valueCallBacks);
  if (!d) return nullptr;
  try {
    // With a repeated key the last value wins, but the first key object and its position stay.
    // Keys a, b, a with values 1, 2, 3 give a=3, b=2.
    for (CFIndex i = 0; i < numValues; ++i) put(d, keys[i], values[i], Put::set, true);
  } catch (...) {
    CFRelease(d);
    return nullptr;
  }
  return d;
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dict) noexcept {
  if (!dict) return nullptr;
  // An immutable dictionary can be shared, so the copy is just another reference to it.
  if (!isMutable(dict)) return CFDictionaryRef(CFRetain(dict));
  return copyDictionary(false, dict);
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex, const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) noexcept {
  return makeDictionary(true, keyCallBacks, valueCallBacks);
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex, CFDictionaryRef dict) noexcept {
  return dict ? copyDictionary(true, dict) : nullptr;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) noexcept { return dict ? CFIndex(dict->entries.size()) : 0; }

// The result tells a stored null value from an absent key, which CFDictionaryGetValue cannot do.
// The value handed out is not retained for the caller.
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dict, const void* key, const void** value) noexcept {
  if (!dict) return false;
  const long at = find(dict, key, hashKey(dict, key));
  if (at < 0) return false;
  if (value) *value = dict->entries[size_t(at)].value;
  return true;
}

const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key) noexcept {
  const void* value = nullptr;
  return CFDictionaryGetValueIfPresent(dict, key, &value) ? value : nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dict, const void* key) noexcept {
  return CFDictionaryGetValueIfPresent(dict, key, nullptr);
}

// Writes in insertion order, with keys[i] belonging to values[i]. Each array passed must have room
// for CFDictionaryGetCount elements; either may be null.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dict, const void** keys, const void** values) noexcept {
  if (!dict) return;
  for (size_t i = 0; i < dict->entries.size(); ++i) {
    if (keys) keys[i] = dict->entries[i].key;
    if (values) values[i] = dict->entries[i].value;
  }
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value) noexcept {
  put(dict, key, value, Put::set);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dict, const void* key, const void* value) noexcept {
  put(dict, key, value, Put::add);
}

void CFDictionaryReplaceValue(CFMutableDictionaryRef dict, const void* key, const void* value) noexcept {
  put(dict, key, value, Put::replace);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dict, const void* key) noexcept {
  if (!dict || !isMutable(dict)) return;
  const long at = find(dict, key, hashKey(dict, key));
  if (at < 0) return;
  // Copied out because erase destroys the stored entry while its key and value still have to be
  // released.
  const Entry e = dict->entries[size_t(at)];
  dict->entries.erase(dict->entries.begin() + at);
  // Erasing moves every later entry down by one, so the slots pointing at them must be renewed.
  // Removal therefore costs time in proportion to the whole dictionary.
  rebuildIndex(dict, dict->slots.size());
  // Released last, when entries and slots agree again, because a release callback may run code
  // that looks at this dictionary.
  releaseKey(dict, e.key);
  releaseValue(dict, e.value);
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dict) noexcept {
  if (!dict || !isMutable(dict)) return;
  std::vector<Entry> old;
  // The entries are moved aside first, so release callbacks already see an empty dictionary.
  old.swap(dict->entries);
  dict->slots.clear();
  for (const Entry& e : old) {
    releaseKey(dict, e.key);
    releaseValue(dict, e.value);
  }
}
