/*
 * Draws the randomiser button in the product's colours and supplies the random numbers its recipe
 * uses.
 */
#include "framework/editor/Freak.h"

#include "framework/editor/DrawText.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/path.h"
#include "platform/ui/workspace.h"

namespace vorlano::editor {

namespace {

constexpr uint32_t kFreakStroke = 0x1A0533;

}  // namespace

Freak::Freak(const ui::Rect& frame) : Control(frame, ui::AccessibilityRole::Button) {
  setAccessibilityLabel("Surtar: sortear um som novo");
}

void Freak::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  ui::Path shape;
  // Half of the 4-point stroke lies outside the path, so an inset of 2.5 leaves 0.5 to spare.
  shape.addRoundedRect(b.insetBy(2.5, 2.5), 14);
  ctx.fill(shape, style_.fill);
  ctx.stroke(shape, ui::Color::rgb(kFreakStroke), ui::StrokeStyle::plain(4));
  drawText(ctx, "SURTAR!", {0, b.height() / 2 - 13, b.width(), 26}, editorFont("AvenirNext-Heavy", 18), style_.text);
}

// Draws run from 0 to 10000, so 1.0 itself can occur; 2500 gives 0.25.
double freakDraw() { return ui::randomUniform(10001) / 10000.0; }

}  // namespace vorlano::editor
