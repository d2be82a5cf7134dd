/*
 * Builds a small editor view whose controls edit an audio unit's parameters over an animated
 * background. The panel's constructor creates the stage first and the controls on top of it, then
 * runs one refresh by hand. Each refresh polls the parameters, redraws the controls if the poll
 * reports a change, advances the panel's clock and hands it to the stage, which repaints its
 * bitmap. The reduce-motion flag isn't stored in any view: the switch, its drawing and the panel's
 * readout all ask the ui layer for it.
 */
#include "tests/plugins/editor/TestEffectPanel.h"

#include <cmath>
#include <cstdio>

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "framework/editor/NumberText.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/path.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/workspace.h"

namespace testeditor {

namespace {

constexpr uint32_t kCream = 0xFFF6DC, kNight = 0x1A0533;
// The second and fourth entries match, so the cycle goes dark, middle, light, middle and wraps
// without a hard jump.
constexpr uint32_t kBands[4] = {0x24104A, 0x2E1559, 0x3A1B6B, 0x2E1559};
constexpr const char* kModeNames[3] = {"Limpo", "Sujo", "Mudo"};

}  // namespace

// ---- controls ----------------------------------------------------------------------------------

std::string TestEffectKnob_vst3::valueText() const {
  const double v = value();
  if (param_ == 0) return ed::decimalComma(v, 1) + " dB";
  return ed::decimalComma(v, 0) + "%";
}

TestEffectPill_vst3::TestEffectPill_vst3(const ui::Rect& frame) : ed::Pill(frame) {
  setStyle({ui::Color::rgb(0x123A4A), ui::Color::rgb(0x3C8295), ui::Color::rgb(0x071E2B)});
}

// Parameter 1 keeps its value. A draw of 0.75 gives 12 dB, or 75 % for the mix.
void testEffectFreak(AudioUnit au) {
  ed::editParameter(au, 0, -24 + 48 * ed::freakDraw());
  ed::editParameter(au, 2, 100 * ed::freakDraw());
}

void TestEffectButton_vst3::act() { testEffectFreak(au_); }

void TestEffectFreak_vst3::freak() { testEffectFreak(au_); }

MotionSwitch::MotionSwitch(const ui::Rect& frame) : ui::View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(ui::AccessibilityRole::CheckBox);
  setAccessibilityLabel("Reduzir movimento");
}

void MotionSwitch::flip() {
  ui::setAccessibilityDisplayShouldReduceMotion(!ui::accessibilityDisplayShouldReduceMotion());
  // Drawing reads the flag afresh, so the box shows the new state only once it is redrawn.
  setNeedsDisplay(true);
}

ui::AccessibilityValue MotionSwitch::accessibilityValue() const {
  return ui::AccessibilityValue::ofBool(ui::accessibilityDisplayShouldReduceMotion());
}

void MotionSwitch::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect box{4, bounds().height() / 2 - 7, 14, 14};
  ui::Path square;
  square.addRoundedRect(box, 3);
  ctx.fill(square, ui::Color::rgb(ui::accessibilityDisplayShouldReduceMotion() ? kCream : kNight));
  ctx.stroke(square, ui::Color::rgb(kCream), ui::StrokeStyle::plain(1.5));
  ed::drawText(ctx, "Reduzir", {22, bounds().height() / 2 - 8, bounds().width() - 22, 18},
               ed::editorFont("AvenirNext-Bold", 12), ui::Color::rgb(kCream));
}

// ---- stage -------------------------------------------------------------------------------------

void TestEffectStage_vst3::prepare() {
  prepareLayers();
  prepareBitmap(kW, kH);
  prepareTitle("EFEITO DE TESTE", 20, kTitlePlacement);
  letters_.push_back(rootShapeLayer(9, ui::Color::rgb(kNight), ui::Color::rgb(kNight)));
  letters_.push_back(rootShapeLayer(0, std::nullopt, ui::Color::rgb(kCream)));
  // The indices rely on the push order above and on letters_ having been empty: 0 is the dark copy
  // shifted by 3 both ways, 1 the cream one.
  letters_[0]->setPath(title(3, 3));
  letters_[1]->setPath(title(0, 0));
}

ui::Point TestEffectStage_vst3::deform(const ed::Dot& d) const {
  return {d.x, d.y + 3 * std::sin(0.024 * d.x)};
}

// Flat rings about the lower left that flow outwards with time, bent a little by a slow wave.
void TestEffectStage_vst3::paint() {
  // Wrapping at 2000 keeps float precision and doesn't show: 0.5 * 2000 is 250 whole cycles of
  // four bands, and 0.05 * 2000 is 100 whole turns of the sine.
  const float h = float(std::fmod(t_, 2000.0));
  // The added 4096 keeps the index positive and the mask drops whole turns: 0.25 turns gives entry
  // 1024.
  auto sine = [this](float turns) { return sin_[size_t(int((turns + 4096) * 4096)) & 4095]; };
  for (int i = 0; i < h_; ++i) {
    for (int j = 0; j < w_; ++j) {
      // Pixel centre to panel points, four per pixel, measured from (80, 330).
      const float x = (j + 0.5f) * 4 - 80, y = (i + 0.5f) * 4 - 330;
      const float r = std::sqrt(x * x + y * y);
      // A band is about 33 points wide. The 4096 keeps v positive, so the cast rounds down, and as
      // a multiple of 4 it leaves the band unchanged. At r = 100, h = 0: 3 + 0.38 + 4096 gives n =
      // 4099, band 3.
      const float v = 0.03f * r - 0.5f * h + 0.4f * sine(0.002f * r + 0.05f * h) + 4096;
      const int n = int(v);
      px_[size_t(i * w_ + j)] = 0xFF000000u | kBands[n & 3];
    }
  }
}

void TestEffectStage_vst3::tick(double t) {
  t_ = t;
  paint();
  showPixels();
}

// ---- panel -------------------------------------------------------------------------------------

TestEffectPanel_vst3::TestEffectPanel_vst3(AudioUnit au) : ed::Panel(au, kPanelSize, ed::kRefreshInterval) {
  setAccessibilityElement(true);
  setAccessibilityLabel("Efeito de Teste");
  stage_ = std::make_shared<TestEffectStage_vst3>(bounds());
  stage_->prepare();
  addSubview(stage_);
  knob<TestEffectKnob_vst3>(0, "Ganho", 0xFFD000, 50, kGanhoFrame);
  knob<TestEffectKnob_vst3>(2, "Mix", 0xFF1E8C, 27, kMixFrame);
  for (int i = 0; i < 3; ++i) pill<TestEffectPill_vst3>(1, i, kModeNames[i], 0x16C7B0, kPillFrames[i]);
  const struct {
    ui::Rect frame;
    int value;
    const char* label;
  } buttons[] = {{kRadioFrame, 1, "Sujo"}, {kToggleFrame, ed::Button::kToggle, "Sujar"},
                 {kActionFrame, ed::Button::kAction, "Sortear"}};
  for (const auto& b : buttons) {
    auto button = std::make_shared<TestEffectButton_vst3>(b.frame);
    button->setAu(au);
    button->setParam(1);
    button->setValue(b.value);
    button->setLabel(b.label);
    addSubview(button);
  }
  auto freak = std::make_shared<TestEffectFreak_vst3>(kFreakFrame);
  freak->setAu(au);
  addSubview(freak);
  addSubview(std::make_shared<MotionSwitch>(kMotionFrame));
  addLogo(kLogoFrame);
  // Must come last, since it ticks stage_; the readout therefore starts at refreshes=1.
  refresh();
}

void TestEffectPanel_vst3::refresh() {
  ++refreshes_;
  if (ed::pollParameters(au_, seen_)) redrawControls();
  t_ += animationStep();
  stage_->tick(t_);
}

ui::AccessibilityValue TestEffectPanel_vst3::accessibilityValue() const {
  char text[160];
  std::snprintf(text, sizeof text, "refreshes=%d timers=%zu t=%.9f reduce=%d", refreshes_,
                ui::RunLoop::main().timerCount(), t_, ui::accessibilityDisplayShouldReduceMotion() ? 1 : 0);
  return ui::AccessibilityValue::of(std::string(text));
}

std::shared_ptr<ui::View> TestEffectViewFactory_vst3::uiViewForAudioUnit(AudioUnit unit, ui::Size) {
  // The host's preferred size is ignored; the panel always takes kPanelSize.
  return std::make_shared<TestEffectPanel_vst3>(unit);
}

}  // namespace testeditor
