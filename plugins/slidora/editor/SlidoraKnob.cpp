/*
 * Draws a rotary control and adapts the base knob's input to its parameter. Scrolling and
 * accessibility steps both end in applyOnce with a value already limited to a range. The spiral
 * parameter is handled apart: it moves in whole semitones and its arc grows from the middle of the
 * track. Drawing derives the arc, petals and pointer from the same normalised position, so they
 * turn together.
 */
#include "plugins/slidora/editor/SlidoraKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/editor/DrawText.h"
#include "platform/ui/graphics_context.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/SlidoraColours.h"
#include "plugins/slidora/editor/SlidoraKnobMath.h"

namespace slidora::editor {

namespace {

constexpr uint32_t kTrack = 0x54307D;

ui::Point polar(ui::Point c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }
double rad(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

double SlidoraKnob_vst3::valueFor(double pos) const {
  const double v = Knob::valueFor(pos);
  // Rounding here keeps the spiral on whole semitones for whatever asks for a value by position.
  return param_ == slidora::kEspiral ? std::round(v) : v;
}

std::string SlidoraKnob_vst3::valueText() const { return knobValueText(param_, value()); }

void SlidoraKnob_vst3::scrollWheel(const ui::Event& e) {
  // Coarse wheels report small line counts, so they are scaled by 8: a delta of 1 moves 8 / 400 =
  // 0.02 of the travel.
  double d = e.scrollingDeltaY * (e.hasPreciseScrollingDeltas ? 1 : 8);
  // Undoes the system's inverted scrolling, so the same device movement turns the knob the same
  // way under either setting.
  if (e.isDirectionInvertedFromDevice) d = -d;
  if (d == 0) return;
  if (param_ == slidora::kEspiral) {
    // One semitone per event whatever the delta's size; rounding first brings a fractional value
    // back onto the grid.
    applyOnce(std::clamp(std::round(value()) + (d > 0 ? 1 : -1), -12.0, 12.0));
    return;
  }
  applyOnce(valueFor(std::clamp(posFor(value()) + d / 400, 0.0, 1.0)));
}

bool SlidoraKnob_vst3::step(double by) {
  // Steps in value units, not in position; at a limit the value stays put and true is still
  // returned.
  applyOnce(std::clamp(value() + by, double(info_.minValue), double(info_.maxValue)));
  return true;
}
bool SlidoraKnob_vst3::accessibilityPerformIncrement() { return step(knobStep(param_)); }
bool SlidoraKnob_vst3::accessibilityPerformDecrement() { return step(-knobStep(param_)); }

void SlidoraKnob_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  const double W = b.width(), H = b.height();
  const ui::Point c{W / 2, 20 + (H - 40) / 2};
  // The 9 points leave room for the track: its centre line lies 6 outside the disc and half its
  // stroke adds 2.5.
  const double r = (H - 40) / 2 - 9;
  const double pos = std::clamp(posFor(value()), 0.0, 1.0);
  const ui::Color cream = ui::Color::rgb(kCream), ink = ui::Color::rgb(kInk);

  vorlano::editor::drawText(ctx, label_, {0, 0, W, 20}, vorlano::editor::editorFont("AvenirNext-Bold", 13), cream);

  ui::Path track;
  track.addArc(c, r + 6, rad(135), rad(405));
  ctx.stroke(track, ui::Color::rgb(kTrack), ui::StrokeStyle::rounded(5));
  const double z = param_ == slidora::kEspiral ? 0.5 : 0;
  if (std::fabs(pos - z) > 0.004) {
    ui::Path arc;
    // min and max keep the sweep running forward on both sides of z: for the spiral, pos 0.25
    // draws from 202.5 to 270 degrees.
    arc.addArc(c, r + 6, rad(135 + 270 * std::min(pos, z)), rad(135 + 270 * std::max(pos, z)));
    ctx.stroke(arc, palette(hue_), ui::StrokeStyle::rounded(5));
  }

  const double phi = rad(135 + 270 * pos);
  ui::Path disc;
  disc.addCircle(c, r);
  ctx.save();
  ctx.clip(disc);
  ctx.fill(disc, palette(hue_));
  ui::Path petals;
  for (int k = 0; k < 6; ++k) {
    const double base = phi + k * std::numbers::pi / 3;
    petals.moveTo(c);
    // Each petal runs out along one edge and back along another 30 degrees further on, both
    // twisting by 1.5 radians towards the rim. The extra point of radius is trimmed by the clip,
    // so no gap shows at the disc's edge.
    for (int j = 1; j <= 12; ++j) petals.lineTo(polar(c, (r + 1) * j / 12, base + 1.5 * j / 12));
    for (int j = 12; j >= 0; --j) petals.lineTo(polar(c, (r + 1) * j / 12, base + std::numbers::pi / 6 + 1.5 * j / 12));
    petals.close();
  }
  ctx.fill(petals, palette(hue_ + 0.3));
  ctx.restore();

  ui::Path pointer;
  pointer.moveTo(polar(c, 0.3 * r, phi));
  pointer.lineTo(polar(c, 0.86 * r, phi));
  // The wider ink stroke goes first, leaving a 2.25-point outline around the cream one.
  ctx.stroke(pointer, ink, ui::StrokeStyle::rounded(9));
  ctx.stroke(pointer, cream, ui::StrokeStyle::rounded(4.5));

  vorlano::editor::drawText(ctx, valueText(), {0, H - 19, W, 18}, ui::Font::monospacedDigitSystem(12, ui::FontWeight::Semibold), cream);
}

}  // namespace slidora::editor
