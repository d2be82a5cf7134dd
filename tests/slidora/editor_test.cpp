// The Slidora editor: the slide's arithmetic and palette directly, then the panel on a live
// component instance in a headless window, where a press on the slide must reach the engine's
// slide voice and the marker must follow what the engine reports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/ui/run_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/workspace.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/EyesMath.h"
#include "plugins/slidora/editor/SlideMath.h"
#include "plugins/slidora/editor/SlidoraEyes.h"
#include "plugins/slidora/editor/SlidoraButton.h"
#include "plugins/slidora/editor/Surpresa.h"
#include "plugins/slidora/editor/SlidoraKnob.h"
#include "plugins/slidora/editor/SlidoraKnobMath.h"
#include "plugins/slidora/editor/SlidoraColours.h"
#include "plugins/slidora/editor/SlidoraPanel.h"
#include "plugins/slidora/editor/SlidoraSlide.h"
#include "plugins/slidora/editor/SlidoraStage.h"
#include "plugins/slidora/editor/SlidoraStageMath.h"
#include "plugins/slidora/editor/SlidoraViewFactory.h"
#include "tests/support/ComponentHost.h"

// Declared by hand with C linkage so the unmangled name links to the plug-in's entry point. Its
// address is handed to registerComponent below, which lets the tests open the instrument without
// installing it.
extern "C" AudioComponentPlugInInterface* SlidoraFactory(const AudioComponentDescription*);

namespace {

using namespace slidora::editor;

// ---- arithmetic --------------------------------------------------------------------------------

TEST(SlidoraSlideMath, PointerToPitch) {
  // x is in points from the slide's left edge, and free is the Shift state that turns off the pull
  // towards whole notes.
  struct Case {
    double x;
    bool free;
    double pitch;
  };
  // With a width of 968 the strip runs from 22 to 946, so 924 points cover 36 semitones. Pitch
  // 60.25 lands at 22 + 24.25/36 · 924 ≈ 644.4. Without Shift that point reads 60 + 0.5 · 0.5^2.2
  // ≈ 60.109: the quarter tone is drawn towards the note, while a half stays a half.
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
  // The property carries hundredths of a semitone as a whole number: 60.1088 becomes 6010.88 and
  // rounds to 6011.
  EXPECT_EQ(slideValue(60 + 0.5 * std::pow(0.5, 2.2)), 6011u);
}

TEST(SlidoraSlideMath, PropertyValueAndMarker) {
  EXPECT_EQ(slideValue(36), 3600u);
  EXPECT_EQ(slideValue(72), 7200u);
  EXPECT_EQ(slideValue(60.004), 6000u);
  // The value rounds to the nearest hundredth instead of truncating, so 60.005 already goes up
  // while 60.004 stays at 6000.
  EXPECT_EQ(slideValue(60.005), 6001u);
  EXPECT_EQ(slideValue(0), 0u);
  EXPECT_EQ(slideValue(-3), 0u);
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the cast. It
  // comes out as 0, the same as zero and negative pitches.
  EXPECT_EQ(slideValue(NAN), 0u);
  // The marker's centre is held between 14 and width − 14, then 11 is taken off to get its left
  // edge. So 13.9 is treated as 14 and gives 3, and 1200 is treated as 954 and gives 943.
  EXPECT_EQ(markerLeft(13.9, 968), 3);
  EXPECT_EQ(markerLeft(14, 968), 3);
  EXPECT_EQ(markerLeft(500, 968), 489);
  EXPECT_EQ(markerLeft(1200, 968), 968 - 14 - 11);
}

TEST(SlidoraPalette, EntriesAndBlends) {
  for (int i = 0; i < 7; ++i) {
    // The tiny offset keeps i / 7.0 from rounding to just under entry i and landing in the
    // previous blend. Its effect on a channel is far below the 1e-6 tolerance.
    const Rgb c = paletteRgb(i / 7.0 + 1e-12);
    EXPECT_NEAR(c.r, kAcid[i] >> 16 & 255, 1e-6) << i;
    EXPECT_NEAR(c.g, kAcid[i] >> 8 & 255, 1e-6) << i;
    EXPECT_NEAR(c.b, kAcid[i] & 255, 1e-6) << i;
  }
  // Halfway between violet and pink: the loop closes.
  const Rgb mid = paletteRgb(6.5 / 7);
  // The last entry blends back into the first: red is (138 + 255) / 2 = 196.5.
  EXPECT_NEAR(mid.r, (0x8A + 0xFF) / 2.0, 1e-6);
  EXPECT_NEAR(mid.b, (0xFF + 0x8F) / 2.0, 1e-6);
  // Whole turns repeat, negative positions too.
  EXPECT_NEAR(paletteRgb(-0.25).g, paletteRgb(0.75).g, 1e-9);
}

TEST(SlidoraKnobMath, ValueTexts) {
  struct Case {
    AudioUnitParameterID param;
    double value;
    const char* text;
  };
  // Espiral is rounded to whole semitones before the text is chosen, so 0.4 reads as 0 and gets
  // the word for it. Volume at −0.04 rounds to zero and must not keep its minus sign. Decimals use
  // a comma.
  const Case cases[] = {
      {slidora::kEspiral, 0, "reta"},     {slidora::kEspiral, 7, "+7 st"},  {slidora::kEspiral, -4.6, "-5 st"},
      {slidora::kEspiral, 0.4, "reta"},   {slidora::kVolume, -0.04, "0,0 dB"}, {slidora::kVolume, -12.5, "-12,5 dB"},
      {slidora::kVolume, 6, "6,0 dB"},    {slidora::kVara, 35, "35%"},      {slidora::kViagem, 99.6, "100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(knobValueText(c.param, c.value), c.text) << c.param << " " << c.value;
  EXPECT_EQ(knobStep(slidora::kEspiral), 1);
  EXPECT_EQ(knobStep(slidora::kVolume), 1);
  EXPECT_EQ(knobStep(slidora::kBrilho), 5);
}

TEST(SlidoraSurpresa, DrawsWithinRangeOrSwitchesOff) {
  // The row is picked by position, so the assertion after it stops the test if the table is
  // reordered, before any range is checked against the wrong parameter.
  const SurpresaRow& espiral = kSurpresa[10];
  ASSERT_EQ(espiral.param, slidora::kEspiral);
  // The second argument runs from 0 to 10000 across the row's range. The third decides whether the
  // effect is drawn at all: for this row 499 passes and 500 fails.
  EXPECT_EQ(surpresaValue(espiral, 10000, 0), 12);
  EXPECT_EQ(surpresaValue(espiral, 0, 499), -12);
  EXPECT_EQ(surpresaValue(espiral, 5210, 499), 1);  // -12 + 24 · 0.521 = 0.504: whole semitones
  EXPECT_EQ(surpresaValue(espiral, 10000, 500), 0) << "failed its chance: no pitch step";
  EXPECT_DOUBLE_EQ(surpresaValue(kSurpresa[0], 5000, 999), 45);  // Vara always draws
  // The Surpresa button must leave loudness and Solo alone, which holds only while neither
  // parameter has a row here.
  for (const SurpresaRow& row : kSurpresa) {
    EXPECT_NE(row.param, slidora::kVolume);
    EXPECT_NE(row.param, slidora::kSolo);
  }
}

TEST(SlidoraEyesMath, GridHitsOpeningAndLids) {
  // 276 × 236: columns 69 apart, odd columns 18 points lower.
  EXPECT_EQ(eyeCentre(0, 276, 236), (ui::Point{34.5, 236.0 / 6 - 9}));
  // Eyes are numbered along the rows, four to a row, so 5 is the second column of the second row:
  // 1.5 · 69 = 103.5 across, and 118 + 9 down.
  EXPECT_EQ(eyeCentre(5, 276, 236), (ui::Point{103.5, 236.0 / 2 + 9}));
  for (int i = 0; i < kEyeCount; ++i) EXPECT_EQ(eyeAt(eyeCentre(i, 276, 236), 276, 236), i);
  EXPECT_EQ(eyeAt({69, 236.0 / 3}, 276, 236), -1) << "the gap between eyes";
  float pop = 0;
  // Opening is much quicker than closing: four steps take the eye from 0 past 0.97, while one
  // closing step only brings 1 down to 0.85.
  for (int k = 0; k < 4; ++k) pop = popStep(pop, true);
  EXPECT_GT(pop, 0.97f);
  EXPECT_EQ(lidFor(3, 10, pop), 0) << "wide open while playing";
  EXPECT_NEAR(popStep(1, false), 0.85f, 1e-6);
  EXPECT_EQ(lidFor(0, 0, 0), 1) << "phase 0 blinks";
  // A lid of 0 is open and 1 is shut. At rest it hovers around 0.3, here 0.3 + 0.12 · 0.644 ≈
  // 0.377.
  EXPECT_NEAR(lidFor(0, 1, 0), 0.3 + 0.12 * std::sin(0.7), 1e-6);
}

TEST(SlidoraStageMath, GhostsOrbitWiderWhenLoudAndTripping) {
  EXPECT_DOUBLE_EQ(ghostAmplitude(0, 0), 5);
  EXPECT_DOUBLE_EQ(ghostAmplitude(3, 1), 28);  // the level counts up to 1
  // Ghost h moves 0.55 · amp · (h + 1) along x at its phase and grows 3 (h + 1) on each side.
  const double t = 0.7;
  for (int h = 0; h < 7; ++h) {
    const ui::Rect f = ghostFrame(h, t, 1, 1);
    // The height grows by 2.2 (h + 1) on each side, less than the width does. For h = 2 the frame
    // is 717 + 18 = 735 wide and 250 + 13.2 = 263.2 high.
    const double k = h + 1;
    EXPECT_NEAR(f.x(), -8 + 0.55 * 28 * k * std::cos(0.8 * t + 0.35 * h) - 3 * k, 1e-9) << h;
    EXPECT_NEAR(f.y(), 117 + 0.45 * 28 * k * std::sin(1.1 * t + 0.35 * h) - 2.2 * k, 1e-9) << h;
    EXPECT_NEAR(f.width(), 717 + 6 * k, 1e-9);
    EXPECT_NEAR(f.height(), 250 + 4.4 * k, 1e-9);
  }
}

TEST(SlidoraStageMath, TitleWavesAroundItsBand) {
  // At t 0 and trip 0, a baseline point of the first glyph's origin: x 34 + 5 sin 0, y 84 + 29 · 0.84.
  const ui::Point p = titlePoint(0, 0, 0, 400, 0, 0);
  EXPECT_NEAR(p.x, 34, 1e-9);
  EXPECT_NEAR(p.y, 84 + 29 * 0.84, 1e-9);
  // In the middle the word is 1.26 / 0.84 times taller than at its ends.
  const double mid = titlePoint(0, 0, 200, 400, 0, 0).y - titlePoint(0, 58, 200, 400, 0, 0).y;
  const double end = titlePoint(0, 0, 0, 400, 0, 0).y - titlePoint(0, 58, 0, 400, 0, 0).y;
  EXPECT_NEAR(mid / end, 1.26 / 0.84, 0.02);
  // A straight segment becomes four.
  ui::Path line;
  line.moveTo({0, 0});
  line.lineTo({40, 0});
  const ui::Path bent = titlePath({{line, 0}}, 400, 1, 0.5);
  // One move plus the four pieces of the split line.
  EXPECT_EQ(bent.elements().size(), 5u);
}

TEST(SlidoraStageMath, PlasmaIsOpaqueShadedPaletteAndWrapsItsTime) {
  PlasmaMaps maps;
  buildPlasmaMaps(maps);
  // Must be fatal, because the fixed index below and the paint buffers rely on this size.
  ASSERT_EQ(maps.radius.size(), size_t(kPlasmaW) * kPlasmaH);
  // The pixel nearest the swirl centre (664, 248): x 265, y 99.
  EXPECT_LT(maps.radius[99 * kPlasmaW + 265], 2.0f);
  const auto lut = paletteTable();
  EXPECT_EQ(lut[0], kAcid[0]);
  std::vector<uint32_t> a(maps.radius.size()), b(a.size());
  const auto& sine = vorlano::editor::sineTable();
  paintPlasma(maps, sine.data(), lut.data(), 12.5, 0.3, 0.2, a.data());
  // Fatal, so a bad frame reports one pixel instead of flooding the log.
  for (uint32_t p : a) ASSERT_EQ(p >> 24, 0xFFu);
  // 2012.5 is 12.5 plus one full period. Both values are exact in binary, so the two pictures can
  // be compared bit for bit.
  paintPlasma(maps, sine.data(), lut.data(), 2012.5, 0.3, 0.2, b.data());
  EXPECT_EQ(a, b) << "the plasma's time wraps at 2000";
}

// ---- the slide on a live instance --------------------------------------------------------------

AudioComponent slidoraComponent() {
  // The static makes registration happen once, on the first call; later fixtures reuse the same
  // component.
  static AudioComponent c = vorlano::test::registerComponent(
      {kAudioUnitType_MusicDevice, fourCC("SlDr"), fourCC("ToV3"), 0, 0},
      CFSTR("VORLANO VST3: Slidora"), &SlidoraFactory);
  return c;
}

// Gives each test its own initialised unit with the panel in a window. Gestures reach the engine
// at the next render(), and the panel picks up the engine's state at the next tick(), so tests
// must act, render and tick in that order.
class SlidoraEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sample rate is set before initialising, since a unit's format is normally fixed from
    // then on. A fatal failure here makes gtest skip the test body.
    ASSERT_EQ(unit.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
    ASSERT_EQ(AudioUnitInitialize(unit.au), noErr);
    panel = std::make_shared<SlidoraPanel_vst3>(unit.au);
    window = std::make_unique<ui::Window>(kPanelSize);
    window->setContentView(panel);
  }
  // 256 frames are about 5.3 ms at 48 kHz. The assertion leaves only this helper, so the calling
  // test carries on after a failure.
  void render() { ASSERT_EQ(vorlano::test::render(unit.au, 256, io.buffers(256)), noErr); }
  void tick() { ui::RunLoop::main().runFor(vorlano::editor::kRefreshInterval); }
  ui::Point onSlide(double pitch) const {
    // Uses the forward mapping that slidePitch inverts, then moves from slide to panel to window
    // coordinates. The window has the panel's size, so panel points serve as points from its top
    // left.
    return window->pointFromTopLeft({kSlideFrame.x() + slideX(pitch, kSlideFrame.width()), kSlideFrame.midY()});
  }
  float enginePitch() { return readEstado(unit.au).pitch; }

  // Declared first and so destroyed last: the panel works on unit.au and has to be gone before the
  // unit is.
  vorlano::test::Unit unit{slidoraComponent()};
  vorlano::test::StereoIO io{256};
  // Shared with the window, so the panel can still be inspected after the window has dropped it.
  std::shared_ptr<SlidoraPanel_vst3> panel;
  std::unique_ptr<ui::Window> window;
};

TEST_F(SlidoraEditor, FactoryAndLayout) {
  SlidoraViewFactory_vst3 factory;
  EXPECT_EQ(factory.description(), "Slidora");
  // The requested 10 × 10 is not honoured; the view comes back at the panel's fixed size.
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

TEST_F(SlidoraEditor, StageWithoutThePictureShowsNoHornAndMovesNothing) {
  SlidoraStage_vst3 stage({0, 0, kPanelSize.width, kPanelSize.height});
  stage.prepare();
  EXPECT_TRUE(stage.ghosts().empty());
  EXPECT_EQ(stage.horn(), nullptr);
  stage.tick(5, 1, 1);
  // One tick from 0 towards 1 covers a quarter of the way for the level and a tenth for the trip,
  // so the trip builds up more slowly.
  EXPECT_NEAR(stage.level(), 0.25, 1e-12);
  EXPECT_NEAR(stage.trip(), 0.1, 1e-12);
  // With the picture: seven ghosts under the untinted horn, which stays put.
  SlidoraStage_vst3 withPhoto({0, 0, kPanelSize.width, kPanelSize.height});
  // Only frames, opacity and the number of layers are checked, so the picture's contents do not
  // matter.
  const uint8_t opaque[4 * 4 * 4] = {255, 255, 255, 255};
  withPhoto.setPhoto(ui::Image::fromPixels(opaque, 4, 4, 16, ui::PixelLayout::ARGB32LEPremultiplied));
  withPhoto.prepare();
  ASSERT_EQ(withPhoto.ghosts().size(), 7u);
  ASSERT_NE(withPhoto.horn(), nullptr);
  withPhoto.tick(5, 0, 0);
  EXPECT_EQ(withPhoto.horn()->frame(), kHornFrame);
  // Level and trip were ticked towards 0 and stay there, so the expected frame can be computed
  // with zeros, at the smallest orbit of 5.
  const ui::Rect g = withPhoto.ghosts()[2]->frame(), want = ghostFrame(2, 5, 0, 0);
  EXPECT_NEAR(g.x(), want.x(), 1e-9);
  EXPECT_NEAR(g.y(), want.y(), 1e-9);
  EXPECT_NEAR(g.width(), want.width(), 1e-9);
  EXPECT_DOUBLE_EQ(withPhoto.ghosts()[0]->opacity(), 0.88);
}

TEST_F(SlidoraEditor, EspiralKnobMovesInWholeSemitonesAndDoubleClickRestoresTheDefault) {
  std::vector<SlidoraKnob_vst3*> knobs;
  for (const auto& v : panel->subviews())
    if (auto* k = dynamic_cast<SlidoraKnob_vst3*>(v.get())) knobs.push_back(k);
  ASSERT_EQ(knobs.size(), 14u);
  SlidoraKnob_vst3* espiral = nullptr;
  SlidoraKnob_vst3* vara = nullptr;
  for (auto* k : knobs) {
    if (k->param() == slidora::kEspiral) espiral = k;
    if (k->param() == slidora::kVara) vara = k;
  }
  ASSERT_TRUE(espiral && vara);
  const ui::Point p = window->pointFromTopLeft({espiral->frame().midX(), espiral->frame().midY()});
  window->mouseDown(p);
  // Window y grows upwards, so adding to it turns the knob up: 24 · 23 / 180 = 3.07, stored as 3.
  window->mouseDragged({p.x, p.y + 23});  // 23/180 of the travel: 3.07 semitones
  EXPECT_EQ(unit.param(slidora::kEspiral), 3);
  window->mouseUp({p.x, p.y + 23});
  EXPECT_EQ(espiral->valueText(), "+3 st");
  // Moved away from its default of 35 first, otherwise the double click would have nothing to
  // restore.
  unit.setParam(slidora::kVara, 80);
  const ui::Point q = window->pointFromTopLeft({vara->frame().midX(), vara->frame().midY()});
  window->mouseDown(q, 0, 2);
  window->mouseUp(q);
  EXPECT_EQ(unit.param(slidora::kVara), 35);
  EXPECT_TRUE(espiral->accessibilityPerformIncrement());
  EXPECT_EQ(unit.param(slidora::kEspiral), 4);
  // 0.3 alone would round to no change, so a small precise scroll has to count as a full step on
  // this knob.
  window->scrollWheel(p, 0.3, true);  // any upward delta: one semitone
  EXPECT_EQ(unit.param(slidora::kEspiral), 5);
  // 8/400 of a range of 100 is 2, which takes 35 to 37.
  window->scrollWheel(q, 1, false);  // one notch: 8/400 of the travel
  EXPECT_NEAR(unit.param(slidora::kVara), 37, 1e-4);
}

TEST_F(SlidoraEditor, ButtonsSelectRhythmToggleSoloAndSurprise) {
  std::vector<SlidoraButton_vst3*> buttons;
  for (const auto& v : panel->subviews())
    if (auto* b = dynamic_cast<SlidoraButton_vst3*>(v.get())) buttons.push_back(b);
  // The indices below follow the order of the subviews: 1 and 4 are rhythms, 5 draws the effects
  // and 6 is Solo.
  ASSERT_EQ(buttons.size(), 7u);
  auto click = [&](SlidoraButton_vst3* b) {
    const ui::Point p = window->pointFromTopLeft({b->frame().midX(), b->frame().midY()});
    window->mouseDown(p);
    window->mouseUp(p);
  };
  EXPECT_TRUE(buttons[1]->selected());
  click(buttons[4]);
  EXPECT_EQ(unit.param(slidora::kRitmo), 4);
  EXPECT_TRUE(buttons[4]->selected());
  EXPECT_FALSE(buttons[1]->selected());
  EXPECT_EQ(buttons[4]->accessibilityLabel(), "Eco em semicolcheia");
  click(buttons[6]);  // Solo on → off
  EXPECT_EQ(unit.param(slidora::kSolo), 0);
  // A value off the default, so a draw that touched the volume would show.
  unit.setParam(slidora::kVolume, -7);
  // A fixed seed makes the draw repeatable, though the checks below hold for whatever is drawn.
  ui::seedRandom(7);
  click(buttons[5]);
  EXPECT_EQ(unit.param(slidora::kVolume), -7);
  EXPECT_EQ(unit.param(slidora::kSolo), 0);
  const double espiral = unit.param(slidora::kEspiral);
  EXPECT_EQ(espiral, std::round(espiral));
  EXPECT_EQ(buttons[5]->accessibilityLabel(), "Surtar: sorteia os efeitos");
}

TEST_F(SlidoraEditor, EyeClickPlaysItsSoundOnceAndTheEyeOpens) {
  SlidoraEyes_vst3& eyes = panel->eyes();
  const ui::Point c = eyeCentre(2, kEyesFrame.width(), kEyesFrame.height());
  const ui::Point p = window->pointFromTopLeft({kEyesFrame.x() + c.x, kEyesFrame.y() + c.y});
  window->mouseDown(p);
  window->mouseDragged({p.x + 3, p.y});  // the same eye: no second note
  window->mouseUp({p.x + 3, p.y});
  // The release does not clear this at once: it still names the eye after mouseUp.
  EXPECT_EQ(eyes.held(), 2);
  // The sound starts in the engine only when a block is rendered, so the state must be read after
  // this.
  render();
  const Estado e = readEstado(unit.au);
  EXPECT_EQ(e.eyes[2], 1.0f);
  for (int i = 0; i < 12; ++i)
    if (i != 2) {
      EXPECT_EQ(e.eyes[size_t(i)], 0.0f) << i;
    }
  for (int k = 0; k < 4; ++k) tick();
  EXPECT_GT(eyes.pop(2), 0.9f);
  EXPECT_EQ(eyes.lid(2), 0);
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
  // pitch() goes back to 0 with the engine, while shown() keeps the last pitch that sounded.
  EXPECT_EQ(slide.pitch(), 0);
  EXPECT_GT(slide.shown(), 60.2f) << "the marker stays where the engine last played";
}

TEST_F(SlidoraEditor, ClosingMidDragReleasesTheNote) {
  window->mouseDown(onSlide(48));
  render();
  EXPECT_NEAR(enginePitch(), 48, 1e-3);
  // Taking the panel out of the window stands in for closing the editor with the button still
  // down; no mouseUp ever comes.
  window->setContentView(nullptr);
  EXPECT_FALSE(panel->slide().down());
  // No tick runs here, so the note can end only if the release was sent while the panel was being
  // removed.
  for (int i = 0; i < 4; ++i) render();
  EXPECT_EQ(enginePitch(), 0);
}

}  // namespace
