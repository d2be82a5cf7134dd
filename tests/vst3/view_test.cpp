// The editor view of a bundle without editor classes (the test instrument; the test effect's
// editor is tested in tests/editor), and who drains the main queue: the host's run loop when its
// context or a view's frame offers one, else a thread of the bundle's own.
#include "tests/vst3/BundleHost.h"

namespace vst3test {
namespace {

TEST(View, EditorViewsWithoutAnEditorClass) {
  Started s(instrumentModule());
  sv::IEditController& c = s.controller();
  EXPECT_EQ(c.createView(nullptr), nullptr);
  EXPECT_EQ(c.createView("other"), nullptr);
  sb::IPlugView* a = c.createView("editor");
  sb::IPlugView* b = c.createView("editor");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);

  EXPECT_EQ(a->isPlatformTypeSupported("NSView"), sb::kResultOk);
  EXPECT_EQ(a->isPlatformTypeSupported(sb::kPlatformTypeX11EmbedWindowID), sb::kResultFalse);
  EXPECT_EQ(a->isPlatformTypeSupported("HWND"), sb::kResultFalse);
  EXPECT_EQ(a->isPlatformTypeSupported(nullptr), sb::kResultFalse);
  int parent = 0;  // never looked at: there is no editor view to place
  EXPECT_EQ(a->attached(&parent, "NSView"), sb::kResultFalse);
  EXPECT_EQ(a->attached(nullptr, "NSView"), sb::kResultFalse);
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

TEST(MainQueue, HeadlessHostsGetTheBundlesOwnThread) {
  Started s(effectModule(), true, false);
  ASSERT_EQ(s.controller().setParamNormalized(kPresetId, 1.0), sb::kResultOk);
  // Nobody pumps anything here: the bundle's thread delivers the re-read request.
  EXPECT_TRUE(s.handler.waitFor(
      [](const std::vector<HostEdit>& e) { return !e.empty() && e.back().kind == HostEdit::Restart; },
      std::chrono::seconds(5)));
}

TEST(MainQueue, ARunLoopOfferedByTheContextDrainsIt) {
  Started s(effectModule());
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
  Started s(effectModule(), true, false);
  RunLoop frameLoop;
  PlugFrame frame(&frameLoop);
  sb::IPlugView* view = s.controller().createView("editor");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->setFrame(&frame), sb::kResultOk);
  EXPECT_EQ(frameLoop.eventHandlers(), 1u);

  ASSERT_EQ(s.controller().setParamNormalized(kPresetId, 1.0), sb::kResultOk);
  EXPECT_FALSE(s.handler.waitFor([](const auto& e) { return !e.empty(); }, std::chrono::milliseconds(50)));
  EXPECT_TRUE(frameLoop.pumpUntil([&] { return s.restarts() == 1; }, std::chrono::seconds(5)));

  ASSERT_EQ(view->setFrame(nullptr), sb::kResultOk);  // back to the bundle's own thread
  EXPECT_EQ(frameLoop.eventHandlers(), 0u);
  ASSERT_EQ(s.controller().setParamNormalized(kPresetId, 0.0), sb::kResultOk);
  EXPECT_TRUE(s.handler.waitFor([](const auto& e) { return e.size() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(frame.held(), 0);
  view->release();
  EXPECT_EQ(frameLoop.held(), 0);
}

}  // namespace
}  // namespace vst3test
