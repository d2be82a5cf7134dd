/*
 * Composites the eyes of train() in one pass, on the calling thread alone or strip by strip on
 * several threads. drawContent() chooses the way; for the second, shareImages() must have the
 * helpers' images ready before the threads start. Both ways place and blend an eye through
 * drawEye(). The helpers' images stay in mutable members from one render to the next, so a tick
 * that only moves the eyes makes no new ones.
 */
#include "plugins/murkett/editor/MurkettEyeTrain.h"

#include "platform/ui/pixel_strips.h"
#include "plugins/murkett/editor/ParallelDraw.h"

namespace murkett::editor {

namespace {

constexpr unsigned kMaxHelpers = 3;
// More strips than threads: the eyes crowd the middle rows, and whoever is done takes the next.
constexpr size_t kStrips = 8;

// One eye as a plain layer draws its contents, in the root's sublayer space (`ctx` there).
void drawEye(ui::GraphicsContext& ctx, const ui::Layer& eye, const ui::Image& image) {
  if (eye.isHidden() || eye.opacity() <= 0) return;
  const ui::AffineTransform toSuper = eye.transformToSuperlayer();
  // A collapsed eye covers no pixels, and a cairo context given a matrix without an inverse goes
  // into an error state and draws nothing more.
  if (!toSuper.isInvertible()) return;
  const size_t depth = ctx.saveDepth();
  ctx.save();
  ctx.concat(toSuper);
  if (eye.opacity() < 1) ctx.beginTransparencyLayer(eye.opacity());
  ctx.setInterpolationQuality(eye.contentsInterpolation());
  ctx.drawImage(image, eye.bounds());
  ctx.restoreToDepth(depth);
}

}  // namespace

EyeTrainLayer::EyeTrainLayer() = default;

void EyeTrainLayer::shareImages(const std::vector<std::shared_ptr<ui::Layer>>& eyes, unsigned helpers) const {
  std::vector<const ui::Image*> now;
  now.reserve(eyes.size());
  for (const auto& e : eyes) now.push_back(e->contents().get());
  // Pictures are compared by address and in eye order. Spare sets do no harm: with three sets
  // made, a render with two helpers uses the first two.
  if (now == sharedFor_ && shared_.size() >= helpers) return;
  shared_.assign(helpers, {});
  for (auto& images : shared_) {
    images.reserve(eyes.size());
    for (const auto& e : eyes) images.push_back(ui::Image::sharingPixels(e->contents()));
  }
  sharedFor_ = std::move(now);
}

void EyeTrainLayer::drawContent(ui::GraphicsContext& ctx) const {
  const auto& eyes = train_->sublayers();
  if (eyes.empty()) return;
  const ui::AffineTransform flip = sublayerTransform();
  const size_t depth = ctx.saveDepth();
  const unsigned helpers = helpersFor(kStrips, kMaxHelpers, 1);
  ui::PixelStrips strips(ctx, helpers > 0 ? kStrips : 0);
  // With no helper, or with pixels that cannot be split, the whole train is drawn here in sublayer
  // order.
  if (strips.size() < 2) {
    ctx.save();
    ctx.concat(flip);
    for (const auto& e : eyes)
      if (e->contents()) drawEye(ctx, *e, *e->contents());
    ctx.restoreToDepth(depth);
    return;
  }
  shareImages(eyes, helpers);
  ui::Path mask;
  mask.addRoundedRect(bounds(), cornerRadius());
  drawInParallel(strips.size(), helpers, 1, [&](size_t i, unsigned worker) {
    ui::GraphicsContext& g = strips[i];
    if (masksToBounds()) g.clip(mask);  // the clip the root's render set; the view's lies around it
    g.concat(flip);
    for (size_t j = 0; j < eyes.size(); ++j) {
      // Worker 0 uses the layers' own images; worker 2 uses shared_[1].
      const ui::Image* image = worker == 0 ? eyes[j]->contents().get() : shared_[worker - 1][j].get();
      if (image) drawEye(g, *eyes[j], *image);
    }
  });
}

}  // namespace murkett::editor
