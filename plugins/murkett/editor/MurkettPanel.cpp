/*
 * Builds the editor's views and drives them from one refresh step. The constructor adds the views
 * from back to front, then runs refresh() once so that the panel starts with current values. Each
 * refresh() moves the animation first and polls second; seen_ and seenDelay_ hold the last
 * readings, which decide whether the costlier rebuild and redraw are needed.
 */
#include "plugins/murkett/editor/MurkettPanel.h"

#include "platform/ui/workspace.h"
#include "plugins/murkett/editor/MurkettDisplay.h"
#include "plugins/murkett/editor/MurkettEyes.h"
#include "plugins/murkett/editor/MurkettKnob.h"
#include "plugins/murkett/editor/MurkettKnobMath.h"
#include "plugins/murkett/editor/MurkettStage.h"
#include "plugins/murkett/editor/MurkettSync.h"

namespace murkett::editor {

namespace {

constexpr ui::Rect kEyesFrame{20, 100, 820, 194};
constexpr ui::Rect kLogoFrame{774, 16, 66, 66};

// The sync selectors: index i at x 38 + 98.5 i.
constexpr const char* kSyncLabels[8] = {"Livre", "1/16", "1/8 T", "1/8", "1/8 pont.", "1/4", "1/4 pont.", "1/2"};
// Selectors stand 98.5 - 94.5 = 4 points apart; the last, i = 7, starts at x 727.5 and ends at
// 822.
constexpr double kSyncX = 38, kSyncStep = 98.5, kSyncY = 330, kSyncW = 94.5, kSyncH = 36;

// The knobs: index i at x 40 + 156 i.
struct KnobRow {
  AudioUnitParameterID param;
  const char* label;
  uint32_t tint;
};
// "Tempo" has to stay first, because the constructor takes the first knob as the time knob.
constexpr KnobRow kKnobs[5] = {
    {murkett::kTempo,    "Tempo",    0x00E5FF},
    {murkett::kFeedback, "Feedback", 0xB6F000},
    {murkett::kDrive,    "Drive",    0xFF1E8C},
    {murkett::kTom,      "Tom",      0xFFD000},
    {murkett::kMix,      "Mix",      0xA974FF},
};
// The step equals the width, so the knobs' frames touch: the last starts at x 664 and ends at 820.
constexpr double kKnobX = 40, kKnobStep = 156, kKnobY = 388, kKnobW = 156, kKnobH = 170;

// The drive in dB as the stage's dirt, 0 … 1.
constexpr double kDriveRange = 40;

}  // namespace

MurkettPanel_vst3::MurkettPanel_vst3(AudioUnit au) : Panel(au, kPanelSize, vorlano::editor::kRefreshInterval) {
  setWantsLayer(true);

  stage_ = std::make_shared<MurkettStage_vst3>(ui::Rect{0, 0, kPanelSize.width, kPanelSize.height});
  stage_->prepare();
  addSubview(stage_);

  addSubview(std::make_shared<MurkettDisplay_vst3>(kEyesFrame));
  eyes_ = std::make_shared<MurkettEyes_vst3>(kEyesFrame);
  eyes_->setAu(au_);
  addSubview(eyes_);

  for (int i = 0; i < 8; ++i) {
    auto sync = std::make_shared<MurkettSync_vst3>(ui::Rect{kSyncX + kSyncStep * i, kSyncY, kSyncW, kSyncH});
    sync->setAu(au_);
    sync->setIndex(i);
    sync->setLabel(kSyncLabels[i]);
    addSubview(sync);
    syncs_.push_back(std::move(sync));
  }

  for (int i = 0; i < 5; ++i) {
    auto knob = std::make_shared<MurkettKnob_vst3>(ui::Rect{kKnobX + kKnobStep * i, kKnobY, kKnobW, kKnobH});
    knob->setAu(au_);
    knob->setParam(kKnobs[i].param);
    knob->setLabel(kKnobs[i].label);
    knob->setTint(ui::Color::rgb(kKnobs[i].tint));
    knob->setEnabled(true);
    // Runs after the instance and the parameter have been set on the knob.
    knob->setup();
    addSubview(knob);
    knobs_.push_back(std::move(knob));
  }
  time_ = knobs_.front();

  addLogo(kLogoFrame);
  // Comes last because refresh() uses the stage, the eyes and the time knob. seenDelay_ starts at
  // 0, so a first delay other than 0 counts as a change and lays out the eyes even if no parameter
  // differs from its initial 0.
  refresh();
}

MurkettPanel_vst3::~MurkettPanel_vst3() = default;

void MurkettPanel_vst3::animate() {
  t_ += animationStep();
  // The drive is the one polled by the previous refresh(), as polling follows the animation; 18 dB
  // gives 18 / 40 = 0.45.
  stage_->tick(t_, seen_[murkett::kDrive] / kDriveRange);
  eyes_->tick(t_, ui::accessibilityDisplayShouldReduceMotion());
}

void MurkettPanel_vst3::refresh() {
  animate();
  // Every value is read on every tick: the delay time may change with the host tempo alone.
  bool changed = vorlano::editor::pollParameters(au_, seen_);
  const double delay = readEffectiveSeconds(au_);
  // The delay is compared exactly, so even a tiny change of tempo under a synced delay leads to a
  // rebuild.
  changed = changed || delay != seenDelay_;
  seenDelay_ = delay;
  if (!changed) return;
  // animate() has already ticked the old eyes. Layers made by the rebuild have no transform yet,
  // so they get a tick at the same animation time.
  eyes_->rebuild();
  eyes_->tick(t_, false);
  time_->setEnabled(timeKnobEnabled(seen_[murkett::kSincronizar]));
  redrawControls();
}

}  // namespace murkett::editor
