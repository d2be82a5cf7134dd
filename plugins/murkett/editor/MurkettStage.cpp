#include "plugins/murkett/editor/MurkettStage.h"

#include "plugins/murkett/editor/MurkettColours.h"
#include "plugins/murkett/editor/RetainedShapeLayer.h"

namespace murkett::editor {

namespace {

constexpr char kTitle[] = "DELAY DISTORT TOV";
constexpr double kSpaceAdvance = 20;

// The dark panel behind the sync selectors and the knobs.
constexpr ui::Rect kLowerFrame{20, 312, 820, 266};
constexpr double kLowerFrameRadius = 32;

// The title layers, back to front, and the offset each is drawn at: a dark shadow, then cyan,
// lime and pink copies stepping up towards the dark outline and the cream face.
struct TitleLayer {
  double width;
  std::optional<uint32_t> stroke, fill;
  double dx, dy;
};
constexpr TitleLayer kTitleLayers[6] = {
    {17, kInk,  kInk,  4.5, 4.5},
    {5,  kCyan, kCyan, 9,   9},
    {5,  kLime, kLime, 6,   6},
    {5,  kPink, kPink, 3,   3},
    {5,  kInk,  kInk,  0,   0},
    {0,  {},    kCream, 0,  0},
};

}  // namespace

void MurkettStage_vst3::prepare() {
  prepareLayers();
  prepareBitmap(kPlasmaW, kPlasmaH);
  buildPlasmaMaps(maps_);
  drawn_ = -1;

  // Shape layers that keep their pixels between renders: none of them changes on most ticks.
  ui::Path frame;
  frame.addRoundedRect(kLowerFrame, kLowerFrameRadius);
  RetainedShapeLayer::onRoot(*root_, 15, ui::Color::rgb(kInk), std::nullopt)->setPath(frame);
  RetainedShapeLayer::onRoot(*root_, 8, ui::Color::rgb(kPink), std::nullopt)->setPath(frame);
  RetainedShapeLayer::onRoot(*root_, 3, ui::Color::rgb(kInk), ui::Color::rgb(kInk))->setPath(frame);

  letters_.clear();
  for (const TitleLayer& l : kTitleLayers)
    letters_.push_back(RetainedShapeLayer::onRoot(*root_, l.width, vorlano::editor::optionalColour(l.stroke), vorlano::editor::optionalColour(l.fill)));
  prepareTitle(kTitle, kSpaceAdvance, kTitlePlacement);
}

ui::Point MurkettStage_vst3::deform(const vorlano::editor::Dot& dot) const {
  return deformTitleDot(dot.x, dot.y, dot.word, dirt_);
}

void MurkettStage_vst3::paint() noexcept {
  if (px_.size() < size_t(kPlasmaW) * kPlasmaH || maps_.radius.empty()) return;
  paintPlasma(maps_, sin_.data(), t_, dirt_, px_.data());
}

void MurkettStage_vst3::tick(double t, double dirt) {
  t_ = t;
  dirt_ = smoothDirt(dirt_, dirt);
  ui::ScopedTransaction transaction;
  paint();
  showPixels();
  if (!titleNeedsRebuild(dirt_, drawn_) || letters_.size() != std::size(kTitleLayers)) return;
  drawn_ = dirt_;
  for (size_t i = 0; i < letters_.size(); ++i) letters_[i]->setPath(title(kTitleLayers[i].dx, kTitleLayers[i].dy));
  // Their pixels are drawn now, side by side, rather than one after another in the next render.
  RetainedShapeLayer::prepareAll(letters_);
}

}  // namespace murkett::editor
