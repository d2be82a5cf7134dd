/*
 * Draws and operates the capsule button, where one integer picks radio, toggle or action behaviour
 * and two free functions hold the rules for selection and click value. No selected state is
 * stored: radio and toggle buttons read the parameter whenever they draw, answer accessibility or
 * handle a click. A click edits first and redraws the siblings afterwards, because their look
 * depends on the new value.
 */
#include "framework/editor/Button.h"

#include <algorithm>
#include <cmath>

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "framework/editor/Pill.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/path.h"

namespace vorlano::editor {

namespace {

constexpr uint32_t kIdleFill = 0x3A1763, kIdleStroke = 0x7B4FB0, kInk = 0x1A0533, kCream = 0xFFF6DC;

ui::AccessibilityRole roleFor(int value) {
  if (value == Button::kAction) return ui::AccessibilityRole::Button;
  if (value == Button::kToggle) return ui::AccessibilityRole::CheckBox;
  return ui::AccessibilityRole::RadioButton;
}

}  // namespace

bool buttonSelected(int buttonValue, double parameterValue) noexcept {
  if (buttonValue == Button::kAction) return true;
  if (buttonValue == Button::kToggle) return !selectsIndex(parameterValue, 0);
  return selectsIndex(parameterValue, buttonValue);
}

double buttonClickValue(int buttonValue, bool selectedNow) noexcept {
  // A radio click yields its own value even when already selected, so it never clears the group.
  if (buttonValue == Button::kToggle) return selectedNow ? 0 : 1;
  return buttonValue;
}

// value_ starts at 0, a radio button, so the role starts to match; setValue keeps the two in step.
Button::Button(const ui::Rect& frame) : Control(frame, roleFor(0)) { tint_ = ui::Color::rgb(0xFFD000); }

void Button::setValue(int value) {
  value_ = value;
  setAccessibilityRole(roleFor(value));
}

bool Button::selected() const {
  if (value_ == kAction) return true;
  return buttonSelected(value_, readParameter(au_, param_));
}

void Button::choose() {
  if (value_ == kAction) {
    act();
  } else {
    editParameter(au_, param_, buttonClickValue(value_, selected()));
  }
  redrawSiblings();
}

void Button::redrawSiblings() {
  setNeedsDisplay(true);
  redrawSiblingsOfClass(*this);
}

ui::AccessibilityValue Button::accessibilityValue() const {
  if (value_ == kAction) return ui::AccessibilityValue::none();
  return ui::AccessibilityValue::ofBool(selected());
}

void Button::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const bool on = selected();
  const ui::Rect b = bounds();
  // The 2-point stroke reaches 1 point outside the path, so the 1.5 inset keeps it within the
  // bounds.
  const ui::Rect shape = b.insetBy(1.5, 1.5);
  ui::Path capsule;
  capsule.addRoundedRect(shape, std::min(shape.height() / 2, 16.0));
  ctx.fill(capsule, on ? tint_ : ui::Color::rgb(kIdleFill));
  ctx.stroke(capsule, ui::Color::rgb(on ? kInk : kIdleStroke), ui::StrokeStyle::plain(2));
  drawText(ctx, label_, {0, b.height() / 2 - 8.6, b.width(), 19}, editorFont("AvenirNext-Bold", 12),
           ui::Color::rgb(on ? kInk : kCream));
}

}  // namespace vorlano::editor
