// Strings: UTF-8 storage with UTF-16 access, encodings, comparison, constants and formatting.
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tests/platform_cf/cf_test_support.h"

namespace {

std::vector<UniChar> unitsOf(CFStringRef s) {
  // The buffer is sized first because CFStringGetCharacters writes one unit for each position in
  // the range and does no bounds check on the buffer.
  std::vector<UniChar> units(size_t(CFStringGetLength(s)));
  CFStringGetCharacters(s, CFRangeMake(0, CFStringGetLength(s)), units.data());
  return units;
}

TEST(CFString, NonASCIITextIndexesByUTF16Units) {
  // The pair for U+1D11E comes from 0x1D11E - 0x10000 = 0xD11E: the top ten bits, 0x34, give
  // 0xD834 and the low ten, 0x11E, give 0xDD1E.
  const struct {
    const char* utf8;
    std::vector<UniChar> units;
  } kRows[] = {
      {"Padrão", {'P', 'a', 'd', 'r', 0xE3, 'o'}},
      {"Saída", {'S', 'a', 0xED, 'd', 'a'}},
      {"♪", {0x266A}},
      {"a\U0001D11Eb", {'a', 0xD834, 0xDD1E, 'b'}},  // outside the basic plane: a surrogate pair
      {"", {}},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.utf8);
    Owned<CFStringRef> s = str(r.utf8);
    ASSERT_TRUE(s);
    EXPECT_EQ(CFStringGetLength(s), CFIndex(r.units.size()));
    EXPECT_EQ(unitsOf(s), r.units);
    for (size_t i = 0; i < r.units.size(); ++i) EXPECT_EQ(CFStringGetCharacterAtIndex(s, CFIndex(i)), r.units[i]);
    Owned<CFStringRef> back(CFStringCreateWithCharacters(nullptr, r.units.data(), CFIndex(r.units.size())));
    EXPECT_TRUE(CFEqual(back, s));
    // Equal strings must hash alike however they were made, or dictionary lookups with a new key
    // would miss.
    EXPECT_EQ(CFHash(back), CFHash(s));
    // A direct pointer is expected even for non-ASCII text, which depends on the string being
    // stored as UTF-8.
    EXPECT_STREQ(CFStringGetCStringPtr(s, kCFStringEncodingUTF8), r.utf8);
  }
  Owned<CFStringRef> clef = str("a\U0001D11Eb");
  // The range counts UTF-16 units, so length 2 takes both halves of the pair and yields one
  // character.
  Owned<CFStringRef> middle(CFStringCreateWithSubstring(nullptr, clef, CFRangeMake(1, 2)));
  EXPECT_EQ(utf8Of(middle), "\U0001D11E");
}

TEST(CFString, InvalidInputMakesNoString) {
  // In order: a lead byte with nothing after it, two overlong forms, an encoded surrogate, a value
  // above U+10FFFF, a byte that UTF-8 never uses, and a continuation byte without a lead.
  const char* kInvalidUtf8[] = {"\xC3", "\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"};
  for (const char* bytes : kInvalidUtf8) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    EXPECT_EQ(CFStringCreateWithCString(nullptr, bytes, kCFStringEncodingUTF8), nullptr);
  }
  // Half a surrogate pair has no UTF-8 form, so neither order can be stored.
  const UniChar loneHigh[] = {'a', 0xD834}, loneLow[] = {0xDD1E, 'a'};
  EXPECT_EQ(CFStringCreateWithCharacters(nullptr, loneHigh, 2), nullptr);
  EXPECT_EQ(CFStringCreateWithCharacters(nullptr, loneLow, 2), nullptr);
  EXPECT_EQ(CFStringCreateWithCString(nullptr, "Padr\xC3\xA3o", kCFStringEncodingASCII), nullptr);
  // Three bytes make one UTF-16 unit and leave one byte over.
  const UInt8 odd[] = {0, 'a', 0};
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, odd, 3, kCFStringEncodingUTF16BE, false), nullptr);
}

TEST(CFString, ConvertsBetweenEncodings) {
  Owned<CFStringRef> padrao = str("Padrão");
  char buffer[16];
  // The character ã takes one byte in each of these encodings, 0x8B in Mac Roman and 0xE3 in
  // Latin-1, against two in UTF-8.
  ASSERT_TRUE(CFStringGetCString(padrao, buffer, sizeof buffer, kCFStringEncodingMacRoman));
  EXPECT_STREQ(buffer, "Padr\x8Bo");
  ASSERT_TRUE(CFStringGetCString(padrao, buffer, sizeof buffer, kCFStringEncodingISOLatin1));
  EXPECT_STREQ(buffer, "Padr\xE3o");
  EXPECT_FALSE(CFStringGetCString(padrao, buffer, sizeof buffer, kCFStringEncodingASCII));
  // A failed conversion must leave an empty string, not the Latin-1 text from the call before.
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(CFStringGetCStringPtr(padrao, kCFStringEncodingASCII), nullptr);

  Owned<CFStringRef> fromMac(CFStringCreateWithCString(nullptr, "Padr\x8Bo \xA5", kCFStringEncodingMacRoman));
  EXPECT_EQ(utf8Of(fromMac), "Padrão •");
  // The bytes FF FE mark little-endian order. They are used up in choosing the order and do not
  // appear in the string.
  const UInt8 bomLittle[] = {0xFF, 0xFE, 'S', 0, 0xED, 0};
  Owned<CFStringRef> fromUtf16(CFStringCreateWithBytes(nullptr, bomLittle, 6, kCFStringEncodingUTF16, true));
  EXPECT_EQ(utf8Of(fromUtf16), "Sí");

  UInt8 out[8];
  CFIndex used = 0;
  // Units 3 to 5 are "rão", written as 00 72 00 E3 00 6F, which puts ã in bytes 2 and 3. The
  // result counts units, while used counts bytes.
  EXPECT_EQ(CFStringGetBytes(padrao, CFRangeMake(3, 3), kCFStringEncodingUTF16BE, 0, false, out, 8, &used), 3);
  EXPECT_EQ(used, 6);
  EXPECT_EQ(out[2], 0x00);
  EXPECT_EQ(out[3], 0xE3);
  // With '?' as the loss byte, ã is replaced and still counted as converted, so all 6 units are
  // reported.
  EXPECT_EQ(CFStringGetBytes(padrao, CFRangeMake(0, 6), kCFStringEncodingASCII, '?', false, out, 8, &used), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size_t(used)), "Padr?o");
  // The bound is three bytes per unit, 6 * 3 = 18. A surrogate pair needs four bytes for two units
  // and so stays within it.
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(6, kCFStringEncodingUTF8), 18);
}

TEST(CFString, CStringCopyFailsCleanlyWhenTheBufferIsShort) {
  Owned<CFStringRef> s = str("Saída");  // 6 UTF-8 bytes
  char buffer[7];
  // The fill shows that the failing call itself writes the terminator; otherwise the check for an
  // empty string could pass on leftover memory.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_FALSE(CFStringGetCString(s, buffer, 6, kCFStringEncodingUTF8));  // no room for the NUL
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(CFStringGetCString(s, buffer, 7, kCFStringEncodingUTF8));
  EXPECT_STREQ(buffer, "Saída");
  // With size 0 there is not even room for a terminator, so the call can only fail.
  EXPECT_FALSE(CFStringGetCString(s, buffer, 0, kCFStringEncodingUTF8));
}

TEST(CFString, ComparesByCodePointWithOptionalCaseFolding) {
  // Without flags the first differing code point decides: 'S' (0x53) sorts before 's' (0x73), and
  // "param10" before "param9" because '1' is less than '9'. The numeric flag compares digit runs
  // by value, so 10 is greater than 9 and 007 equals 7.
  const struct {
    const char* a;
    const char* b;
    CFStringCompareFlags flags;
    CFComparisonResult expected;
  } kRows[] = {
      {"Saída", "Saída", 0, kCFCompareEqualTo},
      {"SAÍDA", "saída", 0, kCFCompareLessThan},
      {"SAÍDA", "saída", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"PADRÃO", "padrão", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"Padrão", "Padrao", 0, kCFCompareGreaterThan},
      {"Padr", "Padrão", 0, kCFCompareLessThan},
      {"ŁÓDŹ", "łódź", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"ΣΩ", "σω", kCFCompareCaseInsensitive, kCFCompareEqualTo},
      {"♪", "z", 0, kCFCompareGreaterThan},
      {"param10", "param9", 0, kCFCompareLessThan},
      {"param10", "param9", kCFCompareNumerically, kCFCompareGreaterThan},
      {"param007", "param7", kCFCompareNumerically, kCFCompareEqualTo},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(std::string(r.a) + " / " + r.b);
    EXPECT_EQ(CFStringCompare(str(r.a), str(r.b), r.flags), r.expected);
  }
  EXPECT_TRUE(CFStringHasPrefix(str("Saída"), CFSTR("Sa")));
  EXPECT_TRUE(CFStringHasSuffix(str("Saída"), CFSTR("ída")));
  // The suffix is longer than the string, so the comparison must not step back past the start.
  EXPECT_FALSE(CFStringHasSuffix(str("Saída"), CFSTR("Saídas")));
}

struct Row {
  CFStringRef name;
  int value;
};
// The table is built at namespace scope, so CFSTR has to work in a static initialiser.
const Row kStaticRows[] = {{CFSTR("Tempo"), 1}, {CFSTR("Saída"), 2}, {CFSTR(""), 3}};

TEST(CFString, ConstantsWorkInStaticTablesAndNeverDie) {
  EXPECT_EQ(utf8Of(kStaticRows[0].name), "Tempo");
  EXPECT_EQ(CFStringGetLength(kStaticRows[1].name), 5);
  EXPECT_EQ(CFStringGetLength(kStaticRows[2].name), 0);
  Owned<CFStringRef> made = str("Saída");
  EXPECT_TRUE(CFEqual(kStaticRows[1].name, made));
  EXPECT_EQ(CFHash(kStaticRows[1].name), CFHash(made));
  EXPECT_EQ(CFStringCompare(CFSTR("saída"), made, kCFCompareCaseInsensitive), kCFCompareEqualTo);
  // These releases match no retain; constants must ignore them, and the text is read again to show
  // that it survived.
  for (int i = 0; i < 3; ++i) CFRelease(kStaticRows[0].name);
  EXPECT_EQ(utf8Of(kStaticRows[0].name), "Tempo");
  Owned<CFStringRef> copy(CFStringCreateCopy(nullptr, kStaticRows[0].name));
  EXPECT_TRUE(CFEqual(copy, kStaticRows[0].name));
}

TEST(CFString, FormatsPrintfStyleWithObjects) {
  Owned<CFStringRef> name = str("Padrão");
  // The variadic call does no conversion to a CF type, hence name.get() for %@. The field %05.2f
  // pads "3.14" with a zero to five characters.
  Owned<CFStringRef> s(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("param%u %s=%@ %05.2f %lld %x%%"), 12u,
                                                "nome", name.get(), 3.14159, -5ll, 255u));
  EXPECT_EQ(utf8Of(s), "param12 nome=Padrão 03.14 -5 ff%");
  // Each * takes an int from the arguments ahead of its value: width 4 for 7, then precision 1 for
  // 2.25. That value lies exactly halfway between 2.2 and 2.3 and rounds to the even digit.
  Owned<CFStringRef> width(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("[%*d|%-4s|%.*f]"), 4, 7, "ab", 1, 2.25));
  EXPECT_EQ(utf8Of(width), "[   7|ab  |2.2]");
  Owned<CFStringRef> sum(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%sViewFactory_vst3"), "Murkett"));
  EXPECT_EQ(utf8Of(sum), "MurkettViewFactory_vst3");
}

// Runs in a child process (the C library keeps locale data it loads from LOCPATH for good) and
// exits with the number of failed checks.
[[noreturn]] void checkUnderCommaLocale(const std::string& localeFolder) {
  // LOCPATH must be set before newlocale, which reads it to find the locale folder.
  setenv("LOCPATH", localeFolder.c_str(), 1);
  const locale_t comma = newlocale(LC_ALL_MASK, "pt_BR.UTF-8", locale_t(0));
  if (!comma) {
    std::fprintf(stderr, "pt_BR locale not loadable\n");
    // 100 cannot be confused with the number of failed checks, which is at most 3.
    _exit(100);
  }
  // uselocale switches the calling thread only, which is enough because every check below runs on
  // it.
  uselocale(comma);
  int failures = 0;
  char check[16];
  // This first shows that the C library really prints a comma; without it the later checks could
  // pass under the default locale.
  std::snprintf(check, sizeof check, "%.1f", 1.5);
  if (std::strcmp(check, "1,5") != 0) ++failures, std::fprintf(stderr, "locale not active: %s\n", check);
  Owned<CFStringRef> s(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%.1f"), 1.5));
  if (utf8Of(s) != "1.5") ++failures, std::fprintf(stderr, "formatted %s\n", utf8Of(s).c_str());
  Owned<> real = parse("<plist version=\"1.0\"><real>2.75</real></plist>");
  double value = 0;
  if (real) CFNumberGetValue(CFNumberRef(real.get()), kCFNumberFloat64Type, &value);
  // A failed parse leaves value at 0, so it counts as a failure here too.
  if (value != 2.75) ++failures, std::fprintf(stderr, "read %g\n", value);
  // _exit skips the exit handlers and static destructors that the child inherited from the test
  // process.
  _exit(failures);
}

// The host may run with a decimal-comma locale; formatted and parsed numbers must still use a point.
TEST(CFString, NumbersIgnoreTheProcessLocale) {
  TempDir dir;
  // The output folder carries the name that newlocale asks for, and its parent becomes LOCPATH.
  const std::string command = "localedef -i pt_BR -f UTF-8 " + (dir.path() / "pt_BR.UTF-8").string() + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "cannot build a pt_BR locale here";
  // The statement runs in a child process, so LOCPATH and the locale of the test process stay
  // unchanged. dir outlives the child because the macro waits for it to exit.
  EXPECT_EXIT(checkUnderCommaLocale(dir.path().string()), testing::ExitedWithCode(0), "");
}

}  // namespace
