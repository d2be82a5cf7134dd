/*
 * Draws the recording target in one of two looks, both chosen by alvo_ at drawing time. The
 * setters only store their values, so whoever changes the text or the drag state must also ask for
 * a redraw.
 */
#include "plugins/umbravel/editor/UmbravelOpen.h"

#include "framework/editor/DrawText.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/path.h"
#include "plugins/umbravel/editor/UmbravelLayout.h"

namespace umbravel::editor {

namespace {

constexpr uint32_t kDropFill = 0xFFD000;
constexpr uint32_t kIdleFill = 0x0A2A38;
constexpr double kIdleAlpha = 0.92;
constexpr uint32_t kCream = 0xFFF6DC;
constexpr uint32_t kInk = 0x071E2B;

const std::string& dropText() {
  // Static because shownText() returns a reference, which must outlive the call.
  static const std::string text = kTargetDrop;
  return text;
}

}  // namespace

UmbravelOpen_vst3::UmbravelOpen_vst3(const ui::Rect& frame) : ui::View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(ui::AccessibilityRole::Button);
}

const std::string& UmbravelOpen_vst3::shownText() const { return alvo_ ? dropText() : texto_; }

void UmbravelOpen_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  ui::Path shape;
  // The 2.5 point stroke is centred on this path and reaches 1.25 outwards, so the inset of 2
  // keeps it within the bounds.
  shape.addRoundedRect(b.insetBy(2, 2), 14);
  ctx.fill(shape, alvo_ ? ui::Color::rgb(kDropFill) : ui::Color::rgb(kIdleFill, kIdleAlpha));
  ui::StrokeStyle dashed = ui::StrokeStyle::plain(2.5);
  dashed.dash = {7, 5};
  dashed.dashPhase = 0;
  ctx.stroke(shape, ui::Color::rgb(kCream), dashed);
  // In a target 42 high the text box starts at 12 and is 19 high, which centres the line.
  vorlano::editor::drawText(ctx, shownText(), {12, b.height() / 2 - 9, b.width() - 24, 19},
                            vorlano::editor::editorFont("AvenirNext-Bold", 13),
                            ui::Color::rgb(alvo_ ? kInk : kCream), ui::LineBreak::TruncateMiddle);
}

}  // namespace umbravel::editor
