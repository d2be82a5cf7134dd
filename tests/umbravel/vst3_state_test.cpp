// Umbravel's bundle loaded the way a host loads it: a project whose state carries an 8-second
// stereo recording at 48 kHz (more than 1 MiB) is saved through the VST 3 state stream and
// reopened in a fresh instance with the same bytes.
#include <gtest/gtest.h>

#include "plugins/umbravel/Importa.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/state_blob.h"
#include "tests/umbravel/fixtures.h"

namespace {

using namespace vorlano::host;

using vorlano::test::StartedBundle;

TEST(UmbravelBundle, EightSecondStereoRecordingReopensWithTheSameState) {
  // The recording in its stored form, as this test's own copy of the import makes it.
  fixtures::Folder dir;
  fixtures::Clap steady;
  steady.decay = 1e6;
  steady.seconds = steady.total = 9.0;
  ASSERT_TRUE(dir.write("longa.wav", steady));
  umbravel::Oficina imported;
  CFURLRef url = dir.url("longa.wav");
  ASSERT_EQ(umbravel::abreArquivo(imported, url), noErr);
  CFRelease(url);

  Module& module = vorlano::test::bundleModule(VORLANO_UMBRAVEL_BUNDLE);
  std::vector<uint8_t> saved, reopened;
  {
    StartedBundle first(module);
    std::vector<uint8_t> plain;
    ASSERT_TRUE(first.instance->saveState(plain));
    CFMutableDictionaryRef state = vorlano::test::stateDictionary(plain);
    CFDictionarySetValue(state, CFSTR("lugarSom"), imported.recordingData);
    CFDictionarySetValue(state, CFSTR("lugarNome"), imported.recordingName);
    const SInt32 rate = imported.recordingRate, channels = imported.recordingChannels;
    CFNumberRef r = CFNumberCreate(nullptr, kCFNumberSInt32Type, &rate);
    CFNumberRef c = CFNumberCreate(nullptr, kCFNumberSInt32Type, &channels);
    CFDictionarySetValue(state, CFSTR("lugarTaxa"), r);
    CFDictionarySetValue(state, CFSTR("lugarCanais"), c);
    CFRelease(r);
    CFRelease(c);
    ASSERT_EQ(first.instance->loadState(vorlano::test::stateBlob(state)), Steinberg::kResultOk);
    CFRelease(state);
    ASSERT_TRUE(first.instance->saveState(saved));
  }
  EXPECT_GT(saved.size(), size_t(1) << 20);
  {
    StartedBundle second(module);
    ASSERT_EQ(second.instance->loadState(saved), Steinberg::kResultOk);
    ASSERT_TRUE(second.instance->saveState(reopened));
  }
  EXPECT_EQ(reopened, saved);
  CFMutableDictionaryRef back = vorlano::test::stateDictionary(reopened);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(back, CFSTR("lugarSom")), imported.recordingData));
  EXPECT_EQ(CFDataGetLength(static_cast<CFDataRef>(CFDictionaryGetValue(back, CFSTR("lugarSom")))),
            8 * 48000 * 2 * 2);
  CFRelease(back);
}

}  // namespace
