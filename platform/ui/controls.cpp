#include "platform/ui/controls.h"

#include <algorithm>

#include "platform/ui/graphics_context.h"

namespace ui {

ImageView::ImageView(const Rect& frame) : View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(AccessibilityRole::Image);
}

void ImageView::setImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  setNeedsDisplay(true);
}

void ImageView::setImageScaling(ImageScaling s) {
  scaling_ = s;
  setNeedsDisplay(true);
}

Rect ImageView::imageRect() const {
  if (!image_) return {};
  const Rect b = bounds();
  const Size natural = image_->size();
  double w = natural.width, h = natural.height;
  switch (scaling_) {
    case ImageScaling::AxesIndependently: return b;
    case ImageScaling::None: break;
    case ImageScaling::ProportionallyDown:
    case ImageScaling::ProportionallyUpOrDown: {
      double k = std::min(b.width() / natural.width, b.height() / natural.height);
      if (scaling_ == ImageScaling::ProportionallyDown) k = std::min(k, 1.0);
      w *= k;
      h *= k;
      break;
    }
  }
  return {b.midX() - w / 2, b.midY() - h / 2, w, h};
}

void ImageView::drawRect(GraphicsContext& ctx, const Rect&) {
  if (!image_) return;
  ctx.setInterpolationQuality(InterpolationQuality::High);
  ctx.drawImage(*image_, imageRect());
}

Label::Label(const Rect& frame) : View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(AccessibilityRole::StaticText);
}

std::shared_ptr<Label> Label::labelWithString(std::string text) {
  auto label = std::make_shared<Label>();
  label->setStringValue(std::move(text));
  const Size s = measureString(label->text_, label->attrs_.font);
  label->setFrameSize(s);
  return label;
}

void Label::setStringValue(std::string text) {
  text_ = std::move(text);
  setNeedsDisplay(true);
}

void Label::setFont(Font f) {
  attrs_.font = std::move(f);
  setNeedsDisplay(true);
}

void Label::setTextColor(Color c) {
  attrs_.color = c;
  setNeedsDisplay(true);
}

void Label::setAlignment(TextAlignment a) {
  attrs_.alignment = a;
  setNeedsDisplay(true);
}

void Label::drawRect(GraphicsContext& ctx, const Rect&) { drawString(ctx, text_, bounds(), attrs_); }

}  // namespace ui
