/*
 * Paints the button and reports its lit state to accessibility as a boolean; lighting swaps the
 * roles of `cor_`, from outline colour to fill.
 */
#include "plugins/ritmello/editor/RitmelloBotao.h"

#include "framework/editor/DrawText.h"
#include "platform/ui/path.h"

namespace ritmello::editor {

RitmelloBotao_vst3::RitmelloBotao_vst3(const ui::Rect& frame) : View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(ui::AccessibilityRole::Button);
}

ui::AccessibilityValue RitmelloBotao_vst3::accessibilityValue() const { return ui::AccessibilityValue::ofBool(aceso_); }

void RitmelloBotao_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  ui::Path box;
  // The inset of 2 leaves room for the outer half of the 3-wide outline, which would otherwise be
  // cut at the bounds.
  box.addRoundedRect(b.insetBy(2, 2), 11);
  ctx.fill(box, ui::Color::rgb(aceso_ ? cor_ : 0x4A1E1C));
  ctx.stroke(box, ui::Color::rgb(aceso_ ? 0x1A0533 : cor_), ui::StrokeStyle::plain(3));
  static const ui::Font font = vorlano::editor::editorFont("AvenirNext-Heavy", 13);
  vorlano::editor::drawText(ctx, texto_, {0, b.height() / 2 - 9.5, b.width(), 20}, font,
                            ui::Color::rgb(aceso_ ? 0x240B12 : 0xFFF6DC));
}

}  // namespace ritmello::editor
