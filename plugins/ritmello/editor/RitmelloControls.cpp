/*
 * Turns knob movement into parameter values and paints the result. Drags arrive in `apply` as
 * values, while `nudge` receives a fraction of the travel and sends its target through
 * `applyOnce`. Parameters for which `inteiro` holds take only whole numbers on both paths, with
 * `resto_` carrying what a nudge leaves over.
 */
#include "plugins/ritmello/editor/RitmelloControls.h"

#include <algorithm>
#include <cmath>

#include "framework/editor/DrawText.h"
#include "framework/editor/KnobMath.h"
#include "plugins/ritmello/editor/RitmelloKnobMath.h"

namespace ritmello::editor {

namespace ed = vorlano::editor;

namespace {
constexpr uint32_t kTrack = 0x5A2A1C;
constexpr uint32_t kInk = 0x240B12;
}  // namespace

std::string RitmelloKnob_vst3::valueText() const { return textoDoValor(param_, value()); }

void RitmelloKnob_vst3::apply(double value) {
  Knob::apply(inteiro(param_) ? std::round(value) : value);
}

void RitmelloKnob_vst3::nudge(double delta) {
  if (!isEnabled()) return;
  const double lo = info_.minValue, hi = info_.maxValue;
  const double v = value();
  double target = valueFor(ed::clampUnit(posFor(v) + delta));
  // A delta of 0.01 on "Tom", which spans 48 semitones, is only 0.48 of a step; rounding the
  // target would lose it, so it waits in `resto_` and the value stays put.
  if (inteiro(param_)) {
    const double w = passosInteiros(delta, hi - lo, resto_);
    if (w == 0) return;
    target = std::clamp(v + w, lo, hi);
  }
  applyOnce(target);
}

double RitmelloKnob_vst3::wobble(double p) const { return param_ == 3 || param_ == 6 ? p : 0; }

void RitmelloKnob_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  const double r = radius_;
  const ui::Color cream = ui::Color::rgb(ed::kKnobCream), ink = ui::Color::rgb(kInk);
  const ui::Point c = ed::knobCentre(b.size);
  const double p = ed::clampUnit(posFor(shown()));
  const double o = origemDoArco(param_);

  ed::drawText(ctx, label_, {-6, 0, b.width() + 12, 19.0}, ed::editorFont("AvenirNext-Bold", 13), cream);
  ed::strokeArc(ctx, c, r, 0, 1, ui::Color::rgb(kTrack));
  // Drawn from the lower to the higher end, so the arc can grow either way from its origin; at the
  // origin itself nothing is drawn.
  if (std::fabs(p - o) > 0.004) ed::strokeArc(ctx, c, r, std::min(o, p), std::max(o, p), tint_);
  ed::drawKnobBody(ctx, c, r, wobble(p), cream, ink, tint_);
  ed::drawKnobPointer(ctx, c, r, p, 0.28 * r, ink, 0.14 * r, cream);
  ed::drawText(ctx, valueText(), {-6, b.height() - 18, b.width() + 12, 20}, ed::valueFont(12), cream);
}

RitmelloPill_vst3::RitmelloPill_vst3(const ui::Rect& frame) : Pill(frame) {
  setStyle({ui::Color::rgb(0x4A1E1C), ui::Color::rgb(0xA8552E), ui::Color::rgb(0x240B12)});
}

// The cases are rows of kParams. Every other row reads as "Picote", so a pill for a new parameter
// needs its own case.
std::string RitmelloPill_vst3::accessibilityPrefix() const {
  switch (param_) {
    case 0: return "Tocar: ";
    case 1: return "Velocidade ";
    case 13: return "Delay ";
    default: return "Picote ";
  }
}

}  // namespace ritmello::editor
