// The editor view of a bundle without editor classes (the test instrument; the test effect's
// editor is tested in tests/editor), and who drains the main queue: the host's run loop when its
// context or a view's frame offers one, else the calls the host makes on its UI thread; never a
// thread of the bundle's own.
#include <thread>

#include "tests/vst3/TestBundles.h"

namespace vorlano::test {
namespace {

TEST(View, EditorViewsWithoutAnEditorClass) {
  StartedBundle s(instrumentModule());
  sv::IEditController& c = s.controller();
  EXPECT_EQ(c.createView(nullptr), nullptr);
  EXPECT_EQ(c.createView("other"), nullptr);
  sb::IPlugView* a = c.createView("editor");
  sb::IPlugView* b = c.createView("editor");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);

  EXPECT_EQ(a->isPlatformTypeSupported("NSView"), sb::kResultOk);
  EXPECT_EQ(a->isPlatformTypeSupported(sb::kPlatformTypeX11EmbedWindowID), sb::kResultOk);
  EXPECT_EQ(a->isPlatformTypeSupported("HWND"), sb::kResultFalse);
  EXPECT_EQ(a->isPlatformTypeSupported(nullptr), sb::kResultFalse);
  int parent = 0;  // never looked at: there is no editor view to place
  EXPECT_EQ(a->attached(&parent, "NSView"), sb::kResultFalse);
  EXPECT_EQ(a->attached(nullptr, "NSView"), sb::kResultFalse);
  EXPECT_EQ(a->attached(reinterpret_cast<void*>(uintptr_t(0x200001)), sb::kPlatformTypeX11EmbedWindowID),
            sb::kResultFalse);
  sb::ViewRect rect{1, 2, 3, 4};
  EXPECT_EQ(a->getSize(&rect), sb::kInvalidArgument);
  EXPECT_EQ(a->checkSizeConstraint(&rect), sb::kInvalidArgument);
  EXPECT_EQ(a->getSize(nullptr), sb::kInvalidArgument);
  EXPECT_EQ(a->canResize(), sb::kResultFalse);
  EXPECT_EQ(a->onWheel(1), sb::kResultFalse);
  EXPECT_EQ(a->onKeyDown(u'a', 0, 0), sb::kResultFalse);
  EXPECT_EQ(a->onSize(&rect), sb::kResultOk);
  EXPECT_EQ(a->onFocus(true), sb::kResultOk);
  EXPECT_EQ(a->removed(), sb::kResultOk);

  void* obj = nullptr;
  EXPECT_EQ(a->queryInterface(sb::IPlugView::iid, &obj), sb::kResultOk);
  EXPECT_EQ(a->release(), 1u);
  EXPECT_EQ(a->queryInterface(sv::IComponent::iid, &obj), sb::kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(b->release(), 0u);

  // A host that lets the plug-in go first still finds the view usable.
  s.instance.reset();
  EXPECT_EQ(a->getSize(&rect), sb::kInvalidArgument);
  EXPECT_EQ(a->release(), 0u);
}

// Every call the host received came on `thread`.
void expectAllOn(const std::vector<HostEdit>& edits, std::thread::id thread) {
  for (const HostEdit& e : edits) EXPECT_EQ(e.thread, thread) << "edit of kind " << e.kind;
}

// A program change in a block rendered on a thread of the host's other than its UI thread.
void programChangeOnAnAudioThread(StartedBundle& s, double preset) {
  std::thread audio([&] {
    Block block(64, true);
    block.changes.add(kPresetId, 0, preset);
    EXPECT_EQ(block.run(s.processor(), 64), sb::kResultOk);
  });
  audio.join();
}

TEST(MainQueue, HeadlessHostsAreToldInsideTheCallsTheyMake) {
  StartedBundle s(effectModule(), {.offerLoop = false});
  const std::thread::id ui = std::this_thread::get_id();
  sv::IEditController& c = s.controller();
  // A call's own re-read request reaches the host before the call returns.
  ASSERT_EQ(c.setParamNormalized(kPresetId, 0.5), sb::kResultOk);  // "Alto"
  EXPECT_EQ(s.restarts(), 1);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(s.instance->saveState(saved));
  ASSERT_EQ(s.instance->loadState(saved), sb::kResultOk);
  EXPECT_EQ(s.restarts(), 2);

  // One from process waits for the host's next call on its UI thread: no thread of the bundle's
  // delivers it meanwhile, and the preset is already in place when that call reads it.
  programChangeOnAnAudioThread(s, 1.0);  // "Silêncio"
  EXPECT_FALSE(s.handler.waitFor([](const auto& e) { return e.size() > 2; }, std::chrono::milliseconds(50)));
  EXPECT_DOUBLE_EQ(plainValue(c, 0), -24.0);
  EXPECT_EQ(s.restarts(), 3);
  EXPECT_DOUBLE_EQ(c.getParamNormalized(kPresetId), 1.0);
  EXPECT_EQ(s.restarts(), 3);
  expectAllOn(s.handler.edits(), ui);
}

TEST(MainQueue, AProgramChangeFromProcessReachesTheHostOnItsRunLoop) {
  StartedBundle s(effectModule());
  const std::thread::id ui = std::this_thread::get_id();
  programChangeOnAnAudioThread(s, 0.5);
  EXPECT_FALSE(s.handler.waitFor([](const auto& e) { return !e.empty(); }, std::chrono::milliseconds(50)));
  ASSERT_TRUE(s.pumpUntilRestarts(1));  // the loop's timer applies it and tells the host
  EXPECT_DOUBLE_EQ(plainValue(s.controller(), 0), 12.0);
  programChangeOnAnAudioThread(s, 0.5);  // the same program again: nothing to tell
  s.loop.pumpUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(s.restarts(), 1);
  expectAllOn(s.handler.edits(), ui);
}

TEST(MainQueue, ARunLoopOfferedByTheContextDrainsIt) {
  StartedBundle s(effectModule());
  EXPECT_GE(s.loop.eventHandlers(), 1u);
  EXPECT_GE(s.loop.timers(), 1u);
  ASSERT_EQ(s.controller().setParamNormalized(kPresetId, 1.0), sb::kResultOk);
  EXPECT_FALSE(s.handler.waitFor([](const auto& e) { return !e.empty(); }, std::chrono::milliseconds(50)));
  EXPECT_TRUE(s.pumpUntilRestarts(1));
  s.instance.reset();
  EXPECT_EQ(s.loop.eventHandlers(), 0u);  // given back when the object terminates
  EXPECT_EQ(s.loop.timers(), 0u);
  EXPECT_EQ(s.loop.held(), 0);
}

TEST(MainQueue, AViewFrameWithARunLoopTakesOverWhileItIsSet) {
  StartedBundle s(effectModule(), {.offerLoop = false});
  RunLoop frameLoop;
  PlugFrame frame(&frameLoop);
  sb::IPlugView* view = s.controller().createView("editor");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->setFrame(&frame), sb::kResultOk);
  EXPECT_EQ(frameLoop.eventHandlers(), 1u);

  ASSERT_EQ(s.controller().setParamNormalized(kPresetId, 1.0), sb::kResultOk);
  EXPECT_FALSE(s.handler.waitFor([](const auto& e) { return !e.empty(); }, std::chrono::milliseconds(50)));
  EXPECT_TRUE(frameLoop.pumpUntil([&] { return s.restarts() == 1; }, std::chrono::seconds(5)));

  ASSERT_EQ(view->setFrame(nullptr), sb::kResultOk);  // back to the host's own calls
  EXPECT_EQ(frameLoop.eventHandlers(), 0u);
  ASSERT_EQ(s.controller().setParamNormalized(kPresetId, 0.0), sb::kResultOk);
  EXPECT_EQ(s.handler.edits().size(), 2u);
  expectAllOn(s.handler.edits(), std::this_thread::get_id());
  EXPECT_EQ(frame.held(), 0);
  view->release();
  EXPECT_EQ(frameLoop.held(), 0);
}

}  // namespace
}  // namespace vorlano::test
