// Button: the instruments' button, bound to one parameter, whose kind follows its value:
//   value ≥ 0  radio:  selected when lroundf(parameter) = value; a click sets the parameter to value
//   value −1   toggle: selected when lroundf(parameter) ≠ 0;   a click sets 1 if not selected, else 0
//   value −2   action: always drawn selected;                  a click runs `act` (the randomiser)
// A click is one complete edit gesture (Gesture.h), then the sibling buttons redraw.
//
// Hooks: selected, choose, act, redrawSiblings (every button of the same class in the superview
// by default) and drawRect. The toolkit's drawing is a plain capsule (a product draws its own).
// Accessibility: radio button, check box or button role by kind, the label, and the selected
// state as a number (none for an action).
//
// A Control (flipped, first mouse). Owned by its superview; main thread only.
#pragma once

#include <string>

#include "framework/editor/Control.h"

namespace vorlano::editor {

class Button : public Control {
 public:
  static constexpr int kToggle = -1;
  static constexpr int kAction = -2;

  explicit Button(const ui::Rect& frame);

  int value() const { return value_; }
  void setValue(int value);

  virtual bool selected() const;
  // The click: act for an action, else one gesture with the kind's new value; then redrawSiblings.
  virtual void choose();
  // The action of value −2 (the product's randomiser).
  virtual void act() {}
  virtual void redrawSiblings();

  void press() override { choose(); }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
  std::string accessibilityLabel() const override { return label_; }
  ui::AccessibilityValue accessibilityValue() const override;

 protected:
  int value_ = 0;
};

// The selection rule of the table above for a parameter value.
bool buttonSelected(int buttonValue, double parameterValue) noexcept;
// The value a click on a radio or toggle button sets, given whether it is selected now.
double buttonClickValue(int buttonValue, bool selectedNow) noexcept;

}  // namespace vorlano::editor
