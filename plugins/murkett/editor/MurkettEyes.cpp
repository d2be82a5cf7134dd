#include "plugins/murkett/editor/MurkettEyes.h"

#include "framework/editor/Gesture.h"

namespace murkett::editor {

namespace {

// The eye's canvas is 2W × 2H points about its centre (W, H); the layer shows only the touched
// box of it, anchored so that the canvas centre stays at the layer's position (the point the
// sway turns about).
void showPicture(ui::Layer& layer, const EyePicture& picture) {
  const ui::Rect& box = picture.box;
  layer.setContents(picture.image);
  if (box.isEmpty()) {
    layer.setBounds({0, 0, 2.0 * picture.extent.w, 2.0 * picture.extent.h});
    layer.setAnchorPoint({0.5, 0.5});
    return;
  }
  layer.setBounds(box);
  layer.setAnchorPoint({(picture.extent.w - box.x()) / box.width(), (picture.extent.h - box.y()) / box.height()});
}

}  // namespace

MurkettEyes_vst3::MurkettEyes_vst3(const ui::Rect& frame) : ui::View(frame) {}

void MurkettEyes_vst3::makeRoot() {
  setWantsLayer(true);
  const ui::Rect inner = bounds().insetBy(5, 5);
  root_ = std::make_shared<EyeTrainLayer>();
  root_->setFrame(inner);
  root_->setBounds(inner);
  root_->setGeometryFlipped(true);
  root_->setMasksToBounds(true);
  root_->setCornerRadius(27);
  layer()->addSublayer(root_);
}

void MurkettEyes_vst3::rebuild() {
  if (!root_) makeRoot();
  using vorlano::editor::readParameter;
  EchoSettings s;
  s.feedbackPercent = readParameter(au_, murkett::kFeedback);
  s.mixPercent = readParameter(au_, murkett::kMix);
  s.driveDb = readParameter(au_, murkett::kDrive);
  s.toneHz = readParameter(au_, murkett::kTom);
  s.delaySeconds = readEffectiveSeconds(au_);
  const double delay = eyeDelay(s.delaySeconds);
  const TimeAxis axis = TimeAxis::forView(frame().x(), frame().y(), bounds().width());
  const double tone = toneAmount(s.toneHz);
  std::vector<Eye> eyes;
  std::vector<const EyePicture*> pictures;
  try {
    layoutEyes(s, axis, eyes);
    std::vector<EyeLook> looks;
    looks.reserve(eyes.size());
    for (const Eye& eye : eyes) looks.push_back(eyeLook(eye, tone));
    pictures = images_.picturesFor(looks);
  } catch (...) {
    // Out of memory while drawing: the eyes shown so far stay as they are, and the next change
    // tries again. Nothing may reach the host's run loop.
    return;
  }
  delay_ = delay;
  eyes_ = std::move(eyes);

  ui::ScopedTransaction transaction;
  while (layers_.size() > eyes_.size()) {
    layers_.back()->removeFromSuperlayer();
    layers_.pop_back();
  }
  // New layers go underneath: later eyes lie under earlier ones.
  while (layers_.size() < eyes_.size()) {
    layers_.push_back(ui::Layer::make());
    root_->train().insertSublayer(layers_.back(), 0);
  }
  for (size_t j = 0; j < eyes_.size(); ++j) {
    ui::Layer& layer = *layers_[j];
    showPicture(layer, *pictures[j]);
    layer.setPosition({eyes_[j].x, axis.eyeY});
  }
}

void MurkettEyes_vst3::tick(double t, bool calm) {
  if (eyes_.empty()) return;
  const double period = pulsePeriod(eyes_.back().echo, delay_);
  ui::ScopedTransaction transaction;
  for (size_t j = 0; j < eyes_.size(); ++j) {
    const Eye& eye = eyes_[j];
    const double swell = pulseSwell(t, period, delay_, eye.echo, calm);
    layers_[j]->setAffineTransform(eyeTransform(eye.echo, eye.melt, t, swell));
  }
}

}  // namespace murkett::editor
