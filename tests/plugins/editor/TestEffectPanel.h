// The test effect's editor: a small panel with every control of the editor toolkit, used by the
// toolkit's tests through the real VST 3 path and by the host tool's snapshots.
//
// Layout (600 × 420, top-left points): a stage over the whole panel with the title "EFEITO DE
// TESTE"; the "Ganho" knob (parameter 0, big) and the "Mix" knob (parameter 2); three pills for
// "Modo" (parameter 1: Limpo, Sujo, Mudo); a radio button (Modo = 1), a toggle (Modo) and an
// action button; the "SURTAR!" randomiser (Ganho and Mix); a switch that stands in for the
// system's reduce-motion setting; the logo.
//
// The panel answers accessibility with a readout of its own clock, for tests that reach it only
// through the host's view tree: "refreshes=N timers=T t=SECONDS reduce=0|1", T being the timers
// on the module's main run loop.
//
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/editor/Button.h"
#include "framework/editor/Freak.h"
#include "framework/editor/Knob.h"
#include "framework/editor/Panel.h"
#include "framework/editor/Pill.h"
#include "framework/editor/Stage.h"
#include "framework/editor/ViewFactory.h"

namespace testeditor {

namespace ed = vorlano::editor;

constexpr ui::Size kPanelSize{600, 420};

// Frames of the layout, for the tests.
constexpr ui::Rect kGanhoFrame{30, 110, 180, 226};
constexpr ui::Rect kMixFrame{220, 110, 106, 112};
constexpr ui::Rect kPillFrames[3] = {{340, 120, 110, 34}, {340, 160, 110, 34}, {340, 200, 110, 34}};
constexpr ui::Rect kRadioFrame{470, 120, 110, 34};
constexpr ui::Rect kToggleFrame{470, 160, 110, 34};
constexpr ui::Rect kActionFrame{470, 200, 110, 34};
constexpr ui::Rect kFreakFrame{340, 250, 136, 46};
constexpr ui::Rect kMotionFrame{486, 256, 100, 34};
constexpr ui::Rect kLogoFrame{520, 16, 64, 64};
// The title's placement on the stage.
constexpr ed::TitlePlacement kTitlePlacement{420, 30, 70};

class TestEffectKnob_vst3 final : public ed::Knob {
 public:
  using ed::Knob::Knob;
  std::string valueText() const override;
};

class TestEffectPill_vst3 final : public ed::Pill {
 public:
  explicit TestEffectPill_vst3(const ui::Rect& frame);
  std::string accessibilityPrefix() const override { return "Modo "; }
};

class TestEffectButton_vst3 final : public ed::Button {
 public:
  using ed::Button::Button;
  void act() override;
};

class TestEffectFreak_vst3 final : public ed::Freak {
 public:
  using ed::Freak::Freak;
  void freak() override;
};

// Ganho from −24 to 24 dB and Mix from 0 to 100 %, each in its own gesture.
void testEffectFreak(AudioUnit au);

// The stand-in for the system's reduce-motion setting: a check box that flips it.
class MotionSwitch final : public ui::View {
 public:
  explicit MotionSwitch(const ui::Rect& frame);
  bool isFlipped() const override { return true; }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
  void mouseDown(const ui::Event&) override { flip(); }
  ui::AccessibilityValue accessibilityValue() const override;
  bool accessibilityPerformPress() override {
    flip();
    return true;
  }

 private:
  void flip();
};

class TestEffectStage_vst3 final : public ed::Stage {
 public:
  using ed::Stage::Stage;
  static constexpr int kW = 150, kH = 105;
  void prepare() override;
  ui::Point deform(const ed::Dot& d) const override;
  void tick(double t);

 private:
  void paint();
};

class TestEffectPanel_vst3 final : public ed::Panel {
 public:
  explicit TestEffectPanel_vst3(AudioUnit au);
  void refresh() override;

  double animationTime() const { return t_; }
  int refreshes() const { return refreshes_; }
  ui::AccessibilityValue accessibilityValue() const override;

 private:
  std::array<double, 3> seen_{-1, -1, -1};
  double t_ = 0.1;
  int refreshes_ = 0;
  std::shared_ptr<TestEffectStage_vst3> stage_;
};

class TestEffectViewFactory_vst3 final : public ed::ViewFactory {
 public:
  std::string description() const override { return "Efeito de Teste Ação"; }
  std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size) override;
};

}  // namespace testeditor
