// Pill: a rounded capsule that stands for one value of an indexed (list) parameter; a row of
// pills with the same parameter and different indices works as a radio group. The base of every
// product's pill (`<Product>Pill_vst3`, and of selectors fixed to one parameter).
//
// A click (or the accessibility press) sends one complete edit gesture setting the parameter to
// the pill's index, even when that pill is already selected, then redraws the whole group: every
// pill of the same class in the same superview. `selected` reads the component each time.
//
// Hooks: selected, choose (products with a special case, such as a pill that first opens a
// chooser), redrawGroup, accessibilityPrefix, and drawRect; the look's colours are a PillStyle.
//
// A Control (flipped, first mouse, radio-button role). Created and configured by the panel;
// owned by its superview. Main thread only.
#pragma once

#include <string>

#include "framework/editor/Control.h"

namespace vorlano::editor {

// The look a product gives its pills: the idle colours and the selected text's (the selected
// fill is the pill's tint, the selected stroke cream), and the caption: AvenirNext-Bold of
// `fontSize` in the rectangle (0, H/2 − captionRise, W, captionHeight).
struct PillStyle {
  ui::Color idleFill;
  ui::Color idleStroke;
  ui::Color selectedText;
  double fontSize = 12;
  double captionRise = 8.5;
  double captionHeight = 18;
};

constexpr uint32_t kPillCream = 0xFFF6DC;

class Pill : public Control {
 public:
  explicit Pill(const ui::Rect& frame);

  int index() const { return index_; }
  void setIndex(int index) { index_ = index; }
  const PillStyle& style() const { return style_; }
  void setStyle(const PillStyle& style) { style_ = style; }

  // lroundf(parameter) == index.
  virtual bool selected() const;
  // The click: one gesture setting the parameter to the index, then redrawGroup.
  virtual void choose();
  // Marks every pill of this pill's own class among the superview's subviews for display.
  virtual void redrawGroup();
  // Put before the label for accessibility ("Lugar ", "Sincronizar ").
  virtual std::string accessibilityPrefix() const { return {}; }

  void press() override { choose(); }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
  std::string accessibilityLabel() const override { return accessibilityPrefix() + label_; }
  ui::AccessibilityValue accessibilityValue() const override;

 protected:
  int index_ = 0;
  PillStyle style_{ui::Color::rgb(0x123A4A), ui::Color::rgb(0x3C8295), ui::Color::rgb(0x071E2B)};
};

// Whether a parameter value selects `index`: lroundf rounds halves away from zero.
bool selectsIndex(double value, int index) noexcept;

// Marks every subview of `view`'s superview whose class is `view`'s own for display.
void redrawSiblingsOfClass(const ui::View& view);

}  // namespace vorlano::editor
