// Property lists against a peer implementation: python3's plistlib writes reference files that
// we must read, and reads back what we write.
#include <cmath>

#include "tests/platform_cf/plist_support.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture, so dir_ is a new folder that SetUp has the peer fill before the
// test body starts. Data then goes one of two ways: load parses a reference file with our reader,
// or expectPeerReads writes a tree with our writers and lets the peer judge it.
class PlistPeer : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(VORLANO_PYTHON3).empty()) GTEST_SKIP() << "python3 was not found at configure time";
    // A fatal failure in SetUp keeps the test body from running, so no test goes looking for
    // reference files that were not written.
    ASSERT_EQ(python("make " + dir_.path().string()), 0);
  }

  int python(const std::string& arguments) {
    // popen hands the line to the shell, which splits it at spaces, so every path in arguments
    // must be free of spaces and shell characters. The redirection brings a Python traceback into
    // output_ as well.
    const std::string command = std::string(VORLANO_PYTHON3) + " " + VORLANO_PLIST_PEER + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    output_.clear();
    while (fgets(buffer, sizeof buffer, pipe)) output_ += buffer;
    // pclose waits for the child and gives its wait status, not the bare exit code: exit code 1
    // usually shows as 256. Callers should therefore compare with 0 only.
    return pclose(pipe);
  }

  Owned<> load(const std::string& name, CFPropertyListFormat expectedFormat) {
    CFPropertyListFormat format = 0;
    Owned<> plist = parse(readFile(dir_.path() / name), &format);
    // A function that returns a value cannot use ASSERT, so a failed parse is recorded here and a
    // null plist still goes back to the caller.
    EXPECT_TRUE(plist) << name;
    EXPECT_EQ(format, expectedFormat) << name;
    return plist;
  }

  // Writes plist in both formats with our writers and has plistlib compare them with `peerCase`.
  void expectPeerReads(CFPropertyListRef plist, const std::string& peerCase) {
    // The "ours-" prefix keeps our output from overwriting reference files such as nested.bin in
    // the same folder.
    const fs::path bin = dir_.path() / ("ours-" + peerCase + ".bin"), xml = dir_.path() / ("ours-" + peerCase + ".xml");
    const std::string binary = serialise(plist, kCFPropertyListBinaryFormat_v1_0);
    const std::string text = serialise(plist, kCFPropertyListXMLFormat_v1_0);
    ASSERT_FALSE(binary.empty());
    ASSERT_FALSE(text.empty());
    writeFile(bin, binary);
    writeFile(xml, text);
    // The message is built after the comparison has run the peer, so output_ holds what this check
    // printed.
    EXPECT_EQ(python("check " + peerCase + " " + bin.string() + " " + xml.string()), 0) << output_;
  }

  TempDir dir_;
  std::string output_;
};

TEST_F(PlistPeer, ReadsEveryKindThePeerWrites) {
  for (const char* name : {"nested.bin", "nested.xml"}) {
    SCOPED_TRACE(name);
    Owned<> p = load(name, std::string(name).ends_with(".bin") ? kCFPropertyListBinaryFormat_v1_0
                                                                : kCFPropertyListXMLFormat_v1_0);
    ASSERT_TRUE(p);
    EXPECT_EQ(textOf(at(p, {"nome"})), "Padrão");
    EXPECT_EQ(textOf(at(p, {"Saída"})), "♪ nota");
    EXPECT_EQ(textOf(at(p, {"clef"})), "\U0001D11E");
    EXPECT_EQ(textOf(at(p, {"markup"})), "a < b & c > d \"q\" 'a'\ttab\nline");
    const __int128 two64 = __int128(1) << 64;
    // Entries are matched by index with the peer's "ints" array, so the order matters. 2^63 and
    // 2^64 - 1 do not fit a signed 64-bit integer, hence __int128 throughout.
    const __int128 kInts[] = {0, 1, 255, 256, 65535, 65536, 4294967295ll, 4294967296ll, INT64_MAX,
                              __int128(1) << 63, two64 - 1, -1, -255, INT32_MIN, INT64_MIN};
    for (int i = 0; i < int(std::size(kInts)); ++i)
      EXPECT_EQ(printed(integerOf(at(p, {"ints", i}))), printed(kInts[i])) << "ints " << i;
    const double kReals[] = {0.0, 1.5, -2.25, 1e300, 5e-324, 0.1, INFINITY, -INFINITY};
    for (int i = 0; i < int(std::size(kReals)); ++i) {
      // realOf also converts integers, so without this check an integer 0 would pass as the real
      // 0.0.
      EXPECT_TRUE(CFNumberIsFloatType(CFNumberRef(at(p, {"reals", i})))) << "reals " << i;
      EXPECT_EQ(realOf(at(p, {"reals", i})), kReals[i]) << "reals " << i;
    }
    // The two booleans are single shared objects, so comparing pointers is enough.
    EXPECT_EQ(at(p, {"flags", 0}), kCFBooleanTrue);
    EXPECT_EQ(at(p, {"flags", 1}), kCFBooleanFalse);
    std::string blob;
    // Every byte value appears twice, and a length of 512 does not fit the one-byte count of the
    // binary format.
    for (int i = 0; i < 512; ++i) blob += char(i & 0xFF);
    EXPECT_EQ(bytesOf(at(p, {"blob"})), blob);
    EXPECT_EQ(bytesOf(at(p, {"empty_blob"})), "");
    // Absolute time counts seconds from the start of 2001 in UTC, so "epoch" is 0 and the earlier
    // "old" is negative.
    EXPECT_EQ(CFDateGetAbsoluteTime(CFDateRef(at(p, {"when"}))), 736672089.0);
    EXPECT_EQ(CFDateGetAbsoluteTime(CFDateRef(at(p, {"epoch"}))), 0.0);
    EXPECT_EQ(CFDateGetAbsoluteTime(CFDateRef(at(p, {"old"}))), -992490140.0);
    EXPECT_EQ(CFDictionaryGetCount(CFDictionaryRef(at(p, {"empty_dict"}))), 0);
    EXPECT_EQ(CFArrayGetCount(CFArrayRef(at(p, {"empty_array"}))), 0);
    EXPECT_EQ(textOf(at(p, {"empty_string"})), "");
    EXPECT_EQ(textOf(at(p, {"deep", "a", 0, "b", 0, 0, 0})), "fundo");
    EXPECT_EQ(textOf(at(p, {"long_ascii"})), std::string(300, 'x'));
    EXPECT_EQ(CFStringGetLength(CFStringRef(at(p, {"long_unicode"}))), 300);
  }
  // Comparing the whole trees also covers entries that the checks above do not pick out.
  EXPECT_TRUE(CFEqual(load("nested.bin", kCFPropertyListBinaryFormat_v1_0),
                      load("nested.xml", kCFPropertyListXMLFormat_v1_0)));
}

TEST_F(PlistPeer, ReadsWideReferenceTablesAndTopLevelArrays) {
  Owned<> bin = load("many.bin", kCFPropertyListBinaryFormat_v1_0), xml = load("many.xml", kCFPropertyListXMLFormat_v1_0);
  ASSERT_TRUE(bin);
  // With 300 distinct keys the file holds more than 256 objects, so one-byte object references no
  // longer suffice and the reader must take wider ones.
  EXPECT_EQ(CFDictionaryGetCount(CFDictionaryRef(bin.get())), 300);
  EXPECT_EQ(textOf(at(bin, {"k299", 0})), "v");
  EXPECT_EQ(printed(integerOf(at(bin, {"k299", 1}))), "299");
  EXPECT_EQ(realOf(at(bin, {"k299", 2})), 149.5);
  EXPECT_TRUE(CFEqual(bin, xml));
  Owned<> top = load("top_array.bin", kCFPropertyListBinaryFormat_v1_0);
  EXPECT_EQ(textOf(at(top, {0})), "um");
  EXPECT_TRUE(CFEqual(top, load("top_array.xml", kCFPropertyListXMLFormat_v1_0)));
}

TEST_F(PlistPeer, PeerReadsWhatWeWrite) {
  for (const char* name : {"nested", "many", "top_array"}) {
    SCOPED_TRACE(name);
    // The tree comes from our own reader, so a mismatch reported by the peer can start in the
    // reader as well as in the writer. The reading tests above help tell the two apart.
    Owned<> p = load(std::string(name) + ".bin", kCFPropertyListBinaryFormat_v1_0);
    ASSERT_TRUE(p);
    expectPeerReads(p, name);
  }
}

// v must point to a value of exactly the C type that type names, because CFNumberCreate reads that
// many bytes from it.
Owned<CFNumberRef> number(CFNumberType type, const void* v) { return Owned<CFNumberRef>(CFNumberCreate(nullptr, type, v)); }

// A component state as the framework builds it: four-character codes as SInt32, Float32
// parameters, plus the integer extremes and other kinds the peer must read from us.
TEST_F(PlistPeer, PeerReadsAComponentStateWithFloat32AndWideIntegers) {
  // The type callbacks make the dictionary retain what it is given, so the Owned temporaries below
  // can release their own reference at the end of each statement.
  Owned<CFMutableDictionaryRef> d(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  const SInt32 version = 0, type = SInt32(fourCC("aufx")), subtype = SInt32(fourCC("Mrkt")),
               maker = SInt32(fourCC("ToV3"));
  // 0.1f widens to about 0.100000001490116, not to the double 0.1, so the peer sees whether
  // single-precision values survive.
  const Float32 p0 = 0.1f, p1 = -60.0f, p2 = 1e-7f;
  // 2^64 - 1 is one bit too wide for SInt64 and 2^100 is beyond any 64-bit type, so both are
  // created as SInt128.
  const __int128 big = (__int128(1) << 64) - 1, huge = __int128(1) << 100;
  const SInt64 small = INT64_MIN;
  CFDictionarySetValue(d, CFSTR("version"), number(kCFNumberSInt32Type, &version));
  CFDictionarySetValue(d, CFSTR("type"), number(kCFNumberSInt32Type, &type));
  CFDictionarySetValue(d, CFSTR("subtype"), number(kCFNumberSInt32Type, &subtype));
  CFDictionarySetValue(d, CFSTR("manufacturer"), number(kCFNumberSInt32Type, &maker));
  CFDictionarySetValue(d, CFSTR("name"), CFSTR("Padrão"));
  CFDictionarySetValue(d, CFSTR("param0"), number(kCFNumberFloat32Type, &p0));
  CFDictionarySetValue(d, CFSTR("param1"), number(kCFNumberFloat32Type, &p1));
  CFDictionarySetValue(d, CFSTR("param2"), number(kCFNumberFloat32Type, &p2));
  CFDictionarySetValue(d, CFSTR("big"), number(kCFNumberSInt128Type, &big));
  CFDictionarySetValue(d, CFSTR("small"), number(kCFNumberSInt64Type, &small));
  CFDictionarySetValue(d, CFSTR("huge"), number(kCFNumberSInt128Type, &huge));
  // A whole number of seconds, since dates in the XML format carry no fraction.
  CFDictionarySetValue(d, CFSTR("when"), Owned<CFDateRef>(CFDateCreate(nullptr, 604670400.0)));
  const UInt8 blob[] = {0x00, 0xFF, 0x10};
  CFDictionarySetValue(d, CFSTR("blob"), Owned<CFDataRef>(CFDataCreate(nullptr, blob, 3)));
  CFDictionarySetValue(d, CFSTR("empty"), Owned<CFArrayRef>(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks)));
  expectPeerReads(d, "state");
}

}  // namespace
