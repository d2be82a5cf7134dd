// Drops from another X client: a drag source on a second connection to the test's own Xvfb plays
// the drag-and-drop protocol against a plain X window whose XdndTarget hands the drags to a
// ui::Window: a panel whose left half takes audio files and whose right half takes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/ui/x11/xdnd.h"
#include "tests/support/xdnd_source.h"
#include "tests/support/xvfb.h"

namespace ui::test {
namespace {

// The left half: takes a drag that carries an audio file, and records what reaches it.
class DropArea : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
  DragOperation draggingEntered(DraggingInfo& info) override {
    events.push_back("entered");
    return info.draggingPasteboard().readFileURLs({ContentType::audio()}).empty() ? DragOperation::None
                                                                                   : DragOperation::Copy;
  }
  void draggingExited(DraggingInfo&) override { events.push_back("exited"); }
  bool performDragOperation(DraggingInfo& info) override {
    dropped = info.draggingPasteboard().readFileURLs();
    droppedAt = convertFromWindow(info.draggingLocation());
    events.push_back("perform");
    return true;
  }
  std::vector<std::string> events;
  std::vector<std::string> dropped;
  Point droppedAt;
};

}  // namespace
}  // namespace ui::test

// Xlib's macros (None among them) would spoil the names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ui::test {
namespace {

// The X window sits at (kLeft, kTop) on the root; the panel is 200 × 100 points.
constexpr int kLeft = 30, kTop = 40;

class Xdnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new vorlano::test::Xvfb; }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override { ASSERT_FALSE(server->display().empty()) << "no Xvfb"; }

  // A fresh window at `scale` pixels per point, shown in an X window with its target.
  void open(double scale = 1) {
    bench.reset();
    window = std::make_unique<Window>(Size{200, 100}, scale);
    auto panel = std::make_shared<View>(Rect{0, 0, 200, 100});
    area = std::make_shared<DropArea>(Rect{0, 0, 100, 100});
    area->registerForDraggedTypes({PasteboardType::FileURL});
    panel->addSubview(area);
    window->setContentView(panel);
    bench = std::make_unique<vorlano::test::XdndBench>(server->display(), *window, kLeft, kTop);
    ASSERT_TRUE(bench->ok());
  }
  vorlano::test::XdndOutcome play(const vorlano::test::XdndDrag& drag) { return bench->play(drag); }
  static std::pair<int, int> at(int x, int y) { return {kLeft + x, kTop + y}; }
  x11::XdndTarget& target() const { return bench->target(); }

  static inline vorlano::test::Xvfb* server = nullptr;
  std::unique_ptr<Window> window;
  std::shared_ptr<DropArea> area;
  std::unique_ptr<vorlano::test::XdndBench> bench;
};

TEST_F(Xdnd, TheWindowIsMarkedAwareOfVersionFive) {
  open();
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  ASSERT_EQ(XGetWindowProperty(bench->targetDisplay(), bench->xwindow(),
                               XInternAtom(bench->targetDisplay(), "XdndAware", False), 0, 1, False,
                               XA_ATOM, &type, &format, &count, &after, &bytes),
            Success);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(*reinterpret_cast<unsigned long*>(bytes), 5u);
  XFree(bytes);
}

// Each drag is entered, moved to each point, then dropped; the source learns the answers.
TEST_F(Xdnd, LocalFilesAreDeliveredAndEverythingElseIsRefused) {
  const std::vector<std::string> uriList = {"text/uri-list"};
  const struct {
    const char* what;
    vorlano::test::XdndDrag drag;
    double scale;
    std::vector<bool> statuses;
    bool accepted;
    std::vector<std::string> delivered;
  } cases[] = {
      {"a local file, percent-decoded",
       {uriList, "file:///tmp/palma%20forte.wav\r\n", {at(20, 50)}}, 1, {true}, true, {"/tmp/palma forte.wav"}},
      {"more than three types, read from the type list; comments and other URIs skipped",
       {{"text/plain", "UTF8_STRING", "text/x-moz-url", "text/uri-list"},
        "# two files\r\nfile:///tmp/a.wav\r\nhttp://example.com/b.wav\r\nfile://localhost/tmp/c.flac\r\n",
        {at(20, 50), at(60, 80)}},
       1, {true, true}, true, {"/tmp/a.wav", "/tmp/c.flac"}},
      {"at 2x the pointer's pixels are halved: pixel 150 is point 75, on the taking half",
       {uriList, "file:///tmp/a.wav\r\n", {at(150, 50)}}, 2, {true}, true, {"/tmp/a.wav"}},
      {"a web address", {uriList, "http://example.com/palma.wav\r\n", {at(20, 50)}}, 1, {false}, false, {}},
      {"a file of another machine", {uriList, "file://elsewhere.example/tmp/a.wav\r\n", {at(20, 50)}}, 1, {false},
       false, {}},
      {"text only", {{"text/plain", "UTF8_STRING"}, "/tmp/a.wav", {at(20, 50)}}, 1, {false}, false, {}},
      {"a file that is not audio", {uriList, "file:///tmp/notas.txt\r\n", {at(20, 50)}}, 1, {false}, false, {}},
      {"over the half that takes nothing", {uriList, "file:///tmp/a.wav\r\n", {at(150, 50)}}, 1, {false}, false, {}},
      {"moved off the taking half before the drop",
       {uriList, "file:///tmp/a.wav\r\n", {at(20, 50), at(150, 50)}}, 1, {true, false}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.scale);
    const auto outcome = play(c.drag);
    EXPECT_EQ(outcome.statusAccepted, c.statuses);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.finishedAccepted, c.accepted);
    EXPECT_EQ(outcome.finishedWithCopy, c.accepted);
    EXPECT_EQ(area->dropped, c.delivered);
    EXPECT_FALSE(target().dragInProgress());
  }
}

TEST_F(Xdnd, TheListIsReadOncePerDragAndOnlyWhenOffered) {
  open();
  auto outcome = play({{"text/uri-list"}, "file:///tmp/a.wav\r\n", {at(10, 10), at(20, 20), at(30, 30)}});
  EXPECT_EQ(outcome.dataRequests, 1);
  EXPECT_EQ(outcome.statusAccepted, (std::vector<bool>{true, true, true}));
  outcome = play({{"text/plain"}, "/tmp/a.wav", {at(10, 10)}});
  EXPECT_EQ(outcome.dataRequests, 0);
}

TEST_F(Xdnd, TheDropLandsWhereThePointerIs) {
  open();
  play({{"text/uri-list"}, "file:///tmp/a.wav\r\n", {at(20, 50), at(64, 32)}});
  EXPECT_EQ(area->droppedAt, (Point{64, 32}));
}

TEST_F(Xdnd, ALeavingDragEndsWithoutADrop) {
  open();
  const auto outcome = play({{"text/uri-list"}, "file:///tmp/a.wav\r\n", {at(20, 50)}, /*drop=*/false});
  EXPECT_EQ(outcome.statusAccepted, (std::vector<bool>{true}));
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(area->events, (std::vector<std::string>{"entered", "exited"}));
  EXPECT_FALSE(target().dragInProgress());
  // The next drag starts afresh.
  EXPECT_TRUE(play({{"text/uri-list"}, "file:///tmp/b.wav\r\n", {at(20, 50)}}).finishedAccepted);
  EXPECT_EQ(area->dropped, (std::vector<std::string>{"/tmp/b.wav"}));
}

TEST_F(Xdnd, WithoutAWindowToDeliverToEveryDragIsRefused) {
  open();
  target().setTarget(nullptr);
  const auto outcome = play({{"text/uri-list"}, "file:///tmp/a.wav\r\n", {at(20, 50)}});
  EXPECT_EQ(outcome.statusAccepted, (std::vector<bool>{false}));
  EXPECT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.finishedAccepted);
  EXPECT_TRUE(area->events.empty());
}

}  // namespace
}  // namespace ui::test
