// The state stream through the bundles: the round trip, the framing, what is refused, and states
// written by an independent property-list writer (Python's plistlib).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/cf.h"
#include "tests/support/state_blob.h"
#include "tests/vst3/TestBundles.h"

namespace vorlano::test {
namespace {

// Counts the property list alone, without the four length bytes in front: 4194304 bytes.
constexpr uint32_t kLimit = 4u * 1024u * 1024u;

// Puts the length in front as four bytes, lowest first: 100 becomes 64 00 00 00 in hex. The length
// is passed apart from the bytes so that a test can state one that does not match them.
std::vector<uint8_t> framed(const std::vector<uint8_t>& plist, uint32_t length) {
  std::vector<uint8_t> out(4 + plist.size());
  for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(length >> (8 * i));
  std::copy(plist.begin(), plist.end(), out.begin() + 4);
  return out;
}

std::vector<uint8_t> framed(const std::vector<uint8_t>& plist) { return framed(plist, uint32_t(plist.size())); }

// A property list written by Python's plistlib: the test effect's state with `extra` Python
// source for further entries of the dictionary `d`.
std::vector<uint8_t> pythonState(const std::string& extra = "") {
  // Tests run in parallel processes: one file each.
  const std::string path = ::testing::TempDir() + "vorlano-state-" + std::to_string(getpid()) + ".plist";
  // `extra` is pasted in as whole lines between the dictionary and the write, so it has to end
  // with a newline.
  const std::string script =
      "import plistlib\n"
      "d = {'version': 0, 'type': 0x61756678, 'subtype': 0x54734678, 'manufacturer': 0x546F5633,\n"
      "     'name': 'Meu som', 'param0': -12.0, 'param1': 2.0, 'param2': 25.0}\n" +
      extra + "open('" + path + "', 'wb').write(plistlib.dumps(d, fmt=plistlib.FMT_XML))\n";
  const std::string scriptPath = path + ".py";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before python3 reads it.
  std::ofstream(scriptPath) << script;
  // A missing or failing python3 gives an empty result, which the callers have to assert against
  // before they frame it.
  if (std::system(("python3 " + scriptPath).c_str()) != 0) return {};
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Each test gets a freshly started effect. `c` refers into `s`, so `s` has to stay declared first.
struct StateFixture : ::testing::Test {
  StartedBundle s{effectModule()};
  sv::IEditController& c = s.controller();

  std::vector<uint8_t> save() {
    std::vector<uint8_t> blob;
    EXPECT_TRUE(s.instance->saveState(blob));
    return blob;
  }
  std::vector<double> values() { return {plainValue(c, 0), plainValue(c, 1), plainValue(c, 2)}; }
};

TEST_F(StateFixture, RoundTripRestoresEveryValueAndTellsTheHost) {
  c.setParamNormalized(kPresetId, 0.5);  // "Alto"
  // Moves parameter 0 off the preset's own 12 to 6, so a load that brought back only the preset
  // would be noticed.
  c.setParamNormalized(0, 0.625);
  const std::vector<uint8_t> blob = save();
  // Four length bytes and the eight of the binary property list's signature are read below.
  ASSERT_GT(blob.size(), 12u);
  EXPECT_EQ(blob[0] | blob[1] << 8 | blob[2] << 16 | uint32_t(blob[3]) << 24, blob.size() - 4);
  EXPECT_EQ(std::string(blob.begin() + 4, blob.begin() + 12), "bplist00");
  EXPECT_EQ(vorlano::test::stateName(blob), "Alto");
  const std::vector<double> before = values();
  EXPECT_EQ(before, (std::vector<double>{6, 1, 50}));
  ASSERT_TRUE(s.pumpUntilRestarts(1));  // the program change

  c.setParamNormalized(kPresetId, 1.0);
  // Without a real difference here, the comparison after the load would pass even if the load did
  // nothing.
  ASSERT_NE(values(), before);
  ASSERT_EQ(s.instance->loadState(blob), sb::kResultOk);
  EXPECT_EQ(values(), before);
  EXPECT_TRUE(s.pumpUntilRestarts(3));  // the second program change, then the state
  EXPECT_EQ(vorlano::test::stateName(save()), "Alto");  // kept as the present preset's name
}

TEST_F(StateFixture, RefusesBrokenAndForeignStatesWithoutChangingAnything) {
  c.setParamNormalized(0, 0.25);
  const std::vector<double> before = values();
  std::vector<uint8_t> foreign;
  {
    StartedBundle inst(instrumentModule());
    ASSERT_TRUE(inst.instance->saveState(foreign));
  }
  const std::vector<uint8_t> good = save();
  // The real property list without its length, so that in the over-limit case the length is the
  // only thing wrong.
  const std::vector<uint8_t> body(good.begin() + 4, good.end());
  std::vector<uint8_t> truncated = good;
  // The length in front still states the full size, so the stream ends 10 bytes early.
  truncated.resize(good.size() - 10);
  const std::vector<uint8_t> garbage(64, 0x5A);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case kCases[] = {
      {"nothing", {}},
      {"length only, no property list", framed({}, 100)},
      {"length 0", framed({}, 0)},
      {"length one past the limit", framed(body, kLimit + 1)},
      {"fewer bytes than the length", truncated},
      {"bytes that are no property list", framed(garbage)},
      {"another plug-in's state", foreign},
  };
  for (const Case& k : kCases) {
    // A new stream for each case, so that reading starts at the first byte.
    MemoryStream stream(k.bytes);
    EXPECT_EQ(s.component().setState(&stream), sb::kResultFalse) << k.what;
    EXPECT_EQ(values(), before) << k.what;
  }
  MemoryStream tooLong(framed(body, kLimit + 1));
  s.component().setState(&tooLong);
  EXPECT_EQ(tooLong.position(), 4u);  // refused without reading further
  EXPECT_EQ(s.component().setState(nullptr), sb::kResultFalse);
  EXPECT_EQ(s.component().getState(nullptr), sb::kResultFalse);
  // The condition is never true, so this pumps for the whole 30 ms. Restart requests arrive
  // through the loop, and without pumping a count of 0 would prove nothing.
  s.loop.pumpUntil([] { return false; }, std::chrono::milliseconds(30));
  EXPECT_EQ(s.restarts(), 0);
}

TEST_F(StateFixture, AcceptsAnXmlStateFromAnotherWriterAndStreamsThatDeliverLittleAtATime) {
  const std::vector<uint8_t> xml = pythonState();
  ASSERT_FALSE(xml.empty()) << "python3 is needed";
  MemoryStream stream(framed(xml));
  // The length fits in one read of 7 bytes but the property list does not, so setState has to go
  // on reading until all of it has come.
  stream.readChunk = 7;
  ASSERT_EQ(s.component().setState(&stream), sb::kResultOk);
  EXPECT_EQ(values(), (std::vector<double>{-12, 2, 25}));
  EXPECT_EQ(vorlano::test::stateName(save()), "Meu som");
}

// A state may be larger than a megabyte (the reverb keeps a recording in it): up to 4 MiB reads.
TEST_F(StateFixture, ReadsStatesUpToFourMebibytes) {
  // The XML form stores data as base64, four characters for three bytes: 2 MiB grows to about 2.8
  // million characters, over 2 MiB and still under the limit. The key is also one the effect's own
  // entries above do not have, and the load must succeed with it there.
  const std::vector<uint8_t> big = pythonState("d['recording'] = b'\\x01' * (2 * 1024 * 1024)\n");
  ASSERT_GT(big.size(), 2u * 1024 * 1024);
  ASSERT_LE(big.size(), kLimit);
  MemoryStream stream(framed(big));
  EXPECT_EQ(s.component().setState(&stream), sb::kResultOk);
  EXPECT_EQ(values(), (std::vector<double>{-12, 2, 25}));
}

}  // namespace
}  // namespace vorlano::test
