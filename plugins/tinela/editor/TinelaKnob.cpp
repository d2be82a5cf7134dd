/*
 * Paints the knob around a fixed centre at height kArcY, from the parameter's value read at each
 * redraw. Ticks and pointer share one mapping from position to angle, so at position k/12 the
 * pointer aims straight at tick k.
 */
#include "plugins/tinela/editor/TinelaKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/editor/DrawText.h"
#include "platform/ui/gradient.h"
#include "plugins/tinela/editor/TinelaDraw.h"
#include "plugins/tinela/editor/TinelaEditorMath.h"

namespace tinela::editor {

namespace {

constexpr double kArcY = 58;
constexpr double kTickRadius = 33;
constexpr double kBodyRadius = 24;

// With y growing downwards, position 0 points to the lower left (135°), 0.5 straight up (270°) and
// 1 to the lower right (405°).
double travelAngle(double p) { return (135 + 270 * p) * std::numbers::pi / 180; }

}  // namespace

// The small margin keeps a tick lit when rounding leaves p just short of it, and the first test
// keeps tick 0 dark at rest. At p = 0.5, ticks 0 to 6 are lit.
bool tickLit(int k, double p) noexcept { return p > 0.001 && k / 12.0 <= p + 0.000001; }

std::string TinelaKnob_vst3::valueText() const { return knobValueText(param_, value()); }

void TinelaKnob_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  namespace ed = vorlano::editor;
  const double w = bounds().width();
  const double cx = w / 2;
  ed::drawText(ctx, label_, {0, 0, w, 20}, ed::editorFont(kFace, 13), ui::Color::rgb(kCream));
  const double p = std::clamp(posFor(value()), 0.0, 1.0);
  for (int k = 0; k <= 12; ++k) {
    const double a = travelAngle(k / 12.0);
    // The diamond is built at the origin, turned so its long axis lies along the radius, and only
    // then moved out; rotating after the move would swing it around the view's corner.
    const ui::Path tick = diamondPath(0, 0, 2.8, 5).transformed(
        ui::AffineTransform::rotation(a + std::numbers::pi / 2)
            .concat(ui::AffineTransform::translation(cx + kTickRadius * std::cos(a), kArcY + kTickRadius * std::sin(a))));
    ctx.fill(tick, ui::Color::rgb(tickLit(k, p) ? kAmber : kBrown));
  }
  ui::Path body;
  body.addCircle({cx, kArcY}, kBodyRadius);
  ctx.fill(body, ui::Color::rgb(kKnobShadow));
  ui::Path face;
  face.addCircle({cx, kArcY}, kBodyRadius - 3.5);
  ctx.drawRadialGradient(ui::Gradient(ui::Color::rgb(kKnobLight), ui::Color::rgb(kKnobDark)), face, {-0.25, -0.35});
  const double a = travelAngle(p);
  ui::Path pointer;
  pointer.moveTo({cx + 5 * std::cos(a), kArcY + 5 * std::sin(a)});
  pointer.lineTo({cx + 16 * std::cos(a), kArcY + 16 * std::sin(a)});
  ctx.stroke(pointer, ui::Color::rgb(kInk), ui::StrokeStyle{4, ui::LineCap::Round, ui::LineJoin::Miter, 10, {}, 0});
  ed::drawText(ctx, valueText(), {0, 96, w, 18}, ed::valueFont(12, ui::FontWeight::Medium), ui::Color::rgb(kCream));
}

}  // namespace tinela::editor
