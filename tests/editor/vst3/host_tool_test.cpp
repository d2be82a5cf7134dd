// The host tool's snapshot command writes the editor's first frame: the same picture the editor
// tests store, for the same settings given as texts.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/Golden.h"
#include "tests/editor/vst3/TestEffectEditor.h"

namespace vorlano::test {
namespace {

// A file of this process's own, so that builds testing at once do not meet.
std::string scratch() {
  return (std::filesystem::temp_directory_path() / ("vorlano_editor_snapshot_" + std::to_string(getpid()) + ".png")).string();
}

int run(const std::string& arguments) {
  const std::string command = std::string(VORLANO_HOST_TOOL) + " " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostToolSnapshot, WritesTheEditorsFirstFrame) {
  const std::string out = scratch();
  ASSERT_EQ(run("snapshot " + std::string(VORLANO_TEST_EFFECT_BUNDLE) + " --out " + out +
                " --set Ganho=12 --set Modo=Mudo --set Mix=0"),
            0);
  const ui::Snapshot written = ui::Snapshot::readPNG(out);
  const ui::Snapshot golden = ui::Snapshot::readPNG(std::string(VORLANO_EDITOR_GOLDEN_DIR) + "/test_panel_settings_1x.png");
  ASSERT_EQ(written.width, 600);
  ASSERT_EQ(written.height, 420);
  ASSERT_EQ(golden.width, 600);
  EXPECT_LE(differingPixels(written, golden), 600 * 420 / 1000);
  std::filesystem::remove(out);

  EXPECT_EQ(run("snapshot " + std::string(VORLANO_TEST_EFFECT_BUNDLE) + " --out " + out + " --scale 2"), 0);
  EXPECT_EQ(ui::Snapshot::readPNG(out).width, 1200);
  std::filesystem::remove(out);
}

TEST(HostToolSnapshot, RefusesWhatItCannotDo) {
  const std::string bundle = VORLANO_TEST_EFFECT_BUNDLE;
  const std::string out = scratch();
  EXPECT_EQ(run("snapshot " + bundle), 2);                                   // no --out
  EXPECT_EQ(run("snapshot " + bundle + " --out " + out + " --scale 0"), 2);  // no usable scale
  EXPECT_EQ(run("snapshot " + bundle + " --out " + out + " --set Ganho"), 2);  // no value
  EXPECT_EQ(run("snapshot " + bundle + " --out " + out + " --set Nada=1"), 1);
  EXPECT_EQ(run("snapshot /nonexistent/None.vst3 --out " + out), 1);
  // A bundle without an editor class gives no picture.
  const std::string instrument = std::string(VORLANO_TEST_EFFECT_BUNDLE).replace(
      std::string(VORLANO_TEST_EFFECT_BUNDLE).rfind("TestEffect"), 10, "TestInstrument");
  EXPECT_EQ(run("snapshot " + instrument + " --out " + out), 1);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace vorlano::test
