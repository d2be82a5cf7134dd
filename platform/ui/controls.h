// Two ready-made views: ImageView (shows an image scaled into its bounds) and Label (a line of
// plain, non-editable text). Both are accessibility elements (image and static-text roles) and
// pass the mouse on to their superview. Main thread only; make them with std::make_shared.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view.h"

namespace ui {

enum class ImageScaling {
  ProportionallyDown,      // shrinks to fit, never enlarges
  AxesIndependently,       // fills the bounds
  None,                    // natural size
  ProportionallyUpOrDown,  // as large as fits, aspect kept
};

// Centred in the bounds, drawn with high interpolation quality.
class ImageView : public View {
 public:
  explicit ImageView(const Rect& frame = {});
  std::shared_ptr<const Image> image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image);
  ImageScaling imageScaling() const { return scaling_; }
  void setImageScaling(ImageScaling s);
  // The rectangle the image fills, in view coordinates (empty without an image).
  Rect imageRect() const;
  void drawRect(GraphicsContext& ctx, const Rect& dirty) override;

 private:
  std::shared_ptr<const Image> image_;
  ImageScaling scaling_ = ImageScaling::ProportionallyDown;
};

// One line of text from the top of the bounds, cut off at its edges. Defaults: the system font of
// 13 points, black, aligned left.
class Label : public View {
 public:
  explicit Label(const Rect& frame = {});
  static std::shared_ptr<Label> labelWithString(std::string text);

  const std::string& stringValue() const { return text_; }
  void setStringValue(std::string text);
  const Font& font() const { return attrs_.font; }
  void setFont(Font f);
  Color textColor() const { return attrs_.color; }
  void setTextColor(Color c);
  TextAlignment alignment() const { return attrs_.alignment; }
  void setAlignment(TextAlignment a);
  std::string accessibilityLabel() const override { return text_; }
  void drawRect(GraphicsContext& ctx, const Rect& dirty) override;

 private:
  std::string text_;
  TextAttributes attrs_{Font::system(13), Color::black(), TextAlignment::Left, LineBreak::Clip};
};

}  // namespace ui
