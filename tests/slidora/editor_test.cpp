// The Slidora editor: the slide's arithmetic and palette directly, then the panel on a live
// component instance in a headless window, where a press on the slide must reach the engine's
// slide voice and the marker must follow what the engine reports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/ui/run_loop.h"
#include "platform/ui/window.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/SlideMath.h"
#include "plugins/slidora/editor/SlidoraColours.h"
#include "plugins/slidora/editor/SlidoraPanel.h"
#include "plugins/slidora/editor/SlidoraSlide.h"
#include "plugins/slidora/editor/SlidoraViewFactory.h"
#include "tests/component/Host.h"

extern "C" AudioComponentPlugInInterface* SlidoraFactory(const AudioComponentDescription*);

namespace {

using namespace slidora::editor;

// ---- arithmetic --------------------------------------------------------------------------------

TEST(SlidoraSlideMath, PointerToPitch) {
  struct Case {
    double x;
    bool free;
    double pitch;
  };
  const double quarterAbove60 = slideX(60.25, 968);
  const Case cases[] = {
      {22, false, 36},  {946, false, 72},  // the strip's ends
      {-50, false, 36}, {2000, true, 72},  // clamped outside
      {slideX(60.5, 968), false, 60.5},    // halfway stays halfway
      {quarterAbove60, false, 60 + 0.5 * std::pow(0.5, 2.2)},
      {slideX(59.75, 968), false, 60 - 0.5 * std::pow(0.5, 2.2)},
      {quarterAbove60, true, 60.25},       // Shift: linear
  };
  for (const Case& c : cases) EXPECT_NEAR(slidePitch(c.x, 968, c.free), c.pitch, 1e-9) << c.x << " " << c.free;
  EXPECT_DOUBLE_EQ(slideX(36, 968), 22);
  EXPECT_DOUBLE_EQ(slideX(72, 968), 946);
  EXPECT_EQ(slideValue(60 + 0.5 * std::pow(0.5, 2.2)), 6011u);
}

TEST(SlidoraSlideMath, PropertyValueAndMarker) {
  EXPECT_EQ(slideValue(36), 3600u);
  EXPECT_EQ(slideValue(72), 7200u);
  EXPECT_EQ(slideValue(60.004), 6000u);
  EXPECT_EQ(slideValue(60.005), 6001u);
  EXPECT_EQ(slideValue(0), 0u);
  EXPECT_EQ(slideValue(-3), 0u);
  EXPECT_EQ(slideValue(NAN), 0u);
  EXPECT_EQ(markerLeft(13.9, 968), 3);
  EXPECT_EQ(markerLeft(14, 968), 3);
  EXPECT_EQ(markerLeft(500, 968), 489);
  EXPECT_EQ(markerLeft(1200, 968), 968 - 14 - 11);
}

TEST(SlidoraPalette, EntriesAndBlends) {
  for (int i = 0; i < 7; ++i) {
    const Rgb c = paletteRgb(i / 7.0 + 1e-12);
    EXPECT_NEAR(c.r, kAcid[i] >> 16 & 255, 1e-6) << i;
    EXPECT_NEAR(c.g, kAcid[i] >> 8 & 255, 1e-6) << i;
    EXPECT_NEAR(c.b, kAcid[i] & 255, 1e-6) << i;
  }
  // Halfway between violet and pink: the loop closes.
  const Rgb mid = paletteRgb(6.5 / 7);
  EXPECT_NEAR(mid.r, (0x8A + 0xFF) / 2.0, 1e-6);
  EXPECT_NEAR(mid.b, (0xFF + 0x8F) / 2.0, 1e-6);
  // Whole turns repeat, negative positions too.
  EXPECT_NEAR(paletteRgb(-0.25).g, paletteRgb(0.75).g, 1e-9);
}

// ---- the slide on a live instance --------------------------------------------------------------

AudioComponent slidoraComponent() {
  static AudioComponent c = testhost::registerComponent(
      {kAudioUnitType_MusicDevice, fourCC("SlDr"), fourCC("ToV3"), 0, 0},
      CFSTR("VORLANO VST3: Slidora"), &SlidoraFactory);
  return c;
}

class SlidoraEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(unit.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
    ASSERT_EQ(AudioUnitInitialize(unit.au), noErr);
    panel = std::make_shared<SlidoraPanel_vst3>(unit.au);
    window = std::make_unique<ui::Window>(kPanelSize);
    window->setContentView(panel);
  }
  void render() { ASSERT_EQ(testhost::render(unit.au, 256, io.buffers(256)), noErr); }
  void tick() { ui::RunLoop::main().runFor(vorlano::editor::kRefreshInterval); }
  ui::Point onSlide(double pitch) const {
    return window->pointFromTopLeft({kSlideFrame.x() + slideX(pitch, kSlideFrame.width()), kSlideFrame.midY()});
  }
  float enginePitch() { return readEstado(unit.au).pitch; }

  testhost::Unit unit{slidoraComponent()};
  testhost::StereoIO io{256};
  std::shared_ptr<SlidoraPanel_vst3> panel;
  std::unique_ptr<ui::Window> window;
};

TEST_F(SlidoraEditor, FactoryAndLayout) {
  SlidoraViewFactory_vst3 factory;
  EXPECT_EQ(factory.description(), "Slidora");
  auto view = factory.uiViewForAudioUnit(unit.au, {10, 10});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->frame().size, kPanelSize);
  EXPECT_TRUE(view->isFlipped());
  SlidoraSlide_vst3& slide = panel->slide();
  EXPECT_EQ(slide.frame(), kSlideFrame);
  EXPECT_EQ(window->toolTipAt(onSlide(50)).value_or(""),
            "Clique e arraste para tocar escorregando. Shift: sem grudar nas notas.");
  EXPECT_EQ(slide.accessibilityRole(), ui::AccessibilityRole::Image);
  EXPECT_EQ(slide.accessibilityLabel(), "Vara do trombone: clique e arraste para tocar escorregando");
}

TEST_F(SlidoraEditor, PressPlaysTheSlideAndTheMarkerFollowsTheEngine) {
  SlidoraSlide_vst3& slide = panel->slide();
  window->mouseDown(onSlide(60));
  EXPECT_TRUE(slide.down());
  EXPECT_EQ(slide.shown(), 0) << "the marker waits for the engine";
  render();
  EXPECT_NEAR(enginePitch(), 60, 1e-3);
  tick();
  EXPECT_NEAR(slide.shown(), 60, 1e-3);

  // A Shift drag follows the pointer linearly.
  window->mouseDragged(onSlide(64.25), ui::kModifierShift);
  render();
  render();
  tick();
  EXPECT_GT(slide.pitch(), 60.2f);

  window->mouseUp(onSlide(64.25));
  EXPECT_FALSE(slide.down());
  for (int i = 0; i < 4; ++i) render();
  EXPECT_EQ(enginePitch(), 0) << "release reaches the engine";
  tick();
  EXPECT_EQ(slide.pitch(), 0);
  EXPECT_GT(slide.shown(), 60.2f) << "the marker stays where the engine last played";
}

TEST_F(SlidoraEditor, ClosingMidDragReleasesTheNote) {
  window->mouseDown(onSlide(48));
  render();
  EXPECT_NEAR(enginePitch(), 48, 1e-3);
  window->setContentView(nullptr);
  EXPECT_FALSE(panel->slide().down());
  for (int i = 0; i < 4; ++i) render();
  EXPECT_EQ(enginePitch(), 0);
}

}  // namespace
