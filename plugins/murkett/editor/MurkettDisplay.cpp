/*
 * Paints the panel from back to front: the fill, the grid lines with their labels, then the two
 * border strokes. Tick positions come from TimeAxis, which layoutEyes also uses, so ticks and eyes
 * agree.
 */
#include "plugins/murkett/editor/MurkettDisplay.h"

#include <string>

#include "framework/editor/DrawText.h"
#include "platform/ui/graphics_context.h"
#include "plugins/murkett/editor/MurkettColours.h"
#include "plugins/murkett/editor/MurkettEyeMath.h"

namespace murkett::editor {

void MurkettDisplay_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  const TimeAxis axis = TimeAxis::forView(frame().x(), frame().y(), b.width());
  ui::Path panel;
  // The inset is half the widest stroke (5), which keeps the border inside the bounds.
  panel.addRoundedRect(b.insetBy(2.5, 2.5), 30);
  ctx.fill(panel, ui::Color::rgb(kDisplayFill, 0.86));

  const ui::Color cream = ui::Color::rgb(kCream);
  const ui::Font font = vorlano::editor::valueFont(12);
  for (int i = 0; i <= 3; ++i) {
    const double x = axis.xAt(i);
    // Starting 1 left of x centres the 2-point line on its tick, as 25 does for the 50-point
    // label.
    ctx.fillRect({x - 1, 12, 2, b.height() - 42}, cream.withAlpha(0.16));
    vorlano::editor::drawText(ctx, std::to_string(i) + " s", {x - 25, b.height() - 27, 50, 18}, font,
                              cream.withAlpha(0.85));
  }

  // The cyan stroke covers the middle of this one, leaving 1.5 points of dark rim on either side.
  ctx.stroke(panel, ui::Color::rgb(kInk), ui::StrokeStyle::plain(5));
  ctx.stroke(panel, ui::Color::rgb(kCyan), ui::StrokeStyle::plain(2));
}

}  // namespace murkett::editor
