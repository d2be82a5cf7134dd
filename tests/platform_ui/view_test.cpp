// Views in a window: hit testing front to back, mouse capture, wheel and modifier delivery, the
// first click of an inactive window, window notifications, tool tips, accessibility, file drags
// and the file URIs they carry, display marks and the view class registry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform_ui/ui_test_support.h"

namespace ui::test {
namespace {

// Records what reaches it.
class Probe : public View {
 public:
  Probe(const Rect& frame, std::string name, bool flipped = true) : View(frame), name_(std::move(name)), flipped_(flipped) {}
  bool isFlipped() const override { return flipped_; }
  // Answering nullptr here also hides any subviews of the probe, because the base search that
  // would visit them is not run.
  View* hitTest(Point p) override { return passThrough ? nullptr : View::hitTest(p); }
  bool acceptsFirstMouse(const Event*) override { return firstMouse; }
  void mouseDown(const Event& e) override { log("down", e); }
  void mouseDragged(const Event& e) override { log("drag", e); }
  void mouseUp(const Event& e) override { log("up", e); }
  // A forwarded wheel event leaves no trace in this probe, so a test sees it only in the log of
  // whichever view finally handles it.
  void scrollWheel(const Event& e) override {
    if (forwardWheel) return View::scrollWheel(e);
    log("wheel", e);
  }
  // Relies on window() already holding the new state when the call comes: null is recorded as
  // leaving.
  void viewDidMoveToWindow() override { events.push_back(name_ + (window() ? ":in" : ":out")); }

  // Takes the drag if at least one file is audio; other files beside it do not spoil it. Drag
  // entries carry no view name, unlike the mouse and window entries.
  DragOperation draggingEntered(DraggingInfo& info) override {
    events.push_back("entered");
    return info.draggingPasteboard().readFileURLs({ContentType::audio()}).empty() ? DragOperation::None
                                                                                   : DragOperation::Copy;
  }
  void draggingExited(DraggingInfo&) override { events.push_back("exited"); }
  // front() needs a non-empty list. That holds because draggingEntered answers None when there is
  // no audio file, and a drag answered with None is not performed.
  bool performDragOperation(DraggingInfo& info) override {
    events.push_back("perform " + info.draggingPasteboard().readFileURLs({ContentType::audio()}).front());
    return true;
  }
  void draggingEnded(DraggingInfo&) override { events.push_back("ended"); }

  bool passThrough = false, firstMouse = true, forwardWheel = false;
  std::vector<std::string> events;
  // Position of the last logged mouse or wheel event in this view's own coordinates. Drags of
  // files and window changes leave it and lastEvent as they were.
  Point lastLocal;
  Event lastEvent;

 private:
  void log(const char* what, const Event& e) {
    events.push_back(name_ + ":" + what);
    lastLocal = convertFromWindow(e.locationInWindow);
    lastEvent = e;
  }
  std::string name_;
  bool flipped_;
};

// A 200 × 100 flipped panel with a control at its top left, a backdrop covering everything that
// lets clicks through, and a second control.
struct Panel {
  Window window{{200, 100}};
  std::shared_ptr<Probe> panel = std::make_shared<Probe>(Rect{0, 0, 200, 100}, "panel");
  std::shared_ptr<Probe> knob = std::make_shared<Probe>(Rect{10, 10, 50, 40}, "knob");
  std::shared_ptr<Probe> backdrop = std::make_shared<Probe>(Rect{0, 0, 200, 100}, "backdrop");
  std::shared_ptr<Probe> pill = std::make_shared<Probe>(Rect{100, 10, 80, 30}, "pill");
  // Subviews added later lie in front, so the order here is the stacking order. The logs are
  // emptied last because entering the window has already recorded an ":in" for the probes, and
  // tests compare whole event lists.
  Panel() {
    backdrop->passThrough = true;
    panel->addSubview(knob);
    panel->addSubview(backdrop);  // above the knob, yet clicks pass through it
    panel->addSubview(pill);
    window.setContentView(panel);
    for (auto* v : {panel.get(), knob.get(), backdrop.get(), pill.get()}) v->events.clear();
  }
  // Lets tests write positions from the top left, as the flipped panel does. In this window of
  // height 100, (20, 20) becomes (20, 80) in window coordinates.
  Point at(double x, double y) const { return window.pointFromTopLeft({x, y}); }
};

TEST(Views, HitTestingFindsTheTopmostViewThatAnswers) {
  Panel p;
  // The point is inside both the knob and the backdrop in front of it; the backdrop declines, so
  // the search goes on to the knob.
  EXPECT_EQ(p.window.hitTest(p.at(20, 20)), p.knob.get());
  EXPECT_EQ(p.window.hitTest(p.at(150, 20)), p.pill.get());
  EXPECT_EQ(p.window.hitTest(p.at(150, 80)), p.panel.get());
  // A hidden view is skipped, and the same point now falls through to the panel behind it.
  p.pill->setHidden(true);
  EXPECT_EQ(p.window.hitTest(p.at(150, 20)), p.panel.get());
  EXPECT_EQ(p.window.hitTest({-1, 50}), nullptr);
  // Window y grows upwards; a flipped view's y downwards from its top.
  EXPECT_EQ(p.knob->convertFromWindow(p.at(15, 12)), (Point{5, 2}));
  // Same frame as the knob but y grows upwards: 2 below the top of a view 40 high is 38 above its
  // bottom.
  auto unflipped = std::make_shared<Probe>(Rect{10, 10, 50, 40}, "plain", false);
  p.panel->addSubview(unflipped);
  EXPECT_EQ(unflipped->convertFromWindow(p.at(15, 12)), (Point{5, 38}));
  // Both views share a frame, so only the flip differs and 38 turns back into 40 - 38 = 2.
  EXPECT_EQ(unflipped->convertPointToView({5, 38}, p.knob.get()), (Point{5, 2}));
}

TEST(Views, TheViewThatGotTheMouseDownGetsTheDragsAndTheMouseUp) {
  Panel p;
  p.window.mouseDown(p.at(20, 20), kModifierShift, 2);
  p.window.mouseDragged(p.at(150, 20));  // over the pill now
  p.window.mouseDragged(p.at(300, -50));  // outside the window
  // Released over the pill, yet the knob gets it, since the press decided the receiver. The
  // release also ends the capture, which the null capture view below confirms.
  p.window.mouseUp(p.at(150, 20));
  EXPECT_EQ(p.knob->events, (std::vector<std::string>{"knob:down", "knob:drag", "knob:drag", "knob:up"}));
  EXPECT_TRUE(p.pill->events.empty());
  EXPECT_EQ(p.window.mouseCaptureView(), nullptr);
  p.window.mouseDragged(p.at(20, 20));  // no button held: nobody
  EXPECT_EQ(p.knob->events.size(), 4u);
  // The pointer position is still updated by a move that was delivered to nobody.
  EXPECT_EQ(p.window.mouseLocationOutsideOfEventStream(), p.at(20, 20));
}

TEST(Views, EventsCarryModifiersClickCountsAndWheelDeltas) {
  Panel p;
  p.window.mouseDown(p.at(20, 20), kModifierOption, 2);
  EXPECT_TRUE(p.knob->lastEvent.option());
  EXPECT_FALSE(p.knob->lastEvent.shift());
  EXPECT_EQ(p.knob->lastEvent.clickCount, 2);
  // The knob's origin is (10, 10) in the panel, so (20, 20) is (10, 10) inside it.
  EXPECT_EQ(p.knob->lastLocal, (Point{10, 10}));
  p.window.mouseUp(p.at(20, 20));
  p.window.scrollWheel(p.at(20, 20), 10, true, kModifierShift);
  EXPECT_EQ(p.knob->events.back(), "knob:wheel");
  EXPECT_TRUE(p.knob->lastEvent.hasPreciseScrollingDeltas);
  EXPECT_DOUBLE_EQ(p.knob->lastEvent.scrollingDeltaY, 10);
  // A view that does not handle the wheel passes it to its superview.
  p.pill->forwardWheel = true;
  // The last argument is what the event reports as isDirectionInvertedFromDevice; the false after
  // the delta marks it as not precise.
  p.window.scrollWheel(p.at(150, 20), -1, false, 0, 0, true);
  EXPECT_EQ(p.panel->events.back(), "panel:wheel");
  EXPECT_TRUE(p.panel->lastEvent.isDirectionInvertedFromDevice);
  EXPECT_FALSE(p.panel->lastEvent.hasPreciseScrollingDeltas);
}

TEST(Views, TheClickThatActivatesAWindowReachesOnlyViewsThatAcceptIt) {
  Panel p;
  p.knob->firstMouse = false;
  p.window.setActive(false);
  // The whole click is swallowed, press and release, but it still activates the window, so the
  // next press gets through.
  p.window.mouseDown(p.at(20, 20));
  p.window.mouseUp(p.at(20, 20));
  EXPECT_TRUE(p.knob->events.empty());
  EXPECT_TRUE(p.window.isActive());
  p.window.mouseDown(p.at(20, 20));
  EXPECT_EQ(p.knob->events.back(), "knob:down");
  // Ends the knob's capture, so that the next press is free to go to the pill.
  p.window.mouseUp(p.at(20, 20));
  p.window.setActive(false);
  p.window.mouseDown(p.at(150, 20));  // the pill accepts the first mouse
  EXPECT_EQ(p.pill->events.back(), "pill:down");
}

TEST(Views, SubtreesHearWhenTheyEnterAndLeaveAWindow) {
  // Held by pointer so that the window can be destroyed while the views live on.
  auto window = std::make_unique<Window>(Size{100, 100});
  auto parent = std::make_shared<Probe>(Rect{0, 0, 50, 50}, "parent");
  auto child = std::make_shared<Probe>(Rect{0, 0, 10, 10}, "child");
  parent->addSubview(child);
  EXPECT_TRUE(child->events.empty());  // no window yet
  // A window has a content view even before one is set.
  window->contentView()->addSubview(parent);
  EXPECT_EQ(child->window(), window.get());
  parent->removeFromSuperview();
  window->contentView()->addSubview(parent);
  // Destroying the window counts as leaving it: the views, kept alive by the test's own pointers,
  // hear ":out" and then report no window.
  window.reset();
  EXPECT_EQ(parent->events, (std::vector<std::string>{"parent:in", "parent:out", "parent:in", "parent:out"}));
  EXPECT_EQ(child->events, (std::vector<std::string>{"child:in", "child:out", "child:in", "child:out"}));
  EXPECT_EQ(child->window(), nullptr);
}

TEST(Views, ToolTipsComeFromRectanglesOrTheViewAndAccessibilityListsElements) {
  Panel p;
  p.knob->setToolTip("Arraste para cima ou para baixo.");
  // The rectangle covers the left 40 of the pill's 80 points, and the callback gets a point in the
  // pill's coordinates. Window x 105 is 5 inside the pill and gives the first text, 125 is 25 and
  // gives the second, and 170 is 70, outside the rectangle, so there is no tip.
  p.pill->addToolTipRect({0, 0, 40, 30}, [](Point at) { return at.x < 20 ? std::string("esquerda") : "meio"; });
  EXPECT_EQ(p.window.toolTipAt(p.at(20, 20)), "Arraste para cima ou para baixo.");
  EXPECT_EQ(p.window.toolTipAt(p.at(105, 20)), "esquerda");
  EXPECT_EQ(p.window.toolTipAt(p.at(125, 20)), "meio");
  EXPECT_EQ(p.window.toolTipAt(p.at(170, 20)), std::nullopt);
  p.knob->setAccessibilityElement(true);
  p.knob->setAccessibilityRole(AccessibilityRole::Slider);
  // The knob had to be declared an element, while an image view with a label is listed without
  // that and brings its own role. The panel, backdrop and pill are not listed.
  auto logo = std::make_shared<ImageView>(Rect{150, 50, 40, 40});
  logo->setAccessibilityLabel("VORLANO");
  p.panel->addSubview(logo);
  const auto elements = p.window.accessibilityElements();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0]->accessibilityRole(), AccessibilityRole::Slider);
  EXPECT_EQ(elements[1]->accessibilityLabel(), "VORLANO");
  EXPECT_EQ(elements[1]->accessibilityRole(), AccessibilityRole::Image);
  p.knob->setEnabled(false);
  EXPECT_FALSE(p.knob->isAccessibilityEnabled());
}

TEST(Views, FileDragsReachTheRegisteredViewBehindTheControls) {
  Panel p;
  // Only the panel is registered, so a drag over the knob or the pill is offered to the panel
  // behind them.
  p.panel->registerForDraggedTypes({PasteboardType::FileURL});
  // With no audio file the answer is None, and the drop then ends as "exited" in place of
  // "perform".
  EXPECT_EQ(p.window.dragEnter(p.at(20, 20), Pasteboard{{"/tmp/notes.txt"}, {}}), DragOperation::None);
  EXPECT_FALSE(p.window.dragDrop(p.at(20, 20)));
  EXPECT_EQ(p.panel->events, (std::vector<std::string>{"entered", "exited", "ended"}));
  p.panel->events.clear();
  // The upper-case extension still counts as audio, and the text file is filtered out, which makes
  // the WAV the first path performed.
  EXPECT_EQ(p.window.dragEnter(p.at(20, 20), Pasteboard{{"/tmp/notes.txt", "/tmp/Palma.WAV"}, {}}),
            DragOperation::Copy);
  // Going from the knob to the pill stays within the panel's drag, so there is no second "entered"
  // and the first answer stands.
  EXPECT_EQ(p.window.dragMove(p.at(150, 20)), DragOperation::Copy);
  EXPECT_TRUE(p.window.dragDrop(p.at(150, 20)));
  EXPECT_EQ(p.panel->events, (std::vector<std::string>{"entered", "perform /tmp/Palma.WAV", "ended"}));
  p.panel->events.clear();
  p.window.dragEnter(p.at(20, 20), Pasteboard{{"/tmp/a.aiff"}, {}});
  p.window.dragLeave();
  EXPECT_EQ(p.panel->events, (std::vector<std::string>{"entered", "exited", "ended"}));
  EXPECT_TRUE(p.knob->events.empty());
}

// What a file manager's uri-list becomes: local paths, percent-decoded; nothing for URIs that name
// no file of this machine.
TEST(Pasteboards, FileURIsGiveLocalPathsOnly) {
  // Zero-filled and passed one byte short, so the name is terminated even if it had to be cut.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  // An encoded %3F is a question mark within the path, while a bare one starts a query and is
  // refused. Cut-off or non-hex escapes, an encoded NUL, a foreign host and a relative path give
  // no path either.
  const struct {
    std::string uri;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///tmp/a%20b.wav", "/tmp/a b.wav"},
      {"FILE://localhost/tmp/x.flac", "/tmp/x.flac"},
      {std::string("file://") + host + "/tmp/here.wav", "/tmp/here.wav"},
      {"file:/tmp/short%C3%A7.wav", "/tmp/short\xC3\xA7.wav"},
      {"file:///tmp/100%25%3F.wav", "/tmp/100%?.wav"},
      {"file://elsewhere.example/tmp/x.wav", std::nullopt},
      {"http://example.com/x.wav", std::nullopt},
      {"file:///tmp/bad%2", std::nullopt},
      {"file:///tmp/bad%zz.wav", std::nullopt},
      {"file:///tmp/nul%00.wav", std::nullopt},
      {"file:///tmp/x.wav?query", std::nullopt},
      {"file://", std::nullopt},
      {"file:relative.wav", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(localPathOfFileURI(c.uri), c.path) << c.uri;
  // Lines may end in CRLF or a bare LF; the comment, the web address and the blank line add
  // nothing, and the order is kept.
  EXPECT_EQ(localPathsOfURIList("# a comment\r\nfile:///tmp/a.wav\r\nhttp://x/y\r\n\r\nfile:///tmp/b%20c.aiff\nfile:///tmp/d.ogg\0"),
            (std::vector<std::string>{"/tmp/a.wav", "/tmp/b c.aiff", "/tmp/d.ogg"}));
}

TEST(Views, RenderingClearsDisplayMarks) {
  Panel p;
  // A new window starts out marked, before anything has been rendered.
  EXPECT_TRUE(p.window.needsDisplay());
  p.window.render();
  EXPECT_FALSE(p.window.needsDisplay());
  // The rectangle is in the pill's own coordinates, and its sibling stays unmarked.
  p.pill->setNeedsDisplayInRect({0, 0, 10, 10});
  EXPECT_TRUE(p.pill->needsDisplay());
  EXPECT_EQ(p.pill->dirtyRect(), (Rect{0, 0, 10, 10}));
  EXPECT_FALSE(p.knob->needsDisplay());
  p.window.render();
  EXPECT_FALSE(p.pill->needsDisplay());
}

TEST(ViewRegistry, FactoriesAreFoundByNameOnce) {
  static int made = 0;  // the registry outlives the test
  const bool first = registerViewClass("ProbeViewFactory_vst3", [](void* au, Size) {
    ++made;
    auto v = std::make_shared<View>(Rect{0, 0, 860, 596});
    v->setAccessibilityLabel(au ? "with unit" : "without");
    return v;
  });
  EXPECT_TRUE(first);
  // A taken name is refused and the first factory stays, as the view made below shows; an empty
  // name is refused too.
  EXPECT_FALSE(registerViewClass("ProbeViewFactory_vst3", [](void*, Size) { return std::shared_ptr<View>(); }));
  EXPECT_FALSE(registerViewClass("", [](void*, Size) { return std::shared_ptr<View>(); }));
  EXPECT_FALSE(classFromString("OtherViewFactory_vst3"));
  const ViewFactory f = classFromString("ProbeViewFactory_vst3");
  ASSERT_TRUE(f);
  int unit = 0;
  // This factory ignores the size it is given and only checks whether the pointer is null.
  const auto view = f(&unit, Size{});
  EXPECT_EQ(view->frame().size, (Size{860, 596}));
  EXPECT_EQ(view->accessibilityLabel(), "with unit");
  // Neither registering nor looking up runs the factory; only the call above did.
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace ui::test
