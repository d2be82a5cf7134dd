/*
 * Draws one arpeggiator button from the component's current parameter values: a negative `value_`
 * makes it a toggle with a lamp, any other value a radio choice. Its look also depends on the
 * arpeggiator switch, so a click has to mark the neighbouring views for redrawing too.
 */
#include "plugins/tinela/editor/TinelaButton.h"

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "plugins/tinela/TinelaTables.h"
#include "plugins/tinela/editor/TinelaDraw.h"

namespace tinela::editor {

namespace ed = vorlano::editor;

void TinelaButton_vst3::redrawSiblings() {
  if (superview() == nullptr) return;
  for (const auto& v : superview()->subviews()) v->setNeedsDisplay(true);
}

ui::AccessibilityRole TinelaButton_vst3::accessibilityRole() const {
  return value_ < 0 ? ui::AccessibilityRole::CheckBox : ui::AccessibilityRole::RadioButton;
}

void TinelaButton_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const double w = bounds().width(), h = bounds().height();
  // The arpeggiator's own switch is never dimmed, since it is the one that turns the rest on.
  const bool enabled = param_ == kArpejo || ed::readParameter(au_, kArpejo) > 0.5;
  const bool on = selected();
  ui::Path plate;
  plate.addRoundedRect(bounds(), 6);
  ctx.fill(plate, ui::Color::rgb(on ? kAmber : kBrown, enabled ? 1 : 0.55));
  const ui::Color text = on ? ui::Color::rgb(kInk) : ui::Color::rgb(kCream, enabled ? 1 : 0.75);
  ui::Rect textRect{0, h / 2 - 9, w, 18};
  if (value_ < 0) {
    diamond(ctx, 16, h / 2, 4, 7, text);
    // The off lamp is hollow: a smaller brown diamond covers the middle of the text-coloured one.
    if (!on) diamond(ctx, 16, h / 2, 2, 4, ui::Color::rgb(kBrown));
    textRect = {10, h / 2 - 9, w - 10, 18};
  }
  ed::drawText(ctx, label_, textRect, ed::editorFont(kFace, 12), text);
}

}  // namespace tinela::editor
