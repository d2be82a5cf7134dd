/*
 * A pill keeps no selected flag of its own: choose() writes its index to the parameter, and
 * drawing and accessibility read the parameter back. That is why a choice must redraw the whole
 * group, as the pill that lost the selection learns of it only when drawn again.
 */
#include "framework/editor/Pill.h"

#include <cmath>
#include <typeinfo>

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/path.h"

namespace vorlano::editor {

bool selectsIndex(double value, int index) noexcept {
  const float v = float(value);
  // The finite and magnitude tests come first because lroundf has no defined result for NaN or a
  // value beyond long. A value of 1.5 selects index 2.
  return std::isfinite(v) && std::fabs(v) < 1e9f && std::lroundf(v) == index;
}

void redrawSiblingsOfClass(const ui::View& view) {
  const ui::View* parent = view.superview();
  if (parent == nullptr) return;
  for (const auto& sibling : parent->subviews()) {
    ui::View& other = *sibling;
    // Compares exact dynamic types, so a subclass of the view's class is not matched.
    if (typeid(other) == typeid(view)) other.setNeedsDisplay(true);
  }
}

Pill::Pill(const ui::Rect& frame) : Control(frame, ui::AccessibilityRole::RadioButton) {}

bool Pill::selected() const { return selectsIndex(readParameter(au_, param_), index_); }

void Pill::choose() {
  editParameter(au_, param_, index_);
  redrawGroup();
}

void Pill::redrawGroup() {
  setNeedsDisplay(true);
  redrawSiblingsOfClass(*this);
}

ui::AccessibilityValue Pill::accessibilityValue() const { return ui::AccessibilityValue::ofBool(selected()); }

void Pill::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const bool on = selected();
  const ui::Rect b = bounds();
  // The 2-point stroke reaches 1 point outside the path, leaving half a point inside the bounds.
  const ui::Rect shape = b.insetBy(1.5, 1.5);
  ui::Path capsule;
  capsule.addRoundedRect(shape, shape.height() / 2);
  ctx.fill(capsule, on ? tint_ : style_.idleFill);
  ctx.stroke(capsule, on ? ui::Color::rgb(kPillCream) : style_.idleStroke, ui::StrokeStyle::plain(2));
  drawText(ctx, label_, {0, b.height() / 2 - style_.captionRise, b.width(), style_.captionHeight},
           editorFont("AvenirNext-Bold", style_.fontSize), on ? style_.selectedText : ui::Color::rgb(kPillCream));
}

}  // namespace vorlano::editor
