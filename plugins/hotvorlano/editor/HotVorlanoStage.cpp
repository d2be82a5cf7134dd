/*
 * Runs the backdrop one step at a time: HOT is smoothed, the clock advances at a speed taken from
 * the smoothed value, and the plasma is painted and shown. The title's outlines are rebuilt only
 * when that value calls for it against the one last drawn. prepare() has to run first, since it
 * makes the bitmap and the layers that tick() fills.
 */
#include "plugins/hotvorlano/editor/HotVorlanoStage.h"

#include <optional>

#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

namespace hotvorlano::editor {

namespace {

constexpr char kTitle[] = "HOT VORLANO";
constexpr double kSpaceAdvance = 20;
constexpr vorlano::editor::TitlePlacement kTitlePlacement{634, 36, 83};

constexpr uint32_t kInk = 0x1A0533;
constexpr uint32_t kPlateInk = 0x260720;
constexpr double kPlateRadius = 28;
// The first plate must enclose the panel's HOT, Mix and Volume knobs, which span x 648 … 924 and y
// 108 … 326; the second lies under the four blocks.
constexpr ui::Rect kPlates[2] = {{640, 104, 296, 226}, {24, 346, 912, 272}};

struct TitleLayer {
  double width;
  std::optional<uint32_t> stroke, fill;
  double dx, dy;
};
// Entry i belongs to letters_[i]: prepare() makes the layers in this order and tick() pairs them
// again by index.
constexpr TitleLayer kTitleLayers[6] = {
    {17, kInk,     kInk,     4.5, 4.5},
    {5,  0x9A3CFF, 0x9A3CFF, 9,   9},
    {5,  0xFF1E8C, 0xFF1E8C, 6,   6},
    {5,  0xFFB000, 0xFFB000, 3,   3},
    {5,  kInk,     kInk,     0,   0},
    {0,  {},       0xFFF6DC, 0,   0},
};

}  // namespace

void HotVorlanoStage_vst3::prepare() {
  prepareLayers();
  prepareBitmap(kPlasmaW, kPlasmaH);
  drawn_ = -1;
  for (const ui::Rect& r : kPlates) {
    ui::Path plate;
    plate.addRoundedRect(r, kPlateRadius);
    rootShapeLayer(15, ui::Color::rgb(kPlateInk), std::nullopt)->setPath(plate);
    rootShapeLayer(8, ui::Color::rgb(0xFFB000), std::nullopt)->setPath(plate);
    rootShapeLayer(3, ui::Color::rgb(kPlateInk), ui::Color::rgb(kPlateInk))->setPath(plate);
  }
  letters_.clear();
  for (const TitleLayer& l : kTitleLayers) letters_.push_back(rootShapeLayer(l.width, vorlano::editor::optionalColour(l.stroke), vorlano::editor::optionalColour(l.fill)));
  prepareTitle(kTitle, kSpaceAdvance, kTitlePlacement);
}

ui::Point HotVorlanoStage_vst3::deform(const vorlano::editor::Dot& dot) const {
  return deformTitleDot(dot.x, dot.y, dot.word, hot_);
}

void HotVorlanoStage_vst3::paint() noexcept {
  // Until prepare() has sized the buffer there is no room for the 400 × 267 = 106,800 pixels that
  // paintPlasma fills.
  if (px_.size() < size_t(kPlasmaW) * kPlasmaH) return;
  paintPlasma(sin_.data(), t_, hot_, px_.data());
}

void HotVorlanoStage_vst3::tick(double dt, double hot) {
  // Updated first because the clock speed, paint() and deform() all read the smoothed value.
  hot_ = smoothHot(hot_, hot);
  t_ += plasmaSpeed(hot_) * dt;
  ui::ScopedTransaction transaction;
  paint();
  showPixels();
  if (!titleNeedsRebuild(hot_, drawn_) || letters_.size() != std::size(kTitleLayers)) return;
  drawn_ = hot_;
  for (size_t i = 0; i < letters_.size(); ++i) letters_[i]->setPath(title(kTitleLayers[i].dx, kTitleLayers[i].dy));
}

}  // namespace hotvorlano::editor
