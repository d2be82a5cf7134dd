// Hostile property lists, as a damaged or crafted project file could hold: each must be refused
// (null, with a read error) without reading out of range, recursing without limit or allocating
// what the input does not hold.
#include <optional>

#include "tests/platform_cf/plist_support.h"

namespace {

// Assembles a binary property list from raw object bytes, with every trailer field overridable.
struct Binary {
  // Each string is one encoded object, marker byte included. Its index here is the number by which
  // arrays, dictionaries and top refer to it.
  std::vector<std::string> objects;
  // Widths in bytes of an offset-table entry and of an object reference. They are written to the
  // trailer as they stand, so references inside objects must be encoded with the same refSize.
  unsigned offsetSize = 1, refSize = 1;
  UInt64 top = 0;
  // Left empty, these take the true object count and table position. A value set here changes only
  // what the trailer claims, not where the table is written.
  std::optional<UInt64> count, table;
  std::vector<UInt64> offsets;  // when not empty, replaces the real offsets

  // Appends v as n bytes, highest first: 300 in two bytes gives 0x01, 0x2C. Positions above the
  // eighth are written as zero, because shifting a 64-bit value by 64 or more is undefined, and
  // nine-byte offsets do need them.
  static void be(std::string& out, UInt64 v, unsigned n) {
    for (unsigned i = n; i-- > 0;) out += char(i < 8 ? UInt8(v >> (8 * i)) : 0);
  }

  // Writes the 8-byte header, the objects, the offset table and a 32-byte trailer: six zero bytes,
  // the two widths, then object count, top object and table position in 8 bytes each. Objects are
  // recorded at their real offsets as they are appended, so the first is at 8.
  std::string build() const {
    std::string out = "bplist00";
    std::vector<UInt64> real;
    for (const std::string& o : objects) {
      real.push_back(out.size());
      out += o;
    }
    const UInt64 tableAt = out.size();
    for (UInt64 off : offsets.empty() ? real : offsets) be(out, off, offsetSize);
    out.append(6, '\0');
    out += char(offsetSize);
    out += char(refSize);
    be(out, count.value_or(objects.size()), 8);
    be(out, top, 8);
    be(out, table.value_or(tableAt), 8);
    return out;
  }
};

// Takes ints so that values above 0x7F can be listed without narrowing errors where char is
// signed.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += char(UInt8(b));
  return s;
}

std::string arrayOf(std::initializer_list<int> refs) {
  // The low four bits of the marker hold the count, so this works for up to 14 references; 15
  // announces a separate count. Each reference takes one byte, which matches the default refSize.
  std::string s(1, char(0xA0 | refs.size()));
  for (int r : refs) s += char(UInt8(r));
  return s;
}

// Objects 0..levels-1 each an array holding the next; the last a string. Four-byte references.
std::string deepBinary(int levels) {
  Binary b;
  // The deepest list has 100001 objects, more than two-byte references can number, and its
  // five-byte arrays also push the offsets past 65535.
  b.offsetSize = 4;
  b.refSize = 4;
  for (int i = 0; i < levels; ++i) {
    std::string o(1, char(0xA1));
    Binary::be(o, UInt64(i + 1), 4);
    b.objects.push_back(o);
  }
  b.objects.push_back(bytes({0x51, 'x'}));
  return b.build();
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * size_t(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The three objects start at 8, 11 and 13, the offset table at 15 and the trailer at 18, 50 bytes
// in all. The wrong offsets and table positions in hostileInputs are chosen against this layout.
std::string validBinary() {
  Binary b;
  b.objects = {arrayOf({1, 2}), bytes({0x51, 'a'}), bytes({0x10, 7})};
  return b.build();
}

struct Hostile {
  const char* what;
  std::string input;
};

std::vector<Hostile> hostileInputs() {
  const std::string valid = validBinary();
  // Starts from the same objects as validBinary and applies one change, so a refusal can be put
  // down to that change.
  auto with = [](auto change) {
    Binary b;
    b.objects = {arrayOf({1, 2}), bytes({0x51, 'a'}), bytes({0x10, 7})};
    change(b);
    return b.build();
  };
  // Makes the given object the top and only one, so the reader has to decode it first, at offset
  // 8.
  auto lone = [](std::string object) {
    Binary b;
    b.objects = {std::move(object)};
    return b.build();
  };
  // In the 50-byte file, a count of 4 makes the table run from 15 into the trailer at 18, offset
  // 16 falls inside the table and 250 lies past the end. Among the XML rows, the overflowing
  // integer is 2^127, one more than a signed 16-byte integer can hold.
  return {
      {"empty input", ""},
      {"header only", "bplist00"},
      {"truncated trailer", valid.substr(0, valid.size() - 1)},
      {"trailer of zeros", "bplist00" + bytes({0x08, 0x08}) + std::string(32, '\0')},
      {"offset table beyond the end", with([](Binary& b) { b.table = 1u << 20; })},
      {"offset table inside the trailer", with([](Binary& b) { b.table = 20; })},
      {"offset table over the header", with([](Binary& b) { b.table = 3; })},
      {"object count huge", with([](Binary& b) { b.count = UInt64(1) << 60; })},
      {"object count zero", with([](Binary& b) { b.count = 0; })},
      {"object count beyond the table", with([](Binary& b) { b.count = 4; })},
      {"top object out of range", with([](Binary& b) { b.top = 3; })},
      {"zero-sized offsets", with([](Binary& b) { b.offsetSize = 0; })},
      {"nine-byte offsets", with([](Binary& b) { b.offsetSize = 9; })},
      {"zero-sized references", with([](Binary& b) { b.refSize = 0; })},
      {"offset into the offset table", with([](Binary& b) { b.offsets = {8, 11, 16}; })},
      {"offset into the header", with([](Binary& b) { b.offsets = {8, 2, 14}; })},
      {"offset beyond the end", with([](Binary& b) { b.offsets = {8, 11, 250}; })},
      {"reference out of range", with([](Binary& b) { b.objects[0] = arrayOf({1, 9}); })},
      {"array containing itself", with([](Binary& b) { b.objects[0] = arrayOf({1, 0}); })},
      {"two arrays containing each other", with([](Binary& b) { b.objects[0] = arrayOf({1}), b.objects[1] = arrayOf({0}); })},
      {"dictionary containing itself", with([](Binary& b) { b.objects[0] = bytes({0xD1, 1, 0}); })},
      {"dictionary key not a string", with([](Binary& b) { b.objects[0] = bytes({0xD1, 2, 1}); })},
      {"array count beyond the objects", with([](Binary& b) { b.objects[0] = bytes({0xAE, 1, 2}); })},
      {"deep nesting, 100000 levels", deepBinary(100000)},
      {"nesting one level too deep", deepBinary(kCFPropertyListMaxDepth + 1)},
      {"huge string length", lone(bytes({0x5F, 0x13, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}))},
      {"huge UTF-16 length", lone(bytes({0x6F, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 'a'}))},
      {"huge data length", lone(bytes({0x4F, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}))},
      {"huge array count", lone(bytes({0xAF, 0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}))},
      {"negative count", lone(bytes({0x4F, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1}))},
      {"count that is not an integer", lone(bytes({0x4F, 0x22, 0, 0, 0, 0, 1}))},
      {"count cut off", lone(bytes({0x4F, 0x11, 0}))},
      {"string running past the objects", lone(bytes({0x55, 'a', 'b'}))},
      {"32-byte integer", lone(bytes({0x15, 1, 2, 3, 4, 5, 6, 7, 8}))},
      {"integer cut off", lone(bytes({0x13, 1, 2, 3}))},
      {"odd-sized real", lone(bytes({0x21, 1, 2}))},
      {"date cut off", lone(bytes({0x33, 1, 2, 3, 4}))},
      {"lone surrogate", lone(bytes({0x61, 0xD8, 0x00}))},
      {"non-ASCII byte in an ASCII string", lone(bytes({0x51, 0xC3}))},
      {"UID object", lone(bytes({0x80, 1}))},
      {"set object", lone(bytes({0xC0}))},
      {"null object", lone(bytes({0x00}))},
      {"fill byte", lone(bytes({0x0F}))},
      {"unknown marker", lone(bytes({0xF0}))},
      // XML
      {"deep XML arrays, 100000 levels", repeat("<array>", 100000) + repeat("</array>", 100000)},
      {"deep XML dictionaries, 100000 levels", repeat("<dict><key>a</key>", 100000) + repeat("</dict>", 100000)},
      {"XML one level too deep", repeat("<array>", kCFPropertyListMaxDepth + 1) + repeat("</array>", kCFPropertyListMaxDepth + 1)},
      {"unterminated string", "<plist><string>abc"},
      {"mismatched end tag", "<string>a</data>"},
      {"end tag with a longer name", "<string>a</stringy>"},
      {"unknown element", "<plist><foo/></plist>"},
      {"unknown entity", "<string>&bogus;</string>"},
      {"surrogate reference", "<string>&#xD800;</string>"},
      {"reference too large", "<string>&#99999999999;</string>"},
      {"empty reference", "<string>&#;</string>"},
      {"unterminated reference", "<string>&amp</string>"},
      {"bad base64", "<data>@@@@</data>"},
      {"base64 of one symbol", "<data>A</data>"},
      {"base64 after padding", "<data>QQ==QQ==</data>"},
      {"key without a value", "<dict><key>a</key></dict>"},
      {"value without a key", "<dict><string>a</string></dict>"},
      {"integer overflow", "<integer>170141183460469231731687303715884105728</integer>"},
      {"integer with letters", "<integer>12a</integer>"},
      {"empty integer", "<integer/>"},
      {"real with a decimal comma", "<real>1,5</real>"},
      {"impossible date", "<date>2023-02-29T00:00:00Z</date>"},
      {"date without zone", "<date>2023-02-28T00:00:00</date>"},
      {"text after the plist", "<plist><true/></plist>junk"},
      {"two top-level values", "<true/><false/>"},
      {"empty plist element", "<plist/>"},
      {"plist without a value", "<plist></plist>"},
      {"unterminated comment", "<!-- never closed <true/>"},
      {"unterminated declaration", "<!DOCTYPE plist [ <true/>"},
      {"invalid UTF-8 text", "<string>\xC3</string>"},
      {"text in a boolean", "<true>x</true>"},
      {"unterminated attribute", "<plist version=\"1.0><true/></plist>"},
      {"element inside a string", "<string><b/></string>"},
      {"only white space", " \n\t "},
      {"not markup at all", "\x01\x02garbage"},
  };
}

TEST(PlistHostile, EveryMalformedInputIsRefusedWithAReadError) {
  for (const Hostile& h : hostileInputs()) {
    SCOPED_TRACE(h.what);
    Owned<CFDataRef> data = dataOf(h.input);
    CFErrorRef error = nullptr;
    // A value that must survive: a refused input may not report a format.
    CFPropertyListFormat format = -1;
    Owned<> p(CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, &format, &error));
    EXPECT_FALSE(p);
    EXPECT_EQ(format, -1);
    // ASSERT ends the test here when there is no error object, so the lines below never work on
    // null.
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(CFErrorGetCode(error), kCFPropertyListReadCorruptError);
    // The error comes back with a reference owned by the caller, so each round releases its own.
    CFRelease(error);
    // Repeats the input with mutable containers and leaves, which must not be more lenient, and
    // with null for both optional results.
    Owned<> mutableToo(CFPropertyListCreateWithData(nullptr, data, kCFPropertyListMutableContainersAndLeaves, nullptr, nullptr));
    EXPECT_FALSE(mutableToo);
  }
}

// Backs up the test above: if the builder wrote broken files, each binary case would be refused
// for the wrong reason.
TEST(PlistHostile, TheBuilderMakesReadableFilesWhenLeftAlone) {
  Owned<> p = parse(validBinary());
  ASSERT_TRUE(p);
  EXPECT_EQ(textOf(at(p, {0})), "a");
  EXPECT_EQ(printed(integerOf(at(p, {1}))), "7");
  // Exactly the maximum number of nested arrays still loads, while the table above has one level
  // more refused, so together they fix the limit.
  EXPECT_TRUE(parse(deepBinary(kCFPropertyListMaxDepth)));
}

// Sixty arrays, each holding the next twice: 2^60 paths to one string in a file of a few
// hundred bytes. Each object is read once, so it loads at once; what would spell it out fails.
TEST(PlistHostile, SharedReferencesCannotMultiplyWork) {
  Binary b;
  // Array i refers twice to object i + 1, and array 59 to the string, which is object 60. With 182
  // bytes of objects and 61 offsets, the whole file takes 283 bytes.
  for (int i = 0; i < 60; ++i) b.objects.push_back(arrayOf({i + 1, i + 1}));
  b.objects.push_back(bytes({0x51, 'x'}));
  const std::string input = b.build();
  Owned<> shared = parse(input);
  ASSERT_TRUE(shared);
  CFTypeRef node = shared;
  // Takes slots 0 and 1 in turn, so the walk down uses both references of the shared arrays and
  // reaches the string after 60 steps.
  for (int i = 0; i < 60; ++i) node = at(node, {i % 2});
  EXPECT_EQ(textOf(node), "x");
  // Written back in binary it stays small; XML would repeat each object per path, and stops.
  EXPECT_LT(serialise(shared, kCFPropertyListBinaryFormat_v1_0).size(), input.size() * 2);
  EXPECT_TRUE(serialise(shared, kCFPropertyListXMLFormat_v1_0).empty());
  // Mutable containers cannot be shared, and copying each path exceeds what the input holds.
  EXPECT_FALSE(parse(input, nullptr, kCFPropertyListMutableContainers));
}

// Many offset-table entries pointing at one large object: each entry is a distinct object, so
// the total the objects claim is bounded by the input size, not by entries times object size.
TEST(PlistHostile, OverlappingObjectsCannotMultiplyMemory) {
  Binary b;
  // Two bytes are needed for references up to 1000 and for the blob's offset of 2012.
  b.offsetSize = 2;
  b.refSize = 2;
  constexpr int kEntries = 1000;
  std::string top(1, char(0xAF));
  // The count does not fit in the marker and follows as a two-byte integer: 1000 is split into 3
  // and 232, as 3 * 256 + 232 = 1000.
  top += bytes({0x11, kEntries >> 8, kEntries & 0xFF});
  for (int i = 1; i <= kEntries; ++i) Binary::be(top, UInt64(i), 2);
  // The length bytes 0x27, 0x10 make 10000, matching the bytes that follow, so the blob is well
  // formed by itself.
  std::string blob = bytes({0x4F, 0x11, 0x27, 0x10}) + std::string(10000, 'z');
  b.objects = {top, blob};
  // Only two objects are really stored, so the count is raised by hand to match the 1001 offsets
  // written below.
  b.count = kEntries + 1;
  b.offsets.push_back(8);
  // The top array takes 2004 bytes after the 8-byte header, so all these entries point at 2012,
  // where the blob starts.
  for (int i = 1; i <= kEntries; ++i) b.offsets.push_back(8 + top.size());
  // The file is 14050 bytes long, but its entries claim 1000 times 10000 bytes of data, so it must
  // be refused.
  EXPECT_FALSE(parse(b.build()));
}

}  // namespace
