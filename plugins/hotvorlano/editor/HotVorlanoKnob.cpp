/*
 * Draws a knob from its current value. The value becomes a position on the travel, clamped to 0 …
 * 1, and that one number drives the flames or arc, the body and the pointer, so they agree. The
 * paint order matters: flames or arc come first, then the body, the pointer and the value text.
 */
#include "plugins/hotvorlano/editor/HotVorlanoKnob.h"

#include <cmath>

#include "framework/editor/DrawText.h"
#include "framework/editor/KnobMath.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

namespace hotvorlano::editor {

namespace {

constexpr uint32_t kCream = 0xFFF6DC;
constexpr uint32_t kInk = 0x1A0420;
constexpr uint32_t kTrack = 0x5A2350;

}  // namespace

bool HotVorlanoKnob_vst3::isLogarithmic() const { return isLogarithmicKnob(param_); }

std::string HotVorlanoKnob_vst3::valueText() const { return knobText(param_, shown()); }

double HotVorlanoKnob_vst3::wobble(double p) const { return param_ == kHot || param_ == kDrive ? p : 0; }

void HotVorlanoKnob_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  using namespace vorlano::editor;
  const double w = bounds().width(), h = bounds().height();
  const double r = radius_;
  const bool large = isBigKnob(r);
  const ui::Point c{w / 2, h / 2 + 1};
  const ui::Color cream = ui::Color::rgb(kCream);

  if (large)
    drawText(ctx, label_, {-6, 0, w + 12, 40}, editorFont("AvenirNext-Heavy", 28), tint_);
  else
    drawText(ctx, label_, {-6, 0, w + 12, 19}, editorFont("AvenirNext-Bold", 13), cream);
  const double p = clampUnit(posFor(shown()));

  if (param_ == kHot) {
    // Heat is 0.25 with HOT at zero and full from about p = 0.47 on: p = 0.25 gives 0.65, while p
    // = 0.5 gives 1.05, cut to 1.
    const double heat = std::min(1.6 * p + 0.25, 1.0);
    for (int k = 0; k < 3; ++k) {
      const std::vector<ui::Point> points = knobFlame(c, r, p, k);
      ui::Path flame;
      for (size_t j = 0; j < points.size(); ++j) j == 0 ? flame.moveTo(points[j]) : flame.lineTo(points[j]);
      flame.close();
      ctx.fill(flame, ui::Color::rgb(flameColour(k, heat)));
    }
  } else {
    strokeArc(ctx, c, r, 0, 1, ui::Color::rgb(kTrack));
    const double b = arcBase(param_);
    // Taking the smaller end first lets the arc run either way from its base: with base 0.5, p =
    // 0.3 paints 0.3 to 0.5. Within 0.002 of the base only the track shows.
    if (std::fabs(p - b) > 0.002) strokeArc(ctx, c, r, std::min(b, p), std::max(b, p), tint_);
  }
  drawKnobBody(ctx, c, r, wobble(p), cream, ui::Color::rgb(kInk), tint_);
  drawKnobPointer(ctx, c, r, p, 0.28 * r, ui::Color::rgb(kInk), 0.14 * r, cream);
  drawText(ctx, valueText(), {-6, h - (large ? 24.0 : 18.0), w + 12, 20}, valueFont(large ? 15 : 12), cream);
}

}  // namespace hotvorlano::editor
