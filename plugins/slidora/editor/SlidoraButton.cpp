/*
 * Draws a button as a pill and runs the randomiser on the component instance from act(). The mouse
 * handlers keep a pressed flag and request a redraw; drawRect combines that flag with the selected
 * state to pick the colours.
 */
#include "plugins/slidora/editor/SlidoraButton.h"

#include <algorithm>

#include "framework/editor/DrawText.h"
#include "platform/ui/graphics_context.h"
#include "plugins/slidora/editor/SlidoraColours.h"
#include "plugins/slidora/editor/Surpresa.h"

namespace slidora::editor {

namespace {

constexpr uint32_t kIdleFill = 0x3A1763, kIdleStroke = 0x7B4FB0;

}  // namespace

void SlidoraButton_vst3::act() { surprise(au_); }

void SlidoraButton_vst3::mouseDown(const ui::Event& e) {
  down_ = true;
  setNeedsDisplay(true);
  Button::mouseDown(e);
}

void SlidoraButton_vst3::mouseUp(const ui::Event&) {
  down_ = false;
  setNeedsDisplay(true);
}

void SlidoraButton_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  const ui::Rect shape = b.insetBy(1.5, 1.5);
  const bool on = selected();
  ui::Path pill;
  pill.addRoundedRect(shape, std::min(shape.height() / 2, 16.0));
  // Pressing shifts the hue by 0.15 of the loop, about one palette entry (7 · 0.15 = 1.05); an
  // unselected pill keeps its idle fill.
  ctx.fill(pill, on ? palette(hue_ + (down_ ? 0.15 : 0)) : ui::Color::rgb(kIdleFill));
  ctx.stroke(pill, on ? ui::Color::rgb(kInk) : ui::Color::rgb(kIdleStroke), ui::StrokeStyle::plain(2));
  // Insets take 3 points off the height, so the large text needs bounds taller than 37.
  const double size = shape.height() > 34 ? 17 : 12;
  vorlano::editor::drawText(ctx, label_, {0, b.height() / 2 - 0.72 * size, b.width(), 1.6 * size},
                            vorlano::editor::editorFont("AvenirNext-Bold", size),
                            on ? ui::Color::rgb(kInk) : ui::Color::rgb(kCream));
}

}  // namespace slidora::editor
