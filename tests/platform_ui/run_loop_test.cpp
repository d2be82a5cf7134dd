// The main run loop and the system services around it: timer rhythm, overdue timers firing once,
// invalidation, the main queue drained by each turn, the scripted open panel, the seeded random
// source and the reduce-motion and beep state.
#include <gtest/gtest.h>

#include <set>

#include "platform/dispatch.h"
#include "tests/platform_ui/ui_test_support.h"

namespace ui::test {
namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RunLoop::main().removeAllTimers();
    OpenPanel::setResponder(nullptr);
    OpenPanel::setUsesSystemChooser(true);
  }
  RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, RepeatingTimersKeepTheirRhythmAndAnOverdueOneFiresOnce) {
  int fired = 0;
  auto timer = Timer::create(0.04, true, [&](Timer&) { ++fired; });
  loop.addTimer(timer);
  const double start = loop.now();
  loop.runFor(1.0);
  EXPECT_EQ(fired, 25);
  loop.advance(2.0);  // a stalled main thread
  EXPECT_EQ(fired, 26);
  // Back on the rhythm of the interval, not two seconds late.
  EXPECT_NEAR(std::fmod(timer->fireDate() - start + 1e-9, 0.04), 0, 1e-6);
  EXPECT_GT(timer->fireDate(), loop.now());
  EXPECT_NEAR(mediaTime(), start + 3.0, 1e-9);
  loop.advance(0.01);
  EXPECT_EQ(fired, 26);
}

TEST_F(RunLoopTest, InvalidatedTimersStopAndOneShotsFireOnce) {
  int a = 0, b = 0, once = 0;
  std::shared_ptr<Timer> second;
  auto first = Timer::create(0.1, true, [&](Timer& self) {
    if (++a == 2) {
      self.invalidate();
      second->invalidate();  // also stops a timer that is due in the same turn
    }
  });
  second = Timer::create(0.1, true, [&](Timer&) { ++b; });
  loop.addTimer(first);
  loop.addTimer(second);
  loop.addTimer(Timer::create(0.05, false, [&](Timer&) { ++once; }));
  loop.runFor(1.0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(first->isValid());
  EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, EachTurnRunsTheMainQueue) {
  int ran = 0;
  dispatch_async(dispatch_get_main_queue(), [&] { ++ran; });
  loop.advance(0);
  EXPECT_EQ(ran, 1);
  // Work a timer sends runs in the same turn.
  loop.addTimer(Timer::create(0.04, false, [&](Timer&) { dispatch_async(dispatch_get_main_queue(), [&] { ran += 10; }); }));
  loop.advance(0.05);
  EXPECT_EQ(ran, 11);
}

TEST_F(RunLoopTest, OpenPanelsAreAnsweredByTheScriptedResponderOnALaterTurn) {
  std::string seenMessage;
  OpenPanel::setResponder([&](const OpenPanel& p) -> std::optional<std::string> {
    seenMessage = p.message();
    return "/tmp/balao.wav";
  });
  auto panel = OpenPanel::openPanel();
  panel->setAllowedContentTypes({ContentType::audio()});
  panel->setMessage("Escolha a gravação de um lugar");
  std::optional<OpenPanel::Response> response;
  panel->begin([&](OpenPanel::Response r) { response = r; });
  EXPECT_FALSE(response);  // not modal
  loop.drain();
  ASSERT_TRUE(response);
  EXPECT_EQ(*response, OpenPanel::Response::OK);
  EXPECT_EQ(panel->URL(), "/tmp/balao.wav");
  EXPECT_EQ(seenMessage, "Escolha a gravação de um lugar");

  // A file of another type counts as cancel; without a responder or chooser the panel waits.
  OpenPanel::setResponder([](const OpenPanel&) -> std::optional<std::string> { return "/tmp/notas.txt"; });
  auto second = OpenPanel::openPanel();
  second->setAllowedContentTypes({ContentType::audio()});
  second->begin([&](OpenPanel::Response r) { response = r; });
  loop.drain();
  EXPECT_EQ(*response, OpenPanel::Response::Cancel);
  OpenPanel::setResponder(nullptr);
  OpenPanel::setUsesSystemChooser(false);
  const unsigned before = OpenPanel::presentedCount();
  OpenPanel::openPanel()->begin([&](OpenPanel::Response r) { response = r; });
  response.reset();
  loop.drain();
  EXPECT_FALSE(response);
  EXPECT_EQ(OpenPanel::presentedCount(), before + 1);
  ASSERT_TRUE(OpenPanel::lastPresented());
  OpenPanel::lastPresented()->respond(std::nullopt);
  EXPECT_EQ(*response, OpenPanel::Response::Cancel);
}

TEST(Services, SeededRandomnessRepeatsAndStaysInRange) {
  seedRandom(42);
  const uint32_t a = random32(), b = randomUniform(7);
  seedRandom(42);
  EXPECT_EQ(random32(), a);
  EXPECT_EQ(randomUniform(7), b);
  std::set<uint32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const uint32_t r = randomUniform(7);
    ASSERT_LT(r, 7u);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(randomUniform(0), 0u);
  EXPECT_EQ(randomUniform(1), 0u);
}

TEST(Services, ReduceMotionAndBeepAreStateTheEditorsRead) {
  EXPECT_FALSE(accessibilityDisplayShouldReduceMotion());
  setAccessibilityDisplayShouldReduceMotion(true);
  EXPECT_TRUE(accessibilityDisplayShouldReduceMotion());
  setAccessibilityDisplayShouldReduceMotion(false);
  const unsigned before = beepCount();
  beep();
  EXPECT_EQ(beepCount(), before + 1);
}

}  // namespace
}  // namespace ui::test
