/*
 * Builds all the editor's views in the constructor, then keeps them current through refresh().
 * Each pass polls the parameters into one shared array; the cabinet and the curve are reshaped and
 * the controls redrawn only after a change, while the animation step runs every time. That step
 * reads the meters, works out the awake flag and ticks the stage, the cabinet and the wave. It
 * takes HOT and Flanger from the shared array, so the poll has to come first.
 */
#include "plugins/hotvorlano/editor/HotVorlanoPanel.h"

#include <algorithm>

#include "framework/editor/DrawText.h"
#include "platform/ui/controls.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/workspace.h"
#include "plugins/hotvorlano/editor/HotVorlanoCab.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"
#include "plugins/hotvorlano/editor/HotVorlanoFreak.h"
#include "plugins/hotvorlano/editor/HotVorlanoKnob.h"
#include "plugins/hotvorlano/editor/HotVorlanoPill.h"
#include "plugins/hotvorlano/editor/HotVorlanoPlate.h"
#include "plugins/hotvorlano/editor/HotVorlanoStage.h"
#include "plugins/hotvorlano/editor/HotVorlanoWave.h"

namespace hotvorlano::editor {

namespace {

namespace ed = vorlano::editor;

struct KnobRow {
  AudioUnitParameterID param;
  const char* label;
};
struct Block {
  const char* title;
  uint32_t tint;
  double x, width;
  std::vector<KnobRow> knobs;
};

// The x and width of these blocks return as plain numbers in the pill rows and the flanger picture
// placed below them in the constructor, so moving a block means changing both places.
const Block kBlocks[4] = {
    {"GATE",      0xFFD000, 42,  200, {{kGate, "Corte"}, {kSoltura, "Soltura"}}},
    {"DISTORÇÃO", 0xFF5A36, 254, 156, {{kDrive, "Drive"}}},
    {"FLANGER",   0xB45CFF, 422, 260, {{kFlanger, "Quanto"}, {kVelocidade, "Velocidade"}, {kRedemoinho, "Redemoinho"}}},
    {"AMPLI",     0xFF4FA3, 694, 224, {{kGrave, "Grave"}, {kMedio, "Médio"}, {kAgudo, "Agudo"}}},
};

}  // namespace

HotVorlanoPanel_vst3::HotVorlanoPanel_vst3(AudioUnit au) : Panel(au, kPanelSize, ed::kRefreshInterval) {
  setWantsLayer(true);
  stage_ = std::make_shared<HotVorlanoStage_vst3>(ui::Rect{0, 0, kPanelSize.width, kPanelSize.height});
  stage_->prepare();
  addSubview(stage_);

  cab_ = std::make_shared<HotVorlanoCab_vst3>(ui::Rect{20, 100, 604, 234});
  cab_->prepare();
  addSubview(cab_);

  plate_ = std::make_shared<HotVorlanoPlate_vst3>(ui::Rect{277, 126, 90, 42});
  plate_->setAu(au_);
  addSubview(plate_);

  freak_ = std::make_shared<HotVorlanoFreak_vst3>(ui::Rect{712, 30, 136, 46});
  freak_->setAu(au_);
  addSubview(freak_);

  knobs_.push_back(knob<HotVorlanoKnob_vst3>(kHot, "HOT", 0xFFB000, 52, {648, 108, 180, 218}));
  knobs_.push_back(knob<HotVorlanoKnob_vst3>(kMix, "Mix", 0xB45CFF, 25, {832, 110, 92, 104}));
  knobs_.push_back(knob<HotVorlanoKnob_vst3>(kVolume, "Volume", 0xFF1E8C, 25, {832, 220, 92, 104}));

  for (const Block& b : kBlocks) {
    text(b.title, {b.x, 358, b.width, 26}, 18, b.tint);
    // The knobs share the block's width equally: FLANGER's 260 over three knobs gives 86.67 each,
    // starting at x = 422, 508.67 and 595.33.
    const double n = double(b.knobs.size());
    for (size_t i = 0; i < b.knobs.size(); ++i)
      knobs_.push_back(knob<HotVorlanoKnob_vst3>(b.knobs[i].param, b.knobs[i].label, b.tint, 29,
                                                 {b.x + double(i) * b.width / n, 392, b.width / n, 118}));
  }

  // A knob shows its parameter only, and every change marks it: its picture is kept between.
  for (const auto& k : knobs_) k->setCachesDrawing(true);

  // A label's place in the list is the number handed to its pill, so the order must follow the
  // parameter's own values. The last argument is the length of the upper row: here four labels go
  // above and three below.
  pills({"Sem", "1/4", "1/8", "1/8T", "1/16", "1/16T", "1/32"}, kPicote, 0xFFD000, 42, 200, 4);
  pills({"Válvula", "Fuzz", "Dobra", "Robô"}, kDistorcao, 0xFF5A36, 254, 156, 2);
  pills({"Sem", "Limpo", "Crunch", "Pesado", "Radinho"}, kAmpli, 0xFF4FA3, 694, 224, 3);

  wave_ = std::make_shared<HotVorlanoWave_vst3>(ui::Rect{422, 526, 260, 74});
  // Must come before the refresh() below: shape() returns early while the curve layer does not
  // exist, and the curve would then stay empty until a parameter changed.
  wave_->prepare();
  addSubview(wave_);

  addLogo({866, 20, 66, 66});
  // Comes last because it uses the stage, cabinet, plate and wave pointers, all of which must be
  // set by now.
  refresh();
}

void HotVorlanoPanel_vst3::text(std::string text, const ui::Rect& frame, double size, uint32_t colour) {
  auto label = ui::Label::labelWithString(std::move(text));
  label->setFrame(frame);
  label->setFont(ed::editorFont("AvenirNext-Heavy", size));
  label->setTextColor(ui::Color::rgb(colour));
  label->setAlignment(ui::TextAlignment::Center);
  addSubview(label);
}

void HotVorlanoPanel_vst3::pills(const std::vector<const char*>& labels, AudioUnitParameterID param, uint32_t tint,
                                 double x, double width, int firstRow) {
  const int count = int(labels.size());
  for (int i = 0; i < count; ++i)
    pills_.push_back(pill<HotVorlanoPill_vst3>(param, i, labels[size_t(i)], tint, pillFrame(i, count, firstRow, x, width)));
}

HotMeters HotVorlanoPanel_vst3::readMeters() const {
  HotMeters m{};
  UInt32 size = sizeof m;
  // A reply of another size is treated like an error, so a partly filled record never reaches the
  // animation.
  if (AudioUnitGetProperty(au_, kPropEstado, kAudioUnitScope_Global, 0, &m, &size) != noErr || size != sizeof m)
    return {};
  return m;
}

void HotVorlanoPanel_vst3::refresh() {
  if (ed::pollParameters(au_, seen_)) {
    cab_->shape(seen_[kHot] / 100, seen_[kDrive] / 100);
    wave_->shape(seen_[kFlanger] / 100);
    redrawControls();
    plate_->setNeedsDisplay(true);
  }
  animate();
}

void HotVorlanoPanel_vst3::animate() {
  const double step = animationStep();  // dt × speed
  // Real time, unlike t_, which adds up scaled steps; the awake test therefore does not depend on
  // the animation speed.
  const double now = ui::mediaTime();
  t_ += step;
  meters_ = readMeters();
  // Any difference counts, not just an increase, so a counter that starts again from a lower value
  // still renews heard_.
  if (meters_.blocks != blocks_) {
    blocks_ = meters_.blocks;
    heard_ = now;
  }
  awake_ = isAwake(heard_, now);
  const bool calm = ui::accessibilityDisplayShouldReduceMotion();
  stage_->tick(step, seen_[kHot] / 100);
  // The fourth argument is half of HOT plus Flanger, capped at 1: HOT 60 and Flanger 50 give 0.3 +
  // 0.5 = 0.8.
  cab_->tick(t_, meters_, awake_, std::min(0.5 * seen_[kHot] / 100 + seen_[kFlanger] / 100, 1.0), calm);
  wave_->tick(meters_.phase);
}

}  // namespace hotvorlano::editor
