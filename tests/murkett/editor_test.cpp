// The Murkett editor's views on a live component instance in a headless window: the panel's
// refresh rules, the time knob's enabled state, the sync selectors' gestures, the eyes and the
// stage as the panel drives them.
#include <gtest/gtest.h>

#include <utility>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "framework/editor/KnobMath.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/workspace.h"
#include "platform/ui/bitmap_context.h"
#include "plugins/murkett/editor/MurkettEyeArt.h"
#include "plugins/murkett/editor/MurkettEyeTrain.h"
#include "plugins/murkett/editor/MurkettEyes.h"
#include "plugins/murkett/editor/MurkettKnob.h"
#include "plugins/murkett/editor/MurkettPanel.h"
#include "plugins/murkett/editor/MurkettStage.h"
#include "plugins/murkett/editor/MurkettSync.h"
#include "plugins/murkett/editor/MurkettViewFactory.h"
#include "plugins/murkett/editor/ParallelDraw.h"
#include "plugins/murkett/editor/RetainedShapeLayer.h"
#include "tests/support/ComponentHost.h"
#include "tests/murkett/MurkettTestUnit.h"
#include "tests/support/EditRecorder.h"
#include "tests/support/HostClock.h"

namespace {

using namespace murkett::editor;
using vorlano::test::murkettComponent;

using vorlano::test::Edit;

class MurkettEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    vorlano::test::drainMainQueue();
    ASSERT_EQ(unit.set(kAudioUnitProperty_HostCallbacks, clock.callbacks(false)), noErr);
    ASSERT_EQ(unit.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input), noErr);
    ASSERT_EQ(AudioUnitInitialize(unit.au), noErr);
    events.emplace(unit.au, 6);
    open();
  }
  void TearDown() override {
    window.reset();
    panel.reset();
    events.reset();
    ui::setAccessibilityDisplayShouldReduceMotion(false);
  }

  void open() {
    panel = std::make_shared<MurkettPanel_vst3>(unit.au);
    window = std::make_unique<ui::Window>(kPanelSize);
    window->setContentView(panel);
  }
  // One panel tick.
  void tick() { ui::RunLoop::main().runFor(vorlano::editor::kRefreshInterval); }
  // Tempo changes reach the component on its next render.
  void render() { ASSERT_EQ(vorlano::test::render(unit.au, 64, io.buffers(64)), noErr); }
  std::vector<Edit> takeEdits() { return events->take(); }
  // A point of a view's frame, in window coordinates (the panel is at the window's origin).
  ui::Point at(const ui::View& v, double dx, double dy) const {
    return window->pointFromTopLeft({v.frame().x() + dx, v.frame().y() + dy});
  }

  vorlano::test::HostClock clock;
  vorlano::test::StereoIO io{64};
  vorlano::test::Unit unit{murkettComponent()};
  std::optional<vorlano::test::EditRecorder> events;
  std::shared_ptr<MurkettPanel_vst3> panel;
  std::unique_ptr<ui::Window> window;
};

// ---- layout -----------------------------------------------------------------------------------------

TEST_F(MurkettEditor, FactoryMakesTheFixedSizePanel) {
  MurkettViewFactory_vst3 factory;
  EXPECT_EQ(factory.description(), "Delay Distort Tov");
  EXPECT_EQ(factory.interfaceVersion(), 0u);
  const auto view = factory.uiViewForAudioUnit(unit.au, {100, 100});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 860, 596}));
  EXPECT_TRUE(view->isFlipped());
}

TEST_F(MurkettEditor, LayoutFromBackToFront) {
  const auto& views = panel->subviews();
  ASSERT_EQ(views.size(), 1u + 2u + 8u + 5u + 1u);
  EXPECT_EQ(views[0].get(), &panel->stage());
  EXPECT_EQ(views[0]->frame(), (ui::Rect{0, 0, 860, 596}));
  EXPECT_EQ(views[1]->frame(), (ui::Rect{20, 100, 820, 194}));  // the display
  EXPECT_EQ(views[2].get(), &panel->eyes());
  const char* labels[8] = {"Livre", "1/16", "1/8 T", "1/8", "1/8 pont.", "1/4", "1/4 pont.", "1/2"};
  for (int i = 0; i < 8; ++i) {
    const auto& s = *panel->syncSelectors()[size_t(i)];
    EXPECT_EQ(views[size_t(3 + i)].get(), &s);
    EXPECT_EQ(s.frame(), (ui::Rect{38 + 98.5 * i, 330, 94.5, 36}));
    EXPECT_EQ(s.label(), labels[i]);
    EXPECT_EQ(s.param(), 1u);
    EXPECT_EQ(s.accessibilityLabel(), std::string("Sincronizar ") + labels[i]);
  }
  const AudioUnitParameterID params[5] = {0, 2, 3, 4, 5};
  const char* names[5] = {"Tempo", "Feedback", "Drive", "Tom", "Mix"};
  for (int i = 0; i < 5; ++i) {
    const auto& k = *panel->knobs()[size_t(i)];
    EXPECT_EQ(views[size_t(11 + i)].get(), &k);
    EXPECT_EQ(k.frame(), (ui::Rect{40 + 156.0 * i, 388, 156, 170}));
    EXPECT_EQ(k.param(), params[i]);
    EXPECT_EQ(k.accessibilityLabel(), names[i]);
  }
  EXPECT_EQ(&panel->timeKnob(), panel->knobs()[0].get());
  EXPECT_EQ(views[16]->frame(), (ui::Rect{774, 16, 66, 66}));
  EXPECT_EQ(views[16]->accessibilityLabel(), "VORLANO");
  // The backdrops let clicks through to the controls and to the panel.
  EXPECT_EQ(window->hitTest(window->pointFromTopLeft({400, 200})), panel.get());
  EXPECT_EQ(window->hitTest(at(*panel->knobs()[2], 78, 82)), panel->knobs()[2].get());
}

// ---- refresh ----------------------------------------------------------------------------------------

TEST_F(MurkettEditor, OpensShowingCurrentValuesAndEyes) {
  // The constructor's refresh already read the component and built the eyes.
  EXPECT_EQ(panel->seen()[0], 350);
  EXPECT_EQ(panel->seenDelay(), 0.35);
  EXPECT_EQ(panel->eyes().eyes().size(), 6u);  // the dry eye and echoes 1 to 5
  EXPECT_EQ(panel->eyes().eyeLayers().size(), 6u);
  EXPECT_TRUE(panel->timeKnob().enabled());
  EXPECT_EQ(panel->knobs()[2]->valueText(), "18,0 dB");
  EXPECT_EQ(panel->knobs()[3]->valueText(), "4,5 kHz");
  EXPECT_EQ(panel->knobs()[0]->valueText(), "350 ms");
}

TEST_F(MurkettEditor, RebuildsOnlyWhenSomethingChanged) {
  tick();
  const auto before = panel->eyes().eyeLayers();
  unit.setParam(2, 0);  // feedback 0: the dry eye and one echo
  tick();
  EXPECT_EQ(panel->eyes().eyes().size(), 2u);
  EXPECT_EQ(panel->eyes().eyeLayers().size(), 2u);
  EXPECT_EQ(panel->eyes().eyeLayers()[0], before[0]);  // layers are reused
  // The dry eye's look did not change: its bitmap is kept; the repeat's level did not either.
  EXPECT_EQ(panel->eyes().drawnLastRebuild(), 0);
  unit.setParam(0, 500);  // a delay change only moves the eyes
  tick();
  EXPECT_EQ(panel->eyes().drawnLastRebuild(), 0);
  EXPECT_DOUBLE_EQ(panel->eyes().eyeLayers()[1]->position().x, 80 + 0.5 * 231.25);
  unit.setParam(5, 60);  // a mix change redraws both
  tick();
  EXPECT_EQ(panel->eyes().drawnLastRebuild(), 2);
}

TEST_F(MurkettEditor, TempoAloneChangesTheTimeKnobAndEyes) {
  unit.setParam(1, 5);  // "1/4": one beat
  tick();
  EXPECT_FALSE(panel->timeKnob().enabled());
  EXPECT_EQ(panel->timeKnob().valueText(), "500 ms");
  EXPECT_DOUBLE_EQ(panel->eyes().delay(), 0.5);
  // The pointer sits at 500 ms on the square-root scale.
  EXPECT_NEAR(vorlano::editor::clampUnit(panel->timeKnob().posFor(panel->timeKnob().shown())),
              std::sqrt(480.0 / 1980.0), 1e-9);
  clock.tempo = 60;
  render();
  tick();
  EXPECT_EQ(panel->seenDelay(), 1.0);
  EXPECT_EQ(panel->timeKnob().valueText(), "1000 ms");
  EXPECT_DOUBLE_EQ(panel->eyes().delay(), 1.0);
  // Back to "Livre": live again, showing the stored time.
  unit.setParam(1, 0);
  tick();
  EXPECT_TRUE(panel->timeKnob().enabled());
  EXPECT_EQ(panel->timeKnob().valueText(), "350 ms");
}

TEST_F(MurkettEditor, HiddenWindowGetsNoRefresh) {
  tick();
  window->setVisible(false);
  const double t = panel->animationTime();
  unit.setParam(2, 10);
  ui::RunLoop::main().runFor(0.5);
  EXPECT_EQ(panel->animationTime(), t);
  EXPECT_EQ(panel->seen()[2], 45);
  window->setVisible(true);
  tick();
  EXPECT_EQ(panel->seen()[2], 10);
}

// ---- the time knob ----------------------------------------------------------------------------------

TEST_F(MurkettEditor, DisabledTimeKnobIgnoresEveryInput) {
  unit.setParam(1, 5);
  tick();
  takeEdits();
  MurkettKnob_vst3& k = panel->timeKnob();
  ASSERT_FALSE(k.enabled());
  EXPECT_FALSE(k.isAccessibilityEnabled());
  const ui::Point p = at(k, 78, 82);
  window->mouseDown(p);
  window->mouseDragged({p.x, p.y + 90});
  window->mouseUp({p.x, p.y + 90});
  window->mouseDown(p, 0, 2);  // double-click: the default
  window->mouseUp(p);
  window->mouseDown(p, ui::kModifierOption);
  window->mouseUp(p);
  window->scrollWheel(p, 3, false);
  k.accessibilityPerformIncrement();
  k.accessibilityPerformDecrement();
  EXPECT_TRUE(takeEdits().empty());
  EXPECT_EQ(unit.param(0), 350);
}

TEST_F(MurkettEditor, GestureHeldWhenTheHostSyncsIsClosedOnMouseUp) {
  MurkettKnob_vst3& k = panel->timeKnob();
  const ui::Point p = at(k, 78, 82);
  window->mouseDown(p);
  window->mouseDragged({p.x, p.y + 18});  // a tenth of the travel up
  unit.setParam(1, 3);                    // the host switches to "1/8" meanwhile
  tick();
  ASSERT_FALSE(k.enabled());
  window->mouseDragged({p.x, p.y + 60});  // ignored while disabled
  EXPECT_TRUE(k.gestureOpen());
  window->mouseUp({p.x, p.y + 60});
  EXPECT_FALSE(k.gestureOpen());
  const std::vector<Edit> e = takeEdits();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0], (Edit{kAudioUnitEvent_BeginParameterChangeGesture, 0, 0}));
  EXPECT_EQ(e[1].kind, kAudioUnitEvent_ParameterValueChange);
  EXPECT_EQ(e[2], (Edit{kAudioUnitEvent_EndParameterChangeGesture, 0, 0}));
}

TEST_F(MurkettEditor, TimeKnobDragFollowsTheSquareRootLaw) {
  MurkettKnob_vst3& k = panel->timeKnob();
  unit.setParam(0, 20);
  const ui::Point p = at(k, 78, 82);
  window->mouseDown(p);
  window->mouseDragged({p.x, p.y + 90});  // half the travel
  window->mouseUp({p.x, p.y + 90});
  EXPECT_NEAR(unit.param(0), 515, 1e-3);
  tick();
  EXPECT_EQ(k.valueText(), "515 ms");
}

// ---- sync selectors ---------------------------------------------------------------------------------

TEST_F(MurkettEditor, SyncClickIsOneGestureAndRedrawsKnobsAndSelectors) {
  window->render();  // clears every needs-display mark
  takeEdits();
  MurkettSync_vst3& quarter = *panel->syncSelectors()[5];
  window->mouseDown(at(quarter, 47, 18));
  window->mouseUp(at(quarter, 47, 18));
  const std::vector<Edit> e = takeEdits();
  const std::vector<Edit> expected = {
      {kAudioUnitEvent_BeginParameterChangeGesture, 1, 0},
      {kAudioUnitEvent_ParameterValueChange, 1, 5},
      {kAudioUnitEvent_EndParameterChangeGesture, 1, 0},
  };
  EXPECT_EQ(e, expected);
  for (const auto& k : panel->knobs()) EXPECT_TRUE(k->needsDisplay());
  for (const auto& s : panel->syncSelectors()) EXPECT_TRUE(s->needsDisplay());
  EXPECT_FALSE(panel->eyes().needsDisplay());
  EXPECT_TRUE(quarter.selected());
  EXPECT_FALSE(panel->syncSelectors()[0]->selected());
  // Pressing it again through accessibility sends the same complete gesture.
  EXPECT_TRUE(quarter.accessibilityPerformPress());
  EXPECT_EQ(takeEdits(), expected);
}

// ---- eyes and stage as the panel drives them --------------------------------------------------------

TEST_F(MurkettEditor, NoEyeAtAllLeavesTicksHarmless) {
  unit.setParam(5, 100);
  unit.setParam(0, 2000);
  clock.tempo = 20;
  unit.setParam(1, 7);  // "1/2" at 20 bpm: 6 s, capped to 4 s
  render();
  tick();
  EXPECT_TRUE(panel->eyes().eyes().empty());
  EXPECT_TRUE(panel->eyes().eyeLayers().empty());
  ui::RunLoop::main().runFor(0.5);  // ticks with no eye
  EXPECT_TRUE(panel->eyes().eyes().empty());
  // A fresh panel on these settings: its first refresh ticks the eyes before any exists.
  open();
  EXPECT_TRUE(panel->eyes().eyes().empty());
}

TEST_F(MurkettEditor, PulseAndSwayFollowTheAnimationTime) {
  unit.setParam(3, 40);  // full drive: every repeat melts
  tick();
  const MurkettEyes_vst3& eyes = panel->eyes();
  const double t = panel->animationTime();
  const double period = pulsePeriod(eyes.eyes().back().echo, eyes.delay());
  for (size_t j = 0; j < eyes.eyes().size(); ++j) {
    const Eye& e = eyes.eyes()[j];
    const double swell = pulseSwell(t, period, eyes.delay(), e.echo, false);
    EXPECT_EQ(eyes.eyeLayers()[j]->affineTransform(), eyeTransform(e.echo, e.melt, t, swell)) << j;
  }
  // Reduced motion: no pulse, the sway at 8 % speed.
  ui::setAccessibilityDisplayShouldReduceMotion(true);
  tick();
  const double t2 = panel->animationTime();
  EXPECT_NEAR(t2 - t, 0.04 * 0.08, 1e-9);
  const Eye& dry = eyes.eyes()[0];
  EXPECT_TRUE(eyes.eyeLayers()[0]->affineTransform().isIdentity()) << dry.echo;
}

TEST_F(MurkettEditor, StageDirtFollowsTheDrive) {
  unit.setParam(3, 0);
  for (int i = 0; i < 40; ++i) tick();
  ASSERT_NEAR(panel->stage().dirt(), 0, 1e-4);
  unit.setParam(3, 40);
  tick();  // sees the change; the stage follows from the next tick
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_NEAR(panel->stage().dirt(), 1 - std::pow(0.75, 5), 1e-3);
}

TEST_F(MurkettEditor, TitlePathsStayUntilTheDirtMovesVisibly) {
  MurkettStage_vst3& stage = panel->stage();
  for (int i = 0; i < 60; ++i) tick();  // settled at the default drive
  const double drawn = stage.drawnDirt();
  ASSERT_NEAR(drawn, 18.0 / 40, 0.005);
  const ui::Path before = stage.titleLayers()[5]->path();
  tick();
  EXPECT_EQ(stage.drawnDirt(), drawn);
  EXPECT_EQ(stage.titleLayers()[5]->path().elements().size(), before.elements().size());
  EXPECT_EQ(stage.titleLayers()[5]->path().elements()[100].points[0], before.elements()[100].points[0]);
  unit.setParam(3, 20);  // 0.5: the smoothed dirt crosses the threshold within a few ticks
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_NE(stage.drawnDirt(), drawn);
}

}  // namespace

namespace {

// ---- pictures kept or cropped must look as the plain drawing --------------------------------------

// The whole 2W × 2H canvas drawn as one bitmap, as an eye was first specified.
ui::Snapshot wholeCanvas(const EyeLook& look) {
  const EyeExtent e = eyeExtent(look.size);
  ui::BitmapContext bitmap(4 * e.w, 4 * e.h, ui::PixelLayout::ARGB32LEPremultiplied);
  bitmap.context().translate(0, 4 * e.h);
  bitmap.context().scale(2, -2);
  eyeAt(bitmap.context(), {double(e.w), double(e.h)}, look);
  return bitmap.makeImage()->snapshot();
}

TEST(MurkettEyePicture, CropKeepsEveryDrawnPixel) {
  const EyeLook looks[] = {
      {eyeSize(std::sqrt(0.65)), 0, 0.8, 0},  // the dry eye at the defaults
      {58, 1.0, 1.0, 3},                      // the largest, fully melted, long lashes
      {30, 0.7, 0.15, 11},
      {6, 0.5, 0.5, 40},                      // no lashes
      {3, 0.2, 0.5, 60},                      // no iris either
  };
  std::vector<uint32_t> scratch;
  for (const EyeLook& look : looks) {
    SCOPED_TRACE(look.size);
    const ui::Snapshot whole = wholeCanvas(look);
    const EyePicture picture = drawEyePicture(look, scratch);
    ASSERT_NE(picture.image, nullptr);
    const ui::Snapshot part = picture.image->snapshot();
    const int x0 = int(picture.box.x() * 2), y0 = int(picture.box.y() * 2);
    ASSERT_EQ(part.width, int(picture.box.width() * 2));
    ASSERT_EQ(part.height, int(picture.box.height() * 2));
    int drawnInside = 0;
    for (int y = 0; y < whole.height; ++y)
      for (int x = 0; x < whole.width; ++x) {
        const auto p = whole.at(x, y);
        const bool inside = x >= x0 && x < x0 + part.width && y >= y0 && y < y0 + part.height;
        if (!inside) {
          ASSERT_EQ(p.a, 0) << x << "," << y;
          continue;
        }
        ASSERT_EQ(p, part.at(x - x0, y - y0)) << x << "," << y;
        drawnInside += p.a != 0;
      }
    EXPECT_GT(drawnInside, 0);
    // The box leaves a rim of untouched pixels, so filtering at its edge sees transparency.
    for (int x = 0; x < part.width; ++x) EXPECT_EQ(part.at(x, 0).a, 0);
  }
}

// A flipped root layer over a view, holding one shape layer, rendered in its own window.
struct OneShape {
  std::shared_ptr<ui::View> view = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 120});
  std::shared_ptr<ui::Layer> root = ui::Layer::make();
  ui::Window window{{300, 120}, 1};
  explicit OneShape(std::shared_ptr<ui::ShapeLayer> shape, double scale) {
    window.setBackingScaleFactor(scale);
    window.setBackgroundColor(ui::Color::rgb(0x335577));
    view->setWantsLayer(true);
    root->setFrame(view->bounds());
    root->setGeometryFlipped(true);
    view->layer()->addSublayer(root);
    shape->setFrame(root->bounds());
    shape->setLineJoin(ui::LineJoin::Round);
    shape->setLineWidth(9);
    shape->setStrokeColor(ui::Color::rgb(0xFF1E8C));
    shape->setFillColor(ui::Color::rgb(0xFFF6DC, 0.7));
    root->addSublayer(shape);
    window.setContentView(view);
  }
};

ui::Path wavyPath(double phase) {
  ui::Path p;
  p.moveTo({20, 60});
  for (int i = 1; i <= 400; ++i) p.lineTo({20 + i * 0.65, 60 + 35 * std::sin(i * 0.07 + phase) * std::cos(i * 0.013)});
  p.close();
  return p;
}

int largestDifference(const ui::Snapshot& a, const ui::Snapshot& b) {
  int worst = a.width == b.width && a.height == b.height ? 0 : 255;
  for (size_t i = 0; worst < 255 && i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return worst;
}

TEST(MurkettRetainedShapeLayer, LooksLikeThePlainLayerAndRedrawsOnChange) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto retained = RetainedShapeLayer::make();
    auto plainShape = ui::ShapeLayer::make();
    OneShape kept(retained, scale), reference(plainShape, scale);
    plainShape->setPath(wavyPath(0));
    retained->setPath(wavyPath(0));
    const ui::Snapshot first = kept.window.render();
    EXPECT_FALSE(retained->lastRenderReused());
    EXPECT_LE(largestDifference(first, reference.window.render()), 2);
    // Unchanged: the kept pixels, exactly.
    EXPECT_EQ(largestDifference(kept.window.render(), first), 0);
    EXPECT_TRUE(retained->lastRenderReused());
    // A new path or colour is drawn anew.
    retained->setPath(wavyPath(1));
    plainShape->setPath(wavyPath(1));
    EXPECT_LE(largestDifference(kept.window.render(), reference.window.render()), 2);
    EXPECT_FALSE(retained->lastRenderReused());
    retained->setStrokeColor(ui::Color::rgb(0x00E5FF));
    plainShape->setStrokeColor(ui::Color::rgb(0x00E5FF));
    EXPECT_LE(largestDifference(kept.window.render(), reference.window.render()), 2);
    EXPECT_FALSE(retained->lastRenderReused());
    // Prepared ahead of the render (as the stage does after a title rebuild), the render only
    // composites, and shows the new path.
    retained->setPath(wavyPath(2));
    plainShape->setPath(wavyPath(2));
    RetainedShapeLayer::prepareAll({retained});
    EXPECT_LE(largestDifference(kept.window.render(), reference.window.render()), 2);
    EXPECT_TRUE(retained->lastRenderReused());
  }
}

// The eye train composites its eye layers on several threads, each into a strip of the window:
// the picture must be the one of the same layers as plain sublayers of a plain masked root, with
// turned, sheared, overlapping pictures crossing the strips and the rounded corners.
TEST(MurkettEyeTrain, LooksLikeThePlainLayers) {
  std::vector<uint32_t> pixels(64 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t a = (x + y) % 7 == 0 ? 0x80 : 0xFF;  // some translucent pixels, premultiplied below
      const uint32_t r = uint32_t(x * 4) * a / 255, g = uint32_t(y * 5) * a / 255, b = uint32_t(255 - x * 2) * a / 255;
      pixels[size_t(y * 64 + x)] = a << 24 | r << 16 | g << 8 | b;
    }
  const auto image = ui::Image::fromPixels(pixels.data(), 64, 48, 64 * 4, ui::PixelLayout::ARGB32LEPremultiplied);
  ASSERT_TRUE(image);
  auto dress = [&](ui::Layer& root) {
    root.setFrame({5, 5, 290, 110});
    root.setGeometryFlipped(true);
    root.setMasksToBounds(true);
    root.setCornerRadius(27);
  };
  auto eyes = [&](ui::Layer& into) {
    for (int k = 0; k < 24; ++k) {
      auto eye = ui::Layer::make();
      eye->setBounds({0, 0, 32.0 + k % 5 * 6, 24.0 + k % 3 * 5});
      eye->setContents(image);
      eye->setPosition({8 + k * 12.3, 20 + (k % 4) * 24.7});
      eye->setAffineTransform({std::cos(0.2 * k), std::sin(0.2 * k), 0.3 - std::sin(0.2 * k), std::cos(0.2 * k), 0, 0});
      into.insertSublayer(eye, 0);
    }
  };
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    auto render = [&](bool train) {
      auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 300, 120});
      view->setWantsLayer(true);
      ui::Window window({300, 120}, scale);
      window.setBackgroundColor(ui::Color::rgb(0x335577));
      if (train) {
        auto root = std::make_shared<EyeTrainLayer>();
        dress(*root);
        eyes(root->train());
        view->layer()->addSublayer(root);
      } else {
        auto root = ui::Layer::make();
        dress(*root);
        eyes(*root);
        view->layer()->addSublayer(root);
      }
      window.setContentView(view);
      return window.render();
    };
    const ui::Snapshot plain = render(false);
    EXPECT_LE(largestDifference(render(true), plain), 2);  // a step of rounding where clips meet
  }
}

}  // namespace

// An exception inside a drawing job never leaves a helper thread (it would end the host): the
// job is drawn again on the calling thread, and one that fails there reaches the caller only
// after every helper has been joined.
TEST(MurkettParallelDraw, FailuresOnHelpersAreRedrawnAndTheCallersReachIt) {
  constexpr size_t kJobs = 64;
  if (helpersFor(kJobs, 3, 1) == 0) GTEST_SKIP() << "one core: no helper threads";
  std::vector<std::atomic<int>> done(kJobs);
  std::vector<std::atomic<unsigned>> by(kJobs);
  std::vector<std::atomic<bool>> failed(kJobs);
  std::atomic<int> thrown{0};
  drawInParallel(kJobs, 3, 1, [&](size_t i, unsigned worker) {
    if (worker != 0) {
      // Every helper fails its first job, whichever that is.
      thread_local bool first = true;
      if (std::exchange(first, false)) {
        failed[i] = true;
        ++thrown;
        throw std::bad_alloc();
      }
    } else {
      // The caller waits (a while at most) until a helper has met its failure, so that on a
      // loaded machine the caller cannot take every job before a helper starts.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (thrown.load() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    ++done[i];
    by[i] = worker;
  });
  EXPECT_GT(thrown.load(), 0) << "no helper took a job";
  for (size_t i = 0; i < kJobs; ++i) {
    EXPECT_EQ(done[i].load(), 1) << i;
    if (failed[i]) {
      EXPECT_EQ(by[i].load(), 0u) << i;
    }
  }
  // The caller's own failure: every helper finishes its jobs and is joined, then it is thrown.
  std::atomic<int> finished{0};
  EXPECT_THROW(drawInParallel(kJobs, 3, 1,
                              [&](size_t, unsigned worker) {
                                if (worker == 0) throw std::bad_alloc();
                                std::this_thread::sleep_for(std::chrono::microseconds(200));
                                ++finished;
                              }),
               std::bad_alloc);
  EXPECT_GT(finished.load(), 0);
}
