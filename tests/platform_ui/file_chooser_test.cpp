// The open panel shown by the desktop's file chooser, with choosers the test writes itself: which
// program is asked and with what arguments, what its answers become, that nobody waits for the
// user, and the answer when the desktop has no chooser at all.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch.h"
#include "platform/ui/open_panel.h"
#include "tests/support/fake_choosers.h"

namespace ui::test {
namespace {

class SystemChooser : public ::testing::Test {
 protected:
  void SetUp() override { OpenPanel::setResponder(nullptr); }

  // Begins an audio panel and waits for its answer.
  std::optional<OpenPanel::Response> choose(const std::string& message = "Escolha") {
    panel = OpenPanel::openPanel();
    panel->setAllowedContentTypes({ContentType::audio()});
    panel->setMessage(message);
    panel->setPrompt("Usar");
    std::optional<OpenPanel::Response> response;
    panel->begin([&](OpenPanel::Response r) { response = r; });
    vorlano::test::drainUntil([&] { return response.has_value(); }, [] { platformDrainMainQueue(); });
    return response;
  }
  std::vector<std::string> lines(const std::string& name) const {
    std::ifstream in(desktop.dir / name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  vorlano::test::FakeChoosers desktop;
  std::shared_ptr<OpenPanel> panel;
};

TEST_F(SystemChooser, AnswersOfTheChooserProgramsBecomeThePanelsAnswer) {
  const std::string none;
  const struct {
    const char* what;
    std::string zenity, kdialog;
    OpenPanel::Response response;
    std::optional<std::string> url;
  } cases[] = {
      {"zenity chooses", "echo '/tmp/palma forte.wav'", none, OpenPanel::Response::OK, "/tmp/palma forte.wav"},
      {"zenity is cancelled", "exit 1", "echo /tmp/k.wav", OpenPanel::Response::Cancel, std::nullopt},
      {"zenity chooses a file of another type", "echo /tmp/notas.txt", none, OpenPanel::Response::Cancel,
       std::nullopt},
      {"zenity cannot show itself, kdialog chooses", "exit 255", "echo /tmp/k.flac", OpenPanel::Response::OK,
       "/tmp/k.flac"},
      {"only kdialog, cancelled", none, "exit 1", OpenPanel::Response::Cancel, std::nullopt},
      {"no chooser at all", none, none, OpenPanel::Response::Unavailable, std::nullopt},
      {"no chooser can show itself", "exit 255", "exit 254", OpenPanel::Response::Unavailable, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(desktop.dir / "zenity");
    std::filesystem::remove(desktop.dir / "kdialog");
    if (!c.zenity.empty()) desktop.install("zenity", c.zenity);
    if (!c.kdialog.empty()) desktop.install("kdialog", c.kdialog);
    EXPECT_EQ(choose(), c.response);
    EXPECT_EQ(panel->URL(), c.url);
    EXPECT_FALSE(panel->isOpen());
  }
}

// What a shell would run is given to the chooser as plain text.
TEST_F(SystemChooser, ThePanelsTextsReachTheProgramsAsTheyStand) {
  const std::string message = "Escolha \"um\" som; $(touch injected) `touch injected` 'ok' *";
  const std::string saveArgs = "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args";
  desktop.install("zenity", saveArgs + "\nexit 255");
  desktop.install("kdialog", saveArgs + "\necho /tmp/a.wav");
  setenv("HOME", "/tmp", 1);
  ASSERT_EQ(choose(message), OpenPanel::Response::OK);
  const std::vector<std::string> kdialog = lines("args");
  ASSERT_EQ(kdialog.size(), 5u);
  EXPECT_EQ(kdialog[0], "--title");
  EXPECT_EQ(kdialog[1], message);
  EXPECT_EQ(kdialog[2], "--getopenfilename");
  EXPECT_EQ(kdialog[3], "/tmp");
  EXPECT_TRUE(kdialog[4].starts_with("*.wav *.WAV *.wave *.WAVE ")) << kdialog[4];
  EXPECT_TRUE(kdialog[4].ends_with("|Áudio")) << kdialog[4];

  desktop.install("zenity", saveArgs + "\nexit 1");
  ASSERT_EQ(choose(message), OpenPanel::Response::Cancel);
  const std::vector<std::string> zenity = lines("args");
  ASSERT_EQ(zenity.size(), 3u);
  EXPECT_EQ(zenity[0], "--file-selection");
  EXPECT_EQ(zenity[1], "--title=" + message);
  EXPECT_TRUE(zenity[2].starts_with("--file-filter=Áudio | *.wav *.WAV ")) << zenity[2];
  EXPECT_FALSE(std::filesystem::exists(desktop.dir / "injected"));
}

// The user takes their time: begin returns at once, the main queue keeps running, and the answer
// arrives on the thread that drains it.
TEST_F(SystemChooser, NobodyWaitsForTheUser) {
  desktop.install("zenity", "while [ ! -e go ]; do /bin/sleep 0.01; done\necho /tmp/tarde.wav");
  panel = OpenPanel::openPanel();
  panel->setAllowedContentTypes({ContentType::audio()});
  std::optional<OpenPanel::Response> response;
  std::thread::id answeredOn;
  panel->begin([&](OpenPanel::Response r) {
    response = r;
    answeredOn = std::this_thread::get_id();
  });
  bool otherWork = false;
  dispatch_async(dispatch_get_main_queue(), [&] { otherWork = true; });
  platformDrainMainQueue();
  EXPECT_TRUE(otherWork);
  EXPECT_FALSE(response);
  EXPECT_TRUE(panel->isOpen());
  std::ofstream(desktop.dir / "go") << "";
  ASSERT_TRUE(vorlano::test::drainUntil([&] { return response.has_value(); }, [] { platformDrainMainQueue(); }));
  EXPECT_EQ(*response, OpenPanel::Response::OK);
  EXPECT_EQ(panel->URL(), "/tmp/tarde.wav");
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

// A panel answered some other way and shown again takes only its new chooser's answer.
TEST_F(SystemChooser, ALateAnswerDoesNotAnswerTheNextShowing) {
  // The first run waits for go1 and chooses one file, the second waits for go2 and chooses another.
  desktop.install("zenity",
                  "if [ -e first ]; then g=go2; a=/tmp/segundo.wav; else : > first; g=go1; a=/tmp/primeiro.wav; fi\n"
                  "while [ ! -e $g ]; do /bin/sleep 0.01; done\necho $a");
  panel = OpenPanel::openPanel();
  std::vector<OpenPanel::Response> answers;
  panel->begin([&](OpenPanel::Response r) { answers.push_back(r); });
  panel->respond(std::nullopt);
  ASSERT_TRUE(vorlano::test::drainUntil([&] { return std::filesystem::exists(desktop.dir / "first"); }, [] {}));
  panel->begin([&](OpenPanel::Response r) { answers.push_back(r); });
  // The first chooser answers; its answer waits on the main queue, then is drained.
  std::ofstream(desktop.dir / "go1") << "";
  ASSERT_TRUE(vorlano::test::drainUntil([] { return platformMainQueueNextDue() != DISPATCH_TIME_FOREVER; }, [] {}));
  platformDrainMainQueue();
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(answers, std::vector<OpenPanel::Response>{OpenPanel::Response::Cancel});
  std::ofstream(desktop.dir / "go2") << "";
  ASSERT_TRUE(vorlano::test::drainUntil([&] { return answers.size() == 2; }, [] { platformDrainMainQueue(); }));
  EXPECT_EQ(answers[1], OpenPanel::Response::OK);
  EXPECT_EQ(panel->URL(), "/tmp/segundo.wav");
}

}  // namespace
}  // namespace ui::test
