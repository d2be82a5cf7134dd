// Property lists on their own: round trips in both formats, the XML syntax the reader accepts,
// what the writers refuse, and the nesting limit.
#include <cmath>

#include "tests/platform_cf/plist_support.h"

namespace {

// Capacity 0 sets no size limit. The key callbacks compare by value, which lets at() find an entry
// with a key string it has just made.
Owned<CFMutableDictionaryRef> newDictionary() {
  return Owned<CFMutableDictionaryRef>(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

Owned<CFMutableArrayRef> newArray() {
  return Owned<CFMutableArrayRef>(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
}

// Containers nested `levels` deep around a string.
Owned<> nested(int levels) {
  // With levels 0 the result is the string itself; nested(2) is an array holding an array holding
  // the string.
  Owned<> node(CFStringCreateCopy(nullptr, CFSTR("fundo")));
  for (int i = 0; i < levels; ++i) {
    Owned<CFMutableArrayRef> a = newArray();
    CFArrayAppendValue(a, node);
    // a gives up its reference at the end of each pass, so node needs one of its own. The previous
    // node lives on because the new array retained it.
    node = Owned<>(CFRetain(a.get()));
  }
  return node;
}

TEST(Plist, RoundTripsAStateInBothFormats) {
  Owned<CFMutableDictionaryRef> d = newDictionary();
  const Float32 gain = 0.1f;
  const SInt32 type = SInt32(fourCC("aumu"));
  // NaN differs from itself as a double, yet the CFEqual check below requires two NaN numbers to
  // count as equal.
  const double nan = NAN;
  CFDictionarySetValue(d, CFSTR("param0"), Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberFloat32Type, &gain)));
  CFDictionarySetValue(d, CFSTR("type"), Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberSInt32Type, &type)));
  CFDictionarySetValue(d, CFSTR("nan"), Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberFloat64Type, &nan)));
  CFDictionarySetValue(d, CFSTR("name"), CFSTR("Sem nome"));
  // A raw carriage return would be read back from XML as a line feed, and U+0001 is not a legal
  // XML 1.0 character. Both still have to survive the XML round trip, in a key as well as in a
  // value.
  CFDictionarySetValue(d, CFSTR("controle\r\x01"), CFSTR("linha\r\nfim <&>"));
  CFDictionarySetValue(d, CFSTR("groove"), nested(5));
  for (CFPropertyListFormat format : {kCFPropertyListBinaryFormat_v1_0, kCFPropertyListXMLFormat_v1_0}) {
    SCOPED_TRACE(format);
    CFPropertyListFormat read = 0;
    Owned<> back = parse(serialise(d, format), &read);
    ASSERT_TRUE(back);
    EXPECT_EQ(read, format);
    EXPECT_TRUE(CFEqual(back, d));
    float f = 0;
    // CFNumberGetValue reports false when a conversion loses precision. The XML text must
    // therefore carry enough digits of the widened value, because the double 0.1 does not fit a
    // Float32 exactly.
    EXPECT_TRUE(CFNumberGetValue(CFNumberRef(at(back, {"param0"})), kCFNumberFloat32Type, &f));
    EXPECT_EQ(f, 0.1f);
    SInt32 t = 0;
    EXPECT_TRUE(CFNumberGetValue(CFNumberRef(at(back, {"type"})), kCFNumberSInt32Type, &t));
    EXPECT_EQ(t, type);
  }
  // The binary form keeps a Float32 as a 4-byte real.
  Owned<> back = parse(serialise(d, kCFPropertyListBinaryFormat_v1_0));
  EXPECT_EQ(CFNumberGetType(CFNumberRef(at(back, {"param0"}))), kCFNumberFloat32Type);
}

TEST(Plist, ReadsTheXMLSyntaxOtherWritersUse) {
  // The entity in the DOCTYPE has a quoted '>' as its value, so a reader that ended the
  // declaration at the first '>' would go wrong. The byte order mark and the comments outside the
  // root must be skipped too.
  const std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://example.invalid/p.dtd\" [ <!ENTITY z \">\"> ]>\n"
      "<!-- saved by a host -->\n"
      "<plist version='1.0'>\n<dict>\n"
      "  <key>t&#xE9;xto</key><string>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos; &#9834;&#x1D11E;</string>\n"
      "  <key>cdata</key><string><![CDATA[<raw> & ]]>mais<!-- dropped --></string>\n"
      "  <key>vazio</key><string/>\n"
      "  <key></key><dict/>\n"
      "  <key>bytes</key><data>\n\tAAEC\n\t/w==\n</data>\n"
      "  <key>sim</key><true/> <key>nao</key><false></false>\n"
      "  <key>ints</key><array><integer> -42 </integer><integer>0x1F</integer><integer>+7</integer>"
      "<integer>170141183460469231731687303715884105727</integer></array>\n"
      "  <key>reals</key><array><real>2.5e-3</real><real>-inf</real><real>nan</real><real>+4</real></array>\n"
      "  <key>quando</key><date>2024-05-06T07:08:09Z</date>\n"
      "  <key>linhas</key><string>a\r\nb\rc</string>\n"
      "</dict>\n</plist>\n<!-- trailing -->\n";
  CFPropertyListFormat format = 0;
  Owned<> p = parse(xml, &format);
  ASSERT_TRUE(p);
  EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0);
  EXPECT_EQ(textOf(at(p, {"téxto"})), "<a> & \"b\" 'c' ♪\U0001D11E");
  // CDATA content is taken literally and joined to the text after it, while the comment adds
  // nothing: "<raw> & " plus "mais".
  EXPECT_EQ(textOf(at(p, {"cdata"})), "<raw> & mais");
  EXPECT_EQ(textOf(at(p, {"vazio"})), "");
  EXPECT_EQ(CFDictionaryGetCount(CFDictionaryRef(at(p, {""}))), 0);
  // White space inside the base64 is ignored: AAEC gives 00 01 02 and /w== gives FF. The explicit
  // length 4 is needed because the expected bytes begin with a NUL.
  EXPECT_EQ(bytesOf(at(p, {"bytes"})), std::string("\x00\x01\x02\xFF", 4));
  EXPECT_EQ(at(p, {"sim"}), kCFBooleanTrue);
  EXPECT_EQ(at(p, {"nao"}), kCFBooleanFalse);
  EXPECT_EQ(printed(integerOf(at(p, {"ints", 0}))), "-42");
  EXPECT_EQ(printed(integerOf(at(p, {"ints", 1}))), "31");
  EXPECT_EQ(printed(integerOf(at(p, {"ints", 2}))), "7");
  // This is 2^127 - 1, the largest signed 128-bit value.
  EXPECT_EQ(printed(integerOf(at(p, {"ints", 3}))), "170141183460469231731687303715884105727");
  EXPECT_EQ(realOf(at(p, {"reals", 0})), 0.0025);
  EXPECT_EQ(realOf(at(p, {"reals", 1})), -INFINITY);
  EXPECT_TRUE(std::isnan(realOf(at(p, {"reals", 2}))));
  EXPECT_EQ(realOf(at(p, {"reals", 3})), 4.0);
  // The time is 8526 days after the start of 2001, or 736646400 seconds, plus 25689 seconds for
  // 07:08:09.
  EXPECT_EQ(CFDateGetAbsoluteTime(CFDateRef(at(p, {"quando"}))), 736672089.0);
  // XML line-end rules turn both "\r\n" and a lone "\r" into a single "\n".
  EXPECT_EQ(textOf(at(p, {"linhas"})), "a\nb\nc");
  // A bare value without the plist element is a property list too.
  EXPECT_EQ(textOf(parse("<string>só</string>")), "só");
}

TEST(Plist, ResultsAreImmutableUnlessAskedOtherwise) {
  const std::string bin = serialise(nested(2), kCFPropertyListBinaryFormat_v1_0);
  Owned<> fixed = parse(bin);
  // The cast only satisfies the compiler. The append must leave an immutable array as it was, so
  // the count stays 1.
  CFArrayAppendValue(CFMutableArrayRef(fixed.get()), CFSTR("x"));
  EXPECT_EQ(CFArrayGetCount(CFArrayRef(fixed.get())), 1);
  for (const std::string& bytes : {bin, serialise(nested(2), kCFPropertyListXMLFormat_v1_0)}) {
    Owned<> open = parse(bytes, nullptr, kCFPropertyListMutableContainers);
    // Appending to the inner array shows that the option reaches nested containers and not just
    // the root.
    CFArrayAppendValue(CFMutableArrayRef(at(open, {0})), CFSTR("x"));
    EXPECT_EQ(CFArrayGetCount(CFArrayRef(at(open, {0}))), 2);
  }
}

TEST(Plist, WritersRefuseWhatAPropertyListCannotHold) {
  Owned<CFMutableDictionaryRef> numberKey = newDictionary();
  const int one = 1;
  CFDictionarySetValue(numberKey, Owned<CFNumberRef>(CFNumberCreate(nullptr, kCFNumberIntType, &one)), CFSTR("x"));
  Owned<CFMutableArrayRef> withURL = newArray();
  CFArrayAppendValue(withURL, Owned<CFURLRef>(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/x"), kCFURLPOSIXPathStyle, false)));
  Owned<CFMutableArrayRef> cycle = newArray();
  // The array retains itself here, so its count cannot reach zero until it is emptied at the end
  // of the test.
  CFArrayAppendValue(cycle, cycle);
  // 1e12 seconds is over 31,000 years. The binary format stores a date as a double and can hold
  // it, but the XML form has a four-digit year.
  Owned<CFDateRef> farFuture(CFDateCreate(nullptr, 1e12));
  Owned<> deepest = nested(128), tooDeep = nested(129);
  // The rows only borrow their objects, so the Owned variables above must outlive the loop.
  const struct {
    const char* what;
    CFTypeRef plist;
    bool binary, xml;
  } kRows[] = {
      {"number key", numberKey, false, false},
      {"URL value", withURL, false, false},
      {"container inside itself", cycle, false, false},
      {"128 levels", deepest, true, true},
      {"129 levels", tooDeep, false, false},
      {"date beyond year 9999", farFuture, true, false},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.what);
    for (auto [format, ok] : {std::pair{kCFPropertyListBinaryFormat_v1_0, r.binary}, {kCFPropertyListXMLFormat_v1_0, r.xml}}) {
      CFErrorRef error = nullptr;
      Owned<CFDataRef> data(CFPropertyListCreateData(nullptr, r.plist, format, 0, &error));
      EXPECT_EQ(bool(data), ok) << format;
      // The validity check and the writer must give the same verdict for each format.
      EXPECT_EQ(CFPropertyListIsValid(r.plist, format), ok) << format;
      if (!ok) {
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListWriteInvalidError);
        // An error returned through the pointer belongs to the caller.
        CFRelease(error);
      }
      if (ok) {
        const std::string written(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
        EXPECT_TRUE(CFEqual(parse(written), r.plist));
      }
    }
  }
  CFArrayRemoveAllValues(cycle);  // break the cycle so the array can be freed
}

TEST(Plist, SharedObjectsAreWrittenOnceInBinary) {
  Owned<CFMutableArrayRef> payload = newArray();
  std::string big(1000, 'q');
  CFArrayAppendValue(payload, str(big.c_str()));
  Owned<CFMutableArrayRef> twice = newArray();
  CFArrayAppendValue(twice, payload);
  CFArrayAppendValue(twice, payload);
  const std::string bin = serialise(twice, kCFPropertyListBinaryFormat_v1_0);
  // Writing the 1000-character string twice would take over 2000 bytes, so staying below 1200
  // shows one copy with room for the format's own tables.
  EXPECT_LT(bin.size(), 1200u);
  Owned<> back = parse(bin);
  EXPECT_TRUE(CFEqual(back, twice));
}

}  // namespace
