// The panel's timer and clock inside the bundle, seen from the host: the panel reports its own
// refresh count, the timers on the module's run loop and its animation time through
// accessibility; the host moves it between windows, hides it, and stalls its main thread.
#include <cstdio>
#include <thread>
#include <tuple>

#include "tests/editor/vst3/TestEffectEditor.h"

namespace vorlano::test {
namespace {

using namespace std::chrono_literals;

struct Readout {
  int refreshes = -1;
  size_t timers = 0;
  double t = 0;
  int reduce = -1;
};

Readout read(const ui::View& panel) {
  Readout r;
  const std::string text = panel.accessibilityValue().text;
  EXPECT_EQ(std::sscanf(text.c_str(), "refreshes=%d timers=%zu t=%lf reduce=%d", &r.refreshes, &r.timers, &r.t,
                        &r.reduce),
            4)
      << text;
  return r;
}

bool pumpUntilRefreshes(EditorHost& host, const ui::View& panel, int count) {
  return host.pumpUntil([&] { return read(panel).refreshes >= count; }, 5s);
}

TEST(EditorLifecycle, OneTimerInAnyWindowNoneWhenRemoved) {
  EditorHost host(testEffect());
  ASSERT_TRUE(host.ok()) << host.error();
  const std::shared_ptr<ui::View> panel = host.panel();
  EXPECT_EQ(read(*panel).timers, 1u);
  ASSERT_TRUE(pumpUntilRefreshes(host, *panel, read(*panel).refreshes + 2));  // the timer runs

  ui::Window other(host.editor().size());
  host.editor().moveTo(other);
  EXPECT_EQ(read(*panel).timers, 1u);
  ASSERT_TRUE(pumpUntilRefreshes(host, *panel, read(*panel).refreshes + 2));

  host.editor().detach();
  EXPECT_EQ(host.panel(), nullptr);
  const Readout removed = read(*panel);
  EXPECT_EQ(removed.timers, 0u);
  host.pumpFor(200ms);
  EXPECT_EQ(read(*panel).refreshes, removed.refreshes);

  ASSERT_TRUE(host.editor().attach());
  EXPECT_EQ(read(*panel).timers, 1u);
  host.editor().moveTo(host.window());
  EXPECT_EQ(read(*panel).timers, 1u);
}

TEST(EditorLifecycle, AHiddenWindowGetsNoRefresh) {
  EditorHost host(testEffect());
  ASSERT_TRUE(host.ok()) << host.error();
  const std::shared_ptr<ui::View> panel = host.panel();
  ASSERT_TRUE(pumpUntilRefreshes(host, *panel, 3));
  host.window().setVisible(false);
  const int before = read(*panel).refreshes;
  host.pumpFor(250ms);
  EXPECT_EQ(read(*panel).refreshes, before);
  host.window().setVisible(true);
  EXPECT_TRUE(pumpUntilRefreshes(host, *panel, before + 1));
}

// The host's switch for the system setting, put back whatever happens.
struct ReducedMotion {
  EditorHost& host;
  bool on = false;
  void set(bool wanted) {
    if (wanted == on) return;
    host.element("Reduzir movimento")->accessibilityPerformPress();
    on = wanted;
  }
  ~ReducedMotion() { set(false); }
};

TEST(EditorLifecycle, AStalledMainThreadMovesTheAnimationATenthOfASecond) {
  EditorHost host(testEffect());
  ASSERT_TRUE(host.ok()) << host.error();
  const std::shared_ptr<ui::View> panel = host.panel();
  ASSERT_TRUE(pumpUntilRefreshes(host, *panel, 3));
  ReducedMotion motion{host};
  for (const auto& [reduce, stall, step] : {std::tuple{false, 2000ms, 0.1}, std::tuple{true, 500ms, 0.008}}) {
    motion.set(reduce);
    const Readout before = read(*panel);
    EXPECT_EQ(before.reduce, reduce ? 1 : 0);
    std::this_thread::sleep_for(stall);  // the host's main thread is busy elsewhere
    ASSERT_TRUE(pumpUntilRefreshes(host, *panel, before.refreshes + 1));
    const Readout after = read(*panel);
    EXPECT_EQ(after.refreshes, before.refreshes + 1);  // the missed ticks are not replayed
    EXPECT_NEAR(after.t - before.t, step, 1e-9) << "reduced motion " << reduce;
  }
}

}  // namespace
}  // namespace vorlano::test
