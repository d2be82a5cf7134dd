// Where the host hears of the editor's gestures: only on its UI thread, the one that calls into
// the plug-in; on its run loop when it offers one, else inside the next calls it makes itself.
#include <thread>

#include "tests/editor/vst3/TestEffectEditor.h"

namespace vorlano::test {
namespace {

using namespace std::chrono_literals;

int ends(const std::vector<HostEdit>& edits) {
  int n = 0;
  for (const HostEdit& e : edits) n += e.kind == HostEdit::End;
  return n;
}

TEST(EditorHostThread, GesturesReachTheHostOnItsUiThreadWithAndWithoutARunLoop) {
  for (const bool offerLoop : {true, false}) {
    SCOPED_TRACE(offerLoop ? "with a run loop" : "without a run loop");
    EditorHost host(testEffect(), 1, {}, offerLoop);
    ASSERT_TRUE(host.ok()) << host.error();
    host.drag(kGanho, -45);
    if (offerLoop) {
      ASSERT_TRUE(host.waitForEnds(1));
    } else {
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(host.edits().size(), 0u);  // no thread of the bundle's delivers them meanwhile
      const auto deadline = std::chrono::steady_clock::now() + 5s;
      while (ends(host.edits()) < 1 && std::chrono::steady_clock::now() < deadline) {
        host.controller().getParamNormalized(0);  // the host's own calls deliver them
        std::this_thread::sleep_for(2ms);
      }
    }
    const std::vector<HostEdit> edits = host.edits();
    std::string problem;
    const auto gestures = gesturesOf(edits, problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0].id, 0u);
    ASSERT_FALSE(gestures[0].performs.empty());
    EXPECT_NEAR(gestures[0].performs.back(), 0.25, 1e-6);
    for (const HostEdit& e : edits) EXPECT_EQ(e.thread, std::this_thread::get_id());
  }
}

}  // namespace
}  // namespace vorlano::test
