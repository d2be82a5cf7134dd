// The six editors embedded in a host's X11 window, on an Xvfb of the test program's own: what the
// window shows (the same pixels as the headless first frame, at 1× and 2×, whatever order the
// host calls in), what a mouse moved by the X server does (XTest), and what opening and closing
// leaves behind.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <thread>
#include <tuple>

#include "tests/support/Golden.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/xdnd_source.h"
#include "tests/umbravel/fixtures.h"
#include "tests/support/xvfb.h"
#include "tests/x11/X11Host.h"
#include "tools/host/EditorWindow.h"

// Xlib last: its macros clash with the declarations above.
#include <X11/Xlib.h>

namespace x11test {
namespace {

using namespace std::chrono_literals;
using Order = X11EditorWindow::Order;

// The program's X server, large enough for a 2× panel and a drag below it: started before the
// first test, stopped after the last, DISPLAY pointing at it in between.
std::unique_ptr<vorlano::test::Xvfb>& server() {
  static std::unique_ptr<vorlano::test::Xvfb> s;
  return s;
}

class XvfbEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    server() = std::make_unique<vorlano::test::Xvfb>("2600x1800x24");
    if (!server()->display().empty()) setenv("DISPLAY", server()->display().c_str(), 1);
  }
  void TearDown() override { server().reset(); }
};

const auto* const kServer = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

#define REQUIRE_X() ASSERT_TRUE(server() != nullptr && !server()->display().empty()) << "Xvfb did not start"

const char* const kProducts[] = {"Murkett", "Umbravel", "Ritmello", "Slidora", "Tinela", "HotVorlano"};

// The plug-in's window inside the host's (0 when there is not exactly one).
unsigned long pluginWindow(const X11EditorWindow& w) {
  ::Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(w.display(), w.windowId(), &root, &parent, &kids, &n)) return 0;
  const unsigned long child = n == 1 ? kids[0] : 0;
  if (kids != nullptr) XFree(kids);
  return child;
}

// The headless first frame of the same controller's editor.
ui::Snapshot headless(sv::IEditController& controller, vorlano::host::RunLoop& loop, double scale) {
  std::string error;
  auto w = vorlano::host::EditorWindow::open(controller, &loop, error, scale);
  EXPECT_NE(w, nullptr) << error;
  return w ? w->render() : ui::Snapshot{};
}

void expectSamePicture(const ui::Snapshot& shown, const ui::Snapshot& drawn, const std::string& what) {
  ASSERT_EQ(shown.width, drawn.width) << what;
  ASSERT_EQ(shown.height, drawn.height) << what;
  const int differing = vorlano::test::differingPixels(shown, drawn);
  EXPECT_LE(differing, shown.width * shown.height / 1000) << what << ": " << differing << " pixels differ";
}

// ---- pictures ----------------------------------------------------------------------------------------

class X11Picture : public ::testing::TestWithParam<std::tuple<const char*, double>> {};

TEST_P(X11Picture, TheWindowShowsTheHeadlessFirstFrame) {
  REQUIRE_X();
  const auto [product, scale] = GetParam();
  X11Host host(bundle(product), scale);
  ASSERT_TRUE(host.ok()) << host.error();
  ASSERT_TRUE(host.window().waitForFirstFrame(host.loop()));
  const ui::Snapshot shown = host.window().grab();
  const ui::Snapshot drawn = headless(host.controller(), host.loop(), scale);
  // The host was told the panel's size in pixels.
  EXPECT_EQ(host.window().width(), drawn.width);
  EXPECT_EQ(host.window().height(), drawn.height);
  expectSamePicture(shown, drawn, product);
}

INSTANTIATE_TEST_SUITE_P(Editors, X11Picture, ::testing::Combine(::testing::ValuesIn(kProducts), ::testing::Values(1.0, 2.0)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) == 1 ? "_1x" : "_2x");
                         });

TEST(X11Embedding, EveryHostOrderGetsTheSameFirstFrame) {
  REQUIRE_X();
  for (const Order order : {Order::AttachFirst, Order::UnmappedParent}) {
    X11Host host(bundle("Murkett"), 2, order);
    ASSERT_TRUE(host.ok()) << host.error();
    EXPECT_EQ(host.window().width(), 860 * 2);
    ASSERT_TRUE(host.window().waitForFirstFrame(host.loop()));
    expectSamePicture(host.window().grab(), headless(host.controller(), host.loop(), 2), "order " + std::to_string(int(order)));
  }
}

TEST(X11Embedding, TheScaleFollowsTheHostWhileAttached) {
  REQUIRE_X();
  X11Host host(bundle("Tinela"));
  ASSERT_TRUE(host.ok()) << host.error();
  void* obj = nullptr;
  ASSERT_EQ(host.window().view().queryInterface(sb::IPlugViewContentScaleSupport::iid, &obj), sb::kResultOk);
  auto* scaling = static_cast<sb::IPlugViewContentScaleSupport*>(obj);
  EXPECT_EQ(scaling->setContentScaleFactor(0), sb::kResultFalse);
  EXPECT_EQ(scaling->setContentScaleFactor(NAN), sb::kResultFalse);
  ASSERT_EQ(scaling->setContentScaleFactor(2), sb::kResultOk);
  sb::ViewRect r{};
  ASSERT_EQ(host.window().view().getSize(&r), sb::kResultOk);
  EXPECT_EQ(r.getWidth(), 940 * 2);
  EXPECT_EQ(r.getHeight(), 706 * 2);
  sb::ViewRect other{0, 0, 10, 10};
  ASSERT_EQ(host.window().view().checkSizeConstraint(&other), sb::kResultOk);
  EXPECT_EQ(other.getWidth(), 940 * 2);
  // The plug-in's child window followed.
  const unsigned long child = pluginWindow(host.window());
  ASSERT_NE(child, 0u);
  XWindowAttributes a{};
  XGetWindowAttributes(host.window().display(), child, &a);
  EXPECT_EQ(a.width, 940 * 2);
  EXPECT_EQ(a.height, 706 * 2);
  scaling->release();
}

TEST(X11Embedding, AParentThatIsNoWindowIsRefusedAndTheHostLivesOn) {
  REQUIRE_X();
  vorlano::test::StartedBundle started(bundle("Murkett"));
  vorlano::host::RunLoop& loop = started.loop;
  sb::IPlugView* view = started.instance->controller().createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(sb::kPlatformTypeX11EmbedWindowID), sb::kResultOk);
  EXPECT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t(0x3fffff)), sb::kPlatformTypeX11EmbedWindowID),
            sb::kResultFalse);
  EXPECT_EQ(loop.eventHandlers(), 1u);  // only the main queue's
  EXPECT_EQ(view->removed(), sb::kResultOk);
  EXPECT_EQ(view->release(), 0u);
}

// The host tool's window command shows what its snapshot command draws (Murkett: no worker
// thread whose progress could change a first frame between two programs).
TEST(X11HostTool, TheWindowCommandGrabsTheSnapshotsPicture) {
  REQUIRE_X();
  const std::string base = (std::filesystem::temp_directory_path() / ("vorlano_x11_" + std::to_string(getpid()))).string();
  const std::string bundlePath = std::string(VORLANO_VST3_DIR) + "/Murkett.vst3";
  auto run = [](const std::string& args) {
    const int status = std::system((std::string(VORLANO_HOST_TOOL) + " " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("window " + bundlePath + " --scale 2 --set 2=70 --out " + base + "-window.png"), 0);
  ASSERT_EQ(run("snapshot " + bundlePath + " --scale 2 --set 2=70 --out " + base + "-snapshot.png"), 0);
  const ui::Snapshot shown = ui::Snapshot::readPNG(base + "-window.png");
  const ui::Snapshot drawn = ui::Snapshot::readPNG(base + "-snapshot.png");
  std::filesystem::remove(base + "-window.png");
  std::filesystem::remove(base + "-snapshot.png");
  EXPECT_EQ(shown.width, 860 * 2);
  expectSamePicture(shown, drawn, "Murkett");
  EXPECT_EQ(run("window " + bundlePath + " --seconds -1"), 2);
}

// ---- input through the X server ----------------------------------------------------------------------

// Murkett's layout in points from the panel's top left (the host's window sits at the root's
// origin): knob 1 is "Feedback" (parameter 2, linear), the sync selectors are parameter 1.
constexpr double kKnobX = 40 + 156 + 78, kKnobY = 388 + 82;
constexpr sv::ParamID kFeedback = 2;
ui::Point syncCentre(int i) { return {38 + 98.5 * i + 47.25, 330 + 18}; }

struct Gesture {
  sv::ParamID id = 0;
  std::vector<double> performs;
};

// The edits as exactly one gesture, or a failure; every call came on this (the run loop's) thread.
Gesture oneGesture(const std::vector<HostEdit>& edits) {
  Gesture g;
  EXPECT_GE(edits.size(), 3u);
  if (edits.size() < 3) return g;
  EXPECT_EQ(edits.front().kind, HostEdit::Begin);
  EXPECT_EQ(edits.back().kind, HostEdit::End);
  g.id = edits.front().id;
  for (size_t i = 1; i + 1 < edits.size(); ++i) {
    EXPECT_EQ(edits[i].kind, HostEdit::Perform) << i;
    g.performs.push_back(edits[i].value);
  }
  for (const HostEdit& e : edits) {
    EXPECT_EQ(e.id, g.id);
    EXPECT_EQ(e.thread, std::this_thread::get_id());
  }
  return g;
}

class X11Input : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    REQUIRE_X();
    host_ = std::make_unique<X11Host>(bundle("Murkett"), GetParam());
    ASSERT_TRUE(host_->ok()) << host_->error();
    ASSERT_TRUE(pointer_.ok());
    ASSERT_TRUE(host_->window().waitForFirstFrame(host_->loop()));
    host_->handler().clear();
  }
  void TearDown() override {
    if (pointer_.ok()) pointer_.moveTo(2590, 1790);  // out of every later test's way
    host_.reset();
  }
  int px(double points) const { return int(std::lround(points * GetParam())); }
  void moveTo(double x, double y) {
    pointer_.moveTo(px(x), px(y));
    host_->pumpFor(15ms);
  }
  void press(unsigned button = 1) {
    pointer_.press(button);
    host_->pumpFor(15ms);
  }
  void release(unsigned button = 1) {
    pointer_.release(button);
    host_->pumpFor(15ms);
  }
  double value(sv::ParamID id) const { return host_->controller().getParamNormalized(id); }

  std::unique_ptr<X11Host> host_;
  Pointer pointer_;
};

TEST_P(X11Input, AKnobDragIsOneGestureWithTheTravelsValues) {
  struct Case {
    bool shift;
    double up, perPoint;  // points dragged upwards; travel per point
  };
  const Case cases[] = {{false, 45, 1.0 / 180}, {true, 60, 1.0 / 1200}, {false, -36, 1.0 / 180}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    host_->handler().clear();
    const double start = value(kFeedback);
    // Each press a little aside from the one before, so that none counts as a double click.
    const double x = kKnobX - 20 + 20 * double(i);
    moveTo(x, kKnobY);
    if (c.shift) pointer_.shift(true);
    press();
    for (int step = 1; step <= 3; ++step) moveTo(x, kKnobY - c.up * step / 3);
    release();
    if (c.shift) pointer_.shift(false);
    ASSERT_TRUE(host_->waitForEnds(1));
    host_->pumpFor(20ms);
    const Gesture g = oneGesture(host_->handler().edits());
    EXPECT_EQ(g.id, kFeedback);
    ASSERT_FALSE(g.performs.empty());
    std::string seen;
    for (double v : g.performs) seen += " " + std::to_string(v);
    EXPECT_NEAR(g.performs.back(), start + c.up * c.perPoint, 1e-5) << "shift " << c.shift << " up " << c.up << " from " << start << ":" << seen;
    EXPECT_NEAR(value(kFeedback), g.performs.back(), 1e-6);
  }
}

TEST_P(X11Input, ADragGoesOnOutsideTheWindowAndEndsOnReleaseThere) {
  moveTo(kKnobX, kKnobY);
  press();
  moveTo(kKnobX, 650);  // below the 596-point panel
  moveTo(kKnobX + 300, 800);
  release();
  ASSERT_TRUE(host_->waitForEnds(1));
  const Gesture g = oneGesture(host_->handler().edits());
  ASSERT_FALSE(g.performs.empty());
  EXPECT_EQ(g.performs.back(), 0.0);  // 330 points down: past the bottom of the travel
}

TEST_P(X11Input, ClosingTheEditorMidDragEndsTheGesture) {
  moveTo(kKnobX, kKnobY);
  press();
  moveTo(kKnobX, kKnobY - 20);
  host_->window().closeView();
  host_->pumpFor(30ms);
  release();
  const Gesture g = oneGesture(host_->handler().edits());
  EXPECT_EQ(g.id, kFeedback);
}

TEST_P(X11Input, APillClickSelects) {
  moveTo(syncCentre(5).x, syncCentre(5).y);
  press();
  release();
  ASSERT_TRUE(host_->waitForEnds(1));
  const Gesture g = oneGesture(host_->handler().edits());
  EXPECT_EQ(g.id, 1u);
  ASSERT_EQ(g.performs.size(), 1u);
  EXPECT_NEAR(g.performs[0], 5.0 / 7.0, 1e-6);
  // The window shows the choice: "1/4" lit, "Livre" in the idle colour now.
  host_->pumpFor(60ms);
  const ui::Snapshot s = host_->window().grab();
  auto idle = [&](ui::Point p) {
    const auto c = s.at(px(p.x), px(p.y));
    return std::abs(c.r - 0x3A) < 16 && std::abs(c.g - 0x17) < 16 && std::abs(c.b - 0x63) < 16;
  };
  EXPECT_FALSE(idle({syncCentre(5).x - 33, syncCentre(5).y}));
  EXPECT_TRUE(idle({syncCentre(0).x - 33, syncCentre(0).y}));
}

TEST_P(X11Input, AWheelStepMovesAKnobByOneNotch) {
  for (const auto& [button, notch] : {std::pair{4u, 0.02}, std::pair{5u, -0.02}}) {
    host_->handler().clear();
    const double start = value(kFeedback);
    moveTo(kKnobX, kKnobY);
    press(button);
    release(button);
    ASSERT_TRUE(host_->waitForEnds(1));
    const Gesture g = oneGesture(host_->handler().edits());
    EXPECT_EQ(g.id, kFeedback);
    ASSERT_EQ(g.performs.size(), 1u);
    EXPECT_NEAR(g.performs[0], start + notch, 1e-5) << button;
  }
}

TEST_P(X11Input, AnAltClickSetsTheDefaultAsOneGesture) {
  sv::ParameterInfo info{};
  ASSERT_EQ(host_->controller().getParameterInfo(kFeedback, info), sb::kResultOk);
  ASSERT_EQ(host_->controller().setParamNormalized(kFeedback, 0.9), sb::kResultOk);
  moveTo(kKnobX, kKnobY);
  pointer_.alt(true);
  press();
  release();
  pointer_.alt(false);
  ASSERT_TRUE(host_->waitForEnds(1));
  const Gesture g = oneGesture(host_->handler().edits());
  ASSERT_EQ(g.performs.size(), 1u);
  EXPECT_NEAR(g.performs[0], info.defaultNormalizedValue, 1e-5);
}

TEST_P(X11Input, MiddleAndRightClicksReachNoControl) {
  for (const unsigned button : {2u, 3u}) {
    moveTo(syncCentre(4).x, syncCentre(4).y);
    press(button);
    release(button);
    moveTo(kKnobX, kKnobY);
    press(button);
    moveTo(kKnobX, kKnobY - 40);
    release(button);
  }
  host_->pumpFor(100ms);
  EXPECT_TRUE(host_->handler().edits().empty());
}

TEST_P(X11Input, ADoubleClickSetsTheDefault) {
  sv::ParameterInfo info{};
  ASSERT_EQ(host_->controller().getParameterInfo(kFeedback, info), sb::kResultOk);
  ASSERT_EQ(host_->controller().setParamNormalized(kFeedback, 0.9), sb::kResultOk);
  moveTo(kKnobX, kKnobY);
  // Both clicks reach the server at once: a loaded machine must not pull them apart.
  pointer_.press();
  pointer_.release();
  pointer_.press();
  pointer_.release();
  ASSERT_TRUE(host_->waitForEnds(2));
  const std::vector<HostEdit> edits = host_->handler().edits();
  // The first click is a gesture without a change; the second sets the default.
  ASSERT_GE(edits.size(), 5u);
  EXPECT_EQ(edits.back().kind, HostEdit::End);
  EXPECT_NEAR(edits[edits.size() - 2].value, info.defaultNormalizedValue, 1e-5);
  EXPECT_NEAR(value(kFeedback), info.defaultNormalizedValue, 1e-5);
}

// Override-redirect windows mapped on the root: the tool tips.
int toolTipsShown(Display* d) {
  ::Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return -1;
  int shown = 0;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, kids[i], &a) && a.override_redirect && a.map_state == IsViewable) ++shown;
  }
  if (kids != nullptr) XFree(kids);
  return shown;
}

TEST_P(X11Input, AKnobsToolTipShowsWhileThePointerRestsOnIt) {
  Display* d = host_->window().display();
  moveTo(kKnobX, kKnobY);
  moveTo(kKnobX + 2, kKnobY);
  EXPECT_EQ(toolTipsShown(d), 0);  // not yet
  ASSERT_TRUE(host_->pumpUntil([&] { return toolTipsShown(d) == 1; }, 3s));
  moveTo(kKnobX + 40, kKnobY + 30);
  EXPECT_EQ(toolTipsShown(d), 0);  // moving hides it
  press();
  release();
  host_->pumpFor(1000ms);
  EXPECT_EQ(toolTipsShown(d), 0);  // a click does too, until the pointer moves and rests again
}

INSTANTIATE_TEST_SUITE_P(Scales, X11Input, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param == 1 ? std::string("1x") : std::string("2x"); });

// Files dragged from another program onto Umbravel's recording target: a local WAV file is
// imported inside one gesture on parameter 0; a drag of plain text is refused at every step.
TEST(X11Drops, AFileDroppedOnTheReverbIsImportedAndTextIsRefused) {
  REQUIRE_X();
  X11Host host(bundle("Umbravel"));
  ASSERT_TRUE(host.ok()) << host.error();
  ASSERT_TRUE(host.window().waitForFirstFrame(host.loop()));
  const unsigned long target = pluginWindow(host.window());
  ASSERT_NE(target, 0u);

  const fixtures::Folder dir;
  ASSERT_TRUE(dir.write("palmas.wav", fixtures::Clap{}));
  const std::string file = (dir.path / "palmas.wav").string();

  const std::unique_ptr<Display, int (*)(Display*)> sourceDisplay(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_NE(sourceDisplay, nullptr);
  vorlano::test::XdndSource source(sourceDisplay.get());
  const std::vector<std::pair<int, int>> overTarget = {{284, 399}};  // the recording target
  auto pump = [&] { host.loop().pump(); };

  const vorlano::test::XdndOutcome refused = source.play(target, {{"text/plain"}, "palmas", overTarget}, pump);
  EXPECT_FALSE(refused.finishedAccepted);
  for (const bool accepted : refused.statusAccepted) EXPECT_FALSE(accepted);
  host.pumpFor(50ms);
  EXPECT_TRUE(host.handler().edits().empty());

  const vorlano::test::XdndOutcome taken =
      source.play(target, {{"text/uri-list"}, "file://" + file + "\r\n", overTarget}, pump);
  EXPECT_EQ(taken.statusAccepted, std::vector<bool>{true});
  EXPECT_TRUE(taken.finishedAccepted);
  EXPECT_TRUE(taken.finishedWithCopy);
  ASSERT_TRUE(host.waitForEnds(1));
  EXPECT_EQ(oneGesture(host.handler().edits()).id, 0u);
}

// ---- lifecycle -------------------------------------------------------------------------------------------

size_t openDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

class X11Lifecycle : public ::testing::TestWithParam<const char*> {};

TEST_P(X11Lifecycle, OpeningAndClosingAHundredTimesLeavesNothing) {
  REQUIRE_X();
  vorlano::test::StartedBundle started(bundle(GetParam()));
  vorlano::host::RunLoop& loop = started.loop;
  vorlano::host::Instance* instance = started.instance.get();
  ASSERT_NE(instance, nullptr);
  std::string error;

  int cycles = 0;
  auto cycle = [&] {
    ++cycles;
    auto w = X11EditorWindow::open(instance->controller(), &loop, error);
    ASSERT_NE(w, nullptr) << error << " (cycle " << cycles << ")";
    ASSERT_TRUE(w->waitForFirstFrame(loop));
    loop.pump();
    EXPECT_EQ(w->children(), 1);
    w->closeView();
    EXPECT_EQ(w->children(), 0);
  };
  for (int i = 0; i < 3; ++i) cycle();
  loop.pump();
  const size_t fds = openDescriptors(), handlers = loop.eventHandlers(), timers = loop.timers();
  const size_t heap = mallinfo2().uordblks;
  for (int i = 0; i < 100 && !HasFatalFailure(); ++i) cycle();
  loop.pump();
  EXPECT_EQ(openDescriptors(), fds);
  EXPECT_EQ(loop.eventHandlers(), handlers);
  EXPECT_EQ(loop.timers(), timers);
  // One editor holds megabytes (its pictures and bitmaps); a hundred cycles may move the heap
  // by allocator slack only.
  const double grown = double(mallinfo2().uordblks) - double(heap);
  EXPECT_LT(grown, 256.0 * 1024) << grown << " bytes more after 100 cycles";
}

INSTANTIATE_TEST_SUITE_P(Editors, X11Lifecycle, ::testing::ValuesIn(kProducts));

TEST(X11Embedding, TheReReadAfterAProgramChangeOrAStateComesOnTheRunLoopsThread) {
  REQUIRE_X();
  X11Host host(bundle("Murkett"));
  ASSERT_TRUE(host.ok()) << host.error();
  ASSERT_TRUE(host.window().waitForFirstFrame(host.loop()));
  std::vector<uint8_t> state;
  ASSERT_TRUE(host.instance()->saveState(state));
  const auto program = host.instance()->programChangeParameter();
  ASSERT_TRUE(program.has_value());
  ASSERT_EQ(host.controller().setParamNormalized(*program, 1.0), sb::kResultOk);
  ASSERT_EQ(host.instance()->loadState(state), sb::kResultOk);
  auto restarts = [&] {
    size_t n = 0;
    for (const HostEdit& e : host.handler().edits()) n += e.kind == HostEdit::Restart;
    return n;
  };
  ASSERT_TRUE(host.pumpUntil([&] { return restarts() >= 2; }));
  for (const HostEdit& e : host.handler().edits()) EXPECT_EQ(e.thread, std::this_thread::get_id());
}

TEST(X11Embedding, AHostThatReleasesThePluginBeforeTheViewIsSafe) {
  REQUIRE_X();
  X11Host host(bundle("Murkett"));
  ASSERT_TRUE(host.ok()) << host.error();
  ASSERT_TRUE(host.window().waitForFirstFrame(host.loop()));
  host.releasePlugin();
  Pointer pointer;
  ASSERT_TRUE(pointer.ok());
  pointer.moveTo(int(kKnobX), int(kKnobY));
  pointer.press(4);
  pointer.release(4);
  pointer.press();
  pointer.moveTo(int(kKnobX), int(kKnobY) - 30);
  host.pumpFor(150ms);
  pointer.release();
  host.pumpFor(150ms);
  EXPECT_EQ(host.window().children(), 1);
  host.closeWindow();
  host.loop().pump();
  pointer.moveTo(2590, 1790);
}

}  // namespace
}  // namespace x11test
