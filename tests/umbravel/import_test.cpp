// The recording import on files libsndfile writes at test time: decoding rates and channels, the
// onset, length and tail rules, the refusals and their statuses, the stored name and form, the
// containers read, and the rebuild from the stored form.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "plugins/umbravel/Importa.h"
#include "tests/umbravel/fixtures.h"

using namespace umbravel;
using fixtures::Clap;

namespace {

// What one import left behind, copied out of the Oficina so that it can still be compared after
// later imports have run.
struct Stored {
  OSStatus status = 0;
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  std::string name;
  uint32_t generation = 0;
};

std::string utf8(CFStringRef s) {
  if (s == nullptr) return "(null)";
  char buf[256] = {};
  CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8);
  return buf;
}

// Runs one import and reads the outcome under recordingLock. The fields are read whatever the
// status is: after a refusal they show what the Oficina held before, which the refusal test relies
// on.
Stored importFile(Oficina& o, const fixtures::Folder& dir, const std::string& file) {
  CFURLRef url = dir.url(file);
  Stored s;
  s.status = abreArquivo(o, url);
  CFRelease(url);
  std::lock_guard hold(o.recordingLock);
  s.rate = o.recordingRate;
  s.channels = o.recordingChannels;
  if (o.recordingData != nullptr) s.samples = fixtures::samplesOf(o.recordingData);
  s.name = utf8(o.recordingName);
  s.generation = o.generation;
  return s;
}

// Steps through interleaved samples so that only the first channel is looked at, and returns a
// frame index: with two channels a hit at sample 96 is frame 48. If nothing reaches the threshold
// the result is the sample count, past the last frame.
size_t firstAbove(const std::vector<int16_t>& x, int step, int threshold) {
  for (size_t i = 0; i < x.size(); i += size_t(step)) {
    if (std::abs(int(x[i])) >= threshold) return i / size_t(step);
  }
  return x.size();
}

// Rates above 48 kHz come down to 48 kHz and lower ones are kept; six channels become two and mono
// stays mono.
TEST(Import, DecodingRateChannelsLengthAndPeak) {
  fixtures::Folder dir;
  struct Case {
    int fileRate, fileChannels, rate, channels;
  } cases[] = {
      {96000, 2, 48000, 2}, {44100, 2, 44100, 2}, {8000, 2, 8000, 2}, {48000, 6, 48000, 2}, {48000, 1, 48000, 1},
  };
  for (const Case& c : cases) {
    Clap clap;
    clap.rate = c.fileRate;
    clap.channels = c.fileChannels;
    ASSERT_TRUE(dir.write("clap.wav", clap));
    Oficina o;
    const Stored s = importFile(o, dir, "clap.wav");
    ASSERT_EQ(s.status, noErr) << c.fileRate << " Hz, " << c.fileChannels << " channels";
    EXPECT_EQ(s.rate, c.rate);
    EXPECT_EQ(s.channels, c.channels);
    // From 1 ms before the onset to 50 ms after the burst and the DC filter's ring have fallen to
    // the floor; a leak of the noisy channels 3 to 6 would keep the whole second.
    const double seconds = double(s.samples.size() / size_t(c.channels)) / c.rate;
    EXPECT_NEAR(seconds, 0.475, 0.025) << c.fileRate << " Hz, " << c.fileChannels;
    // Magnitudes are compared as int, because -32768 has no positive int16_t counterpart. The same
    // peak is demanded in all five cases, resampled or not.
    const int peak = std::abs(int(*std::max_element(s.samples.begin(), s.samples.end(),
                                                    [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); })));
    EXPECT_EQ(peak, 29490);
    // The threshold is a tenth of the peak, 29490 / 10 = 2949. The onset has to sit 1 ms in, so
    // near frame 48 at 48 kHz and frame 8 at 8 kHz; the slack grows with the file's rate, to 4
    // frames at 96 kHz.
    EXPECT_NEAR(double(firstAbove(s.samples, c.channels, 2949)), 0.001 * c.rate, 2.0 + c.fileRate / 48000.0);
  }
}

TEST(Import, MonoRecordingIsDecorrelatedWhenRebuilt) {
  fixtures::Folder dir;
  Clap clap;
  clap.channels = 1;
  ASSERT_TRUE(dir.write("mono.wav", clap));
  Oficina o;
  ASSERT_EQ(importFile(o, dir, "mono.wav").status, noErr);
  std::lock_guard hold(o.recordingLock);
  const umbravel::Amostra& r = *o.recording;
  ASSERT_EQ(r.left.size(), r.right.size());
  for (size_t i = 0; i < 144; ++i) ASSERT_EQ(r.left[i], r.right[i]) << i;  // the first 3 ms
  double diff = 0;
  // Sample 576 is 12 ms at 48 kHz. The stretch from 3 to 12 ms is left unchecked, and past it the
  // summed difference has to show that the channels really part.
  for (size_t i = 576; i < r.left.size(); ++i) diff += std::fabs(r.left[i] - r.right[i]);
  EXPECT_GT(diff, 1.0);
}

TEST(Import, LongFileKeepsEightSecondsFromJustBeforeTheOnset) {
  fixtures::Folder dir;
  Clap clap;
  clap.rate = 8000;
  clap.onsetSeconds = 3.0;
  clap.seconds = 27.0;
  clap.decay = 1e6;  // steady noise: no tail to cut
  clap.total = 30.0;
  ASSERT_TRUE(dir.write("long.wav", clap));
  Oficina o;
  const Stored s = importFile(o, dir, "long.wav");
  ASSERT_EQ(s.status, noErr);
  EXPECT_EQ(s.samples.size(), size_t(8 * 8000 * 2));
  EXPECT_NEAR(double(firstAbove(s.samples, 2, 2949)), 8.0, 1.0);  // 1 ms at 8 kHz
}

// One Oficina takes a good file first and then each bad one, so a refusal that touched the samples
// or the generation would show against the first snapshot.
TEST(Import, RefusalsKeepThePreviousRecording) {
  fixtures::Folder dir;
  ASSERT_TRUE(dir.write("good.wav", Clap{}));
  Clap silent;
  silent.gain = 0.0f;
  ASSERT_TRUE(dir.write("silent.wav", silent));
  Clap tooShort;
  tooShort.onsetSeconds = 0.0;
  tooShort.total = 40.0 / 48000;
  ASSERT_TRUE(dir.write("short.wav", tooShort));
  Clap slow;
  slow.rate = 4000;
  ASSERT_TRUE(dir.write("slow.wav", slow));
  {
    // The inner scope closes the stream, which flushes the text to disk before the import opens
    // it. The .wav name must not be enough to pass as a sound.
    std::ofstream text(dir.path / "notes.wav");
    for (int i = 0; i < 200; ++i) text << "not a sound at all\n";
  }
  Oficina o;
  const Stored good = importFile(o, dir, "good.wav");
  ASSERT_EQ(good.status, noErr);
  struct Case {
    const char* file;
    OSStatus status;
  } cases[] = {
      {"silent.wav", kAudioUnitErr_InvalidFile},   {"short.wav", kAudioUnitErr_InvalidFile},
      {"slow.wav", kAudioUnitErr_InvalidFile},     {"notes.wav", kFileTypeUnsupported},
      {"missing.wav", kFileNotFound},
  };
  for (const Case& c : cases) {
    const Stored s = importFile(o, dir, c.file);
    EXPECT_EQ(s.status, c.status) << c.file;
    EXPECT_EQ(s.generation, good.generation) << c.file;
    EXPECT_EQ(s.samples, good.samples) << c.file;
  }
  // No URL at all, and a string where a URL belongs, get the status for a wrong property value
  // rather than one about files.
  EXPECT_EQ(abreArquivo(o, nullptr), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(abreArquivo(o, CFSTR("/tmp/good.wav")), kAudioUnitErr_InvalidPropertyValue);
}

// Just the last extension goes, so sem.ponto.flac keeps its inner dot. Names are compared byte for
// byte in UTF-8, so accented letters have to come back encoded as in the literals.
TEST(Import, NameIsTheFileNameWithoutExtension) {
  fixtures::Folder dir;
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {
      {"palma forte.wav", "palma forte"},
      {"balão na área.aiff", "balão na área"},
      {"sem.ponto.flac", "sem.ponto"},
  };
  for (const Case& c : cases) {
    const std::string ext = std::filesystem::path(c.file).extension();
    const int format = ext == ".aiff" ? (SF_FORMAT_AIFF | SF_FORMAT_PCM_16)
                       : ext == ".flac" ? (SF_FORMAT_FLAC | SF_FORMAT_PCM_16)
                                        : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_TRUE(dir.write(c.file, Clap{}, format));
    Oficina o;
    const Stored s = importFile(o, dir, c.file);
    ASSERT_EQ(s.status, noErr) << c.file;
    EXPECT_EQ(s.name, c.name);
  }
}

TEST(Import, ContainersTheDecoderReads) {
  fixtures::Folder dir;
  struct Case {
    const char* file;
    int format;
  } cases[] = {
      {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
      {"a.w64", SF_FORMAT_W64 | SF_FORMAT_DOUBLE},
      {"a.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
      {"a.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16},
      {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
      {"a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"a.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
      {"a.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
      {"a.au", SF_FORMAT_AU | SF_FORMAT_ULAW},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(dir.write(c.file, Clap{}, c.format)) << c.file;
    Oficina o;
    const Stored s = importFile(o, dir, c.file);
    EXPECT_EQ(s.status, noErr) << c.file;
    EXPECT_EQ(s.rate, 48000) << c.file;
    EXPECT_NEAR(double(s.samples.size()) / 2 / 48000, 0.6, 0.2) << c.file;  // lossy codecs' noise stays longer
  }
}

TEST(Import, FileInMemoryMatchesTheFileOnDisk) {
  fixtures::Folder dir;
  Clap clap;
  // At 96 kHz both ways in have to convert the rate, so the comparison covers the resampling as
  // well as the decoding.
  clap.rate = 96000;
  ASSERT_TRUE(dir.write("clap.flac", clap, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
  Oficina fromDisk, fromMemory;
  const Stored disk = importFile(fromDisk, dir, "clap.flac");
  ASSERT_EQ(disk.status, noErr);
  std::ifstream in(dir.path / "clap.flac", std::ios::binary);
  // Braces keep this from being parsed as a function declaration.
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(abreMemoria(fromMemory, bytes.data(), bytes.size(), CFSTR("na memória")), noErr);
  std::lock_guard hold(fromMemory.recordingLock);
  EXPECT_EQ(fixtures::samplesOf(fromMemory.recordingData), disk.samples);
  EXPECT_EQ(utf8(fromMemory.recordingName), "na memória");
  // A FLAC stream opens with a 4-byte marker, a 4-byte block header and 34 bytes of stream
  // information, 42 in all, so 40 bytes end inside its first block.
  EXPECT_EQ(abreMemoria(fromMemory, bytes.data(), 40, nullptr), kFileTypeUnsupported);
}

// Limits are tried from both sides: 32 frames pass and 31 do not, nine seconds at 8 kHz (72000
// frames) pass and one frame more does not. Rates of 7999 and 96000 and channel counts of 0 and 3
// are refused.
TEST(Import, StoredFormIsCheckedWhenRebuilt) {
  struct Case {
    int frames, rate, channels;
    bool accepted;
  } cases[] = {
      {32, 8000, 1, true},       {31, 8000, 1, false},     {9 * 8000, 8000, 2, true},
      {9 * 8000 + 1, 8000, 2, false}, {100, 7999, 1, false}, {100, 96000, 2, false},
      {100, 48000, 0, false},    {100, 48000, 3, false},
  };
  for (const Case& c : cases) {
    // With 0 channels the size is still worked out for one, so the two writes below stay inside
    // the buffer and the data is not empty.
    std::vector<uint8_t> bytes(size_t(c.frames) * size_t(std::max(c.channels, 1)) * 2, 0);
    bytes[0] = 0x01;  // -32767 little-endian: 0x8001
    bytes[1] = 0x80;
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
    Oficina o;
    EXPECT_EQ(abreDados(o, data, nullptr, c.rate, c.channels), c.accepted)
        << c.frames << " frames " << c.rate << " Hz " << c.channels;
    if (c.accepted) {
      std::lock_guard hold(o.recordingLock);
      EXPECT_EQ(o.recording->left.size(), size_t(c.frames));
      EXPECT_EQ(o.recording->left[0], -32767.0f / 32768.0f);
      EXPECT_EQ(o.recordingData, data);  // kept as it came, for the next save
      EXPECT_EQ(o.generation, 1u);
    }
    CFRelease(data);
  }
}

// 22049.5 tells rounding from truncation, which would give 22049; 96000 is held at 48000.
TEST(Import, DecodingRateRoundsAndCaps) {
  EXPECT_EQ(clientRate(44100.0), 44100);
  EXPECT_EQ(clientRate(22049.5), 22050);
  EXPECT_EQ(clientRate(48000.4), 48000);
  EXPECT_EQ(clientRate(96000.0), 48000);
}

}  // namespace
