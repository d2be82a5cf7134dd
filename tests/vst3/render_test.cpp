// End to end: vorlano-host renders through the built bundles as a user runs it, and the files it
// writes hold what the plug-ins must produce.
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Tests run in parallel processes: files of their own.
std::string temp(const std::string& name) {
  // The process ID keeps parallel test processes apart. Within one process the name alone must
  // differ, or a later file replaces an earlier one.
  return ::testing::TempDir() + "vorlano-render-" + std::to_string(getpid()) + "-" + name;
}

// Runs a command; returns its exit status and what it printed.
int run(const std::string& command, std::string& output) {
  // The output holds just the latest command's text, so one log string can serve a whole test.
  output.clear();
  // popen captures standard output alone; the redirection adds the error messages, so a failed
  // assertion can print them.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buf[512];
  while (fgets(buf, sizeof buf, p) != nullptr) output += buf;
  // The loop has read to the end of the pipe first, so the child cannot block on a full pipe while
  // pclose waits for it.
  const int status = pclose(p);
  // A tool killed by a signal gives -1, which matches none of the statuses 0, 1 and 2 expected
  // below. A crash therefore cannot pass for a refusal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Splits the file into one vector per channel, however many it has, so callers check for 2
// themselves. A file that cannot be opened gives an empty result and leaves rate untouched.
std::vector<std::vector<float>> readStereo(const std::string& path, int& rate) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f == nullptr) return {};
  std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
  sf_readf_float(f, interleaved.data(), info.frames);
  sf_close(f);
  rate = info.samplerate;
  std::vector<std::vector<float>> ch(size_t(info.channels));
  for (size_t c = 0; c < ch.size(); ++c)
    for (sf_count_t i = 0; i < info.frames; ++i) ch[c].push_back(interleaved[size_t(i) * ch.size() + c]);
  return ch;
}

const std::string kHost = VORLANO_HOST_TOOL;
const std::string kWavtool = "python3 " + std::string(VORLANO_SOURCE_DIR) + "/scripts/ardour/wavtool.py";

TEST(HostTool, RendersAnEffectAndKeepsItsState) {
  const std::string in = temp("in.wav"), out = temp("out.wav"), state = temp("state.bin");
  std::string log;
  ASSERT_EQ(run(kWavtool + " source " + in + " 4800", log), 0) << log;
  // One parameter is named by title, the other by ID, both with plain values. Blocks of 333 do not
  // divide 4800: after 14 of them 138 frames remain, so a short last block is rendered too.
  ASSERT_EQ(run(kHost + " render " + VORLANO_TEST_EFFECT_BUNDLE + " --in " + in + " --out " + out +
                    " --rate 48000 --block 333 --set Ganho=6 --set 2=50 --save-state " + state, log),
            0)
      << log;
  int rate = 0;
  const auto rendered = readStereo(out, rate);
  ASSERT_EQ(rendered.size(), 2u);
  ASSERT_EQ(rendered[0].size(), 4800u);
  EXPECT_EQ(rate, 48000);
  // The test effect at +6 dB and 50 % mix, computed as it computes.
  const double gain = std::pow(10.0, 6.0 / 20.0);
  for (size_t n = 0; n < 4800; ++n) {
    // The comparison below is exact, so the rounding must match: the input is rounded to float
    // first, then dry and wet are summed in double and rounded once.
    const double x = float(0.5 * std::sin(2 * M_PI * 1000 * double(n) / 48000));
    const float expected = float(x * 0.5 + x * gain * 0.5);
    ASSERT_EQ(rendered[0][n], expected) << n;
    ASSERT_EQ(rendered[1][n], expected) << n;
  }
  ASSERT_EQ(run(kHost + " info " + VORLANO_TEST_EFFECT_BUNDLE + " --load-state " + state, log), 0) << log;
  // 6 dB is stored normalised as (6 + 24) / 48 = 0.625. It was read back by a new process, so it
  // can only come from the state file.
  EXPECT_NE(log.find("title=\"Ganho\" units=\"dB\" steps=0 default=0.5 flags=0x1 value=0.625 text=\"6.0\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("text=\"50.0\""), std::string::npos) << log;
}

TEST(HostTool, PlaysTimedNotesIntoAnInstrument) {
  const std::string out = temp("notes.wav");
  std::string log;
  ASSERT_EQ(run(kHost + " render " + VORLANO_TEST_INSTRUMENT_BUNDLE + " --out " + out +
                    " --note 0.01:60:100:0.05 --note 0.07:72:90:0.01 --seconds 0.1 --block 256", log),
            0)
      << log;
  int rate = 0;
  const auto rendered = readStereo(out, rate);
  ASSERT_EQ(rendered.size(), 2u);
  ASSERT_EQ(rendered[0].size(), 4800u);
  // At 48 kHz the first note runs from 0.01 s to 0.06 s, frames 480 to 2880, and the second from
  // 3360 to 3840. None of these is a multiple of 256, so the notes must land inside blocks.
  const std::pair<size_t, float> kLevels[] = {{479, 0}, {480, 60.0f / 128}, {2879, 60.0f / 128},
                                              {2880, 0}, {3360, 72.0f / 128}, {3840, 0}};
  for (auto [n, level] : kLevels) {
    EXPECT_EQ(rendered[0][n], level) << n;
    EXPECT_EQ(rendered[1][n], -level) << n;
  }
}

TEST(HostTool, RefusesWhatItCannotDo) {
  std::string log;
  // Status 1 means the command was understood but could not be carried out. Status 2 is for a
  // command line that is itself wrong, such as an unknown verb or an option value out of range.
  EXPECT_EQ(run(kHost + " render " + VORLANO_TEST_EFFECT_BUNDLE + " --in /nonexistent.wav --out " + temp("x.wav"), log), 1);
  EXPECT_EQ(run(kHost + " info /nonexistent.vst3", log), 1);
  EXPECT_EQ(run(kHost + " info " + VORLANO_TEST_EFFECT_BUNDLE + " --set Nada=1", log), 1);
  EXPECT_EQ(run(kHost + " info " + VORLANO_TEST_EFFECT_BUNDLE + " --preset 9", log), 1);
  EXPECT_EQ(run(kHost + " frobnicate x", log), 2);
  for (const char* bad : {"--position -1", "--position 1.5", "--preroll -1", "--preroll 601"}) {
    EXPECT_EQ(run(kHost + " render " + VORLANO_TEST_EFFECT_BUNDLE + " --out " + temp("x.wav") + " " + bad, log), 2)
        << bad;
  }
}

}  // namespace
