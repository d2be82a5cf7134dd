// Arrays and dictionaries: element ownership by callbacks, replacement and removal, lookup by
// value, enumeration order, mutability.
#include <string>

#include "tests/platform_cf/cf_test_support.h"

namespace {

TEST(CFArray, NullCallbacksKeepPlainPointersWithoutRetaining) {
  Owned<CFStringRef> s = str("Preset");
  static const int kRows[3] = {10, 20, 30};
  const void* values[] = {&kRows[0], &kRows[1], s.get()};
  // Null callbacks mean no retain, no release and no CFEqual, so one array can mix addresses of
  // ints with a string. The caller has to keep the elements alive as long as the array uses them.
  Owned<CFArrayRef> plain(CFArrayCreate(nullptr, values, 3, nullptr));
  EXPECT_EQ(CFGetRetainCount(s), 1);
  EXPECT_EQ(*static_cast<const int*>(CFArrayGetValueAtIndex(plain, 1)), 20);
  // Index 3 is one past the last element and must give null, not a read out of bounds.
  EXPECT_EQ(CFArrayGetValueAtIndex(plain, 3), nullptr);
  // Elements compare by address: an equal but distinct string is not found.
  Owned<CFStringRef> twin = str("Preset");
  EXPECT_FALSE(CFArrayContainsValue(plain, CFRangeMake(0, 3), twin));
  EXPECT_TRUE(CFArrayContainsValue(plain, CFRangeMake(0, 3), s));
  // Such an array cannot become a property list: its elements need not be objects.
  EXPECT_FALSE(CFPropertyListIsValid(plain, kCFPropertyListBinaryFormat_v1_0));
}

TEST(CFArray, TypeCallbacksRetainAndReleaseOnRemoval) {
  Owned<CFStringRef> a = str("a"), b = str("b");
  Owned<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  CFArrayAppendValue(array, a);
  CFArrayAppendValue(array, b);
  CFArrayAppendValue(array, a);
  // One reference is held by the handle and one by each of slots 0 and 2.
  EXPECT_EQ(CFGetRetainCount(a), 3);
  // Removal drops the reference of slot 0 and shifts the rest down, leaving b, a.
  CFArrayRemoveValueAtIndex(array, 0);
  EXPECT_EQ(CFGetRetainCount(a), 2);
  CFArraySetValueAtIndex(array, 1, b);  // replaces the second a
  EXPECT_EQ(CFGetRetainCount(a), 1);
  // One reference is held by the handle and two by the array, which now holds b, b.
  EXPECT_EQ(CFGetRetainCount(b), 3);
  // The array becomes a, b, b, so the search below must return 1, the lower of two matching
  // indexes, for a new string that is merely equal to b.
  CFArrayInsertValueAtIndex(array, 0, a);
  EXPECT_EQ(CFArrayGetCount(array), 3);
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(array, CFRangeMake(0, 3), str("b")), 1);  // by CFEqual
  // Clearing has to release each slot, also the two that hold the same object, so that only the
  // handles' references remain.
  CFArrayRemoveAllValues(array);
  EXPECT_EQ(CFGetRetainCount(a), 1);
  EXPECT_EQ(CFGetRetainCount(b), 1);
}

TEST(CFArray, EqualityUsesElementValuesAndCopiesAreIndependent) {
  const void* values[] = {CFSTR("x"), CFSTR("y")};
  Owned<CFArrayRef> fixed(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
  Owned<CFMutableArrayRef> grown(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  // The temporary handle releases its string at the end of this statement, and from then on the
  // array's own reference keeps it alive.
  CFArrayAppendValue(grown, str("x"));
  CFArrayAppendValue(grown, str("y"));
  // The two arrays differ in mutability and hold different string objects, and neither may affect
  // equality.
  EXPECT_TRUE(CFEqual(fixed, grown));
  Owned<CFMutableArrayRef> copy(CFArrayCreateMutableCopy(nullptr, 0, grown));
  CFArrayAppendValue(copy, CFSTR("z"));
  EXPECT_EQ(CFArrayGetCount(grown), 2);
  EXPECT_FALSE(CFEqual(copy, grown));
  // The cast only satisfies the compiler. The object itself has to know that it is immutable and
  // leave its contents alone.
  CFArrayAppendValue(CFMutableArrayRef(fixed.get()), CFSTR("z"));  // immutable: ignored
  EXPECT_EQ(CFArrayGetCount(fixed), 2);
}

// Capacity 0 sets no limit on growth. The type callbacks retain keys and values and match keys by
// CFEqual and CFHash, which the counts and the lookups with newly made keys below depend on.
Owned<CFMutableDictionaryRef> newDictionary() {
  return Owned<CFMutableDictionaryRef>(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

TEST(CFDictionary, ReplaceAndRemoveReleaseWhatTheyDrop) {
  Owned<CFMutableDictionaryRef> d = newDictionary();
  Owned<CFStringRef> key = str("Saída"), first = str("um"), second = str("dois");
  CFDictionarySetValue(d, key, first);
  // The handle holds one reference and the dictionary the other.
  EXPECT_EQ(CFGetRetainCount(key), 2);
  EXPECT_EQ(CFGetRetainCount(first), 2);
  CFDictionarySetValue(d, str("Saída"), second);  // an equal key replaces the value
  EXPECT_EQ(CFDictionaryGetCount(d), 1);
  EXPECT_EQ(CFGetRetainCount(first), 1);
  // Compares addresses: the dictionary returns the very object that was stored, without handing
  // over a reference.
  EXPECT_EQ(CFDictionaryGetValue(d, key), second.get());
  // Add, Replace and Set differ only in what they do about the key: Add acts when it is absent,
  // Replace when it is present, Set in both cases.
  CFDictionaryAddValue(d, key, first);  // present: no change
  EXPECT_EQ(CFDictionaryGetValue(d, key), second.get());
  CFDictionaryReplaceValue(d, CFSTR("absent"), first);  // absent: no change
  EXPECT_FALSE(CFDictionaryContainsKey(d, CFSTR("absent")));
  CFDictionaryRemoveValue(d, CFSTR("Saída"));
  EXPECT_EQ(CFDictionaryGetCount(d), 0);
  // Removal must release the key as well as the value, which leaves each with its handle's
  // reference only.
  EXPECT_EQ(CFGetRetainCount(key), 1);
  EXPECT_EQ(CFGetRetainCount(second), 1);
  const void* found = &found;
  EXPECT_FALSE(CFDictionaryGetValueIfPresent(d, key, &found));
}

TEST(CFDictionary, ManyKeysSurviveGrowthAndRemovalInInsertionOrder) {
  Owned<CFMutableDictionaryRef> d = newDictionary();
  constexpr int kCount = 2000;
  for (int i = 0; i < kCount; ++i) {
    Owned<CFStringRef> k(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("param%d"), i));
    Owned<CFNumberRef> v(CFNumberCreate(nullptr, kCFNumberIntType, &i));
    // Both handles are destroyed at the end of the round, so the dictionary's references alone
    // keep key and value alive.
    CFDictionarySetValue(d, k, v);
  }
  // Removes param0, param2 and so on up to param1998, which leaves the 1000 odd keys. The loop
  // after it looks up all 2000 names, so a surviving key lost through the removal of another would
  // show.
  for (int i = 0; i < kCount; i += 2) {
    Owned<CFStringRef> k(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("param%d"), i));
    CFDictionaryRemoveValue(d, k);
  }
  ASSERT_EQ(CFDictionaryGetCount(d), kCount / 2);
  for (int i = 0; i < kCount; ++i) {
    Owned<CFStringRef> k(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("param%d"), i));
    const void* v = nullptr;
    ASSERT_EQ(bool(CFDictionaryGetValueIfPresent(d, k, &v)), i % 2 == 1) << i;
    // Stays -1 when no number is read, a value that no key was given.
    int got = -1;
    if (v) CFNumberGetValue(CFNumberRef(v), kCFNumberIntType, &got);
    if (i % 2 == 1) {
      EXPECT_EQ(got, i);
    }
  }
  // CFDictionaryGetKeysAndValues takes no buffer size and writes one entry per key. The vectors
  // are large enough because the ASSERT above has fixed the count at 1000.
  std::vector<const void*> keys(kCount / 2), values(kCount / 2);
  CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
  // param0 was removed, so param1 is the oldest remaining key and param1999 the newest.
  EXPECT_EQ(utf8Of(CFStringRef(keys[0])), "param1");
  EXPECT_EQ(utf8Of(CFStringRef(keys.back())), "param1999");
}

TEST(CFDictionary, CopiesAndEqualityCompareByValue) {
  Owned<CFMutableDictionaryRef> d = newDictionary();
  const float gain = 0.5f;
  CFDictionarySetValue(d, CFSTR("name"), CFSTR("Padrão"));
  CFDictionarySetValue(d, CFSTR("param0"), Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberFloat32Type, &gain)));
  // The copy has entries of its own, so giving it another name must leave the one in d unchanged.
  Owned<CFMutableDictionaryRef> copy(CFDictionaryCreateMutableCopy(nullptr, 0, d));
  EXPECT_TRUE(CFEqual(copy, d));
  CFDictionarySetValue(copy, CFSTR("name"), CFSTR("Outro"));
  EXPECT_FALSE(CFEqual(copy, d));
  EXPECT_EQ(utf8Of(CFStringRef(CFDictionaryGetValue(d, CFSTR("name")))), "Padrão");

  const void* keys[] = {CFSTR("name"), CFSTR("param0")};
  // The number is borrowed from d, which keeps it alive until the new dictionary retains it.
  const void* values[] = {CFSTR("Padrão"), CFDictionaryGetValue(d, CFSTR("param0"))};
  Owned<CFDictionaryRef> fixed(
      CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  EXPECT_TRUE(CFEqual(fixed, d));
  CFDictionarySetValue(CFMutableDictionaryRef(fixed.get()), CFSTR("x"), CFSTR("y"));  // immutable: ignored
  EXPECT_EQ(CFDictionaryGetCount(fixed), 2);
}

}  // namespace
