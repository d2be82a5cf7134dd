/*
 * Maps, words and paints one knob from the value it shows. shown() feeds the text and, through
 * posFor(), the arc, the pointer and the body's wobble, so they agree with each other; valueFor()
 * is the way back from a position. The curves and texts are chosen by parameter in
 * MurkettKnobMath.h. The enabled state changes colours here, not positions.
 */
#include "plugins/murkett/editor/MurkettKnob.h"

#include "framework/editor/DrawText.h"
#include "framework/editor/KnobMath.h"
#include "plugins/murkett/editor/MurkettColours.h"
#include "plugins/murkett/editor/MurkettKnobMath.h"
#include "plugins/murkett/editor/MurkettReadout.h"

namespace murkett::editor {

namespace {

// The track's outer edge is 52 + 6 / 2 = 55 points from the centre, so it spans y 27 to 137,
// between the caption (ending at 22) and the value text (from 143). A larger radius or width has
// to keep clear of both.
constexpr double kCentreY = 82;
constexpr double kBodyRadius = 43;
constexpr double kTrackRadius = 52;
constexpr double kTrackWidth = 6;

// Alphas of a disabled knob (all 1 while enabled).
constexpr double kDisabledCaption = 0.6;
constexpr double kDisabledFace = 0.4;  // value arc, cream face, tinted layers
constexpr double kDisabledText = 0.7;

void strokeTrack(ui::GraphicsContext& ctx, ui::Point c, double to, ui::Color colour) {
  ui::Path arc;
  arc.addArc(c, kTrackRadius, ui::degrees(vorlano::editor::knobAngleDegrees(0)),
             ui::degrees(vorlano::editor::knobAngleDegrees(to)));
  ctx.stroke(arc, colour, ui::StrokeStyle::rounded(kTrackWidth));
}

}  // namespace

MurkettKnob_vst3::MurkettKnob_vst3(const ui::Rect& frame) : Knob(frame) {}

void MurkettKnob_vst3::setEnabled(bool enabled) {
  // Named in full to go past Knob's version, which would end an open gesture. The redraw that
  // follows is needed because the colours depend on the state.
  ui::View::setEnabled(enabled);
  setNeedsDisplay(true);
}

double MurkettKnob_vst3::posFor(double value) const {
  return knobPos(int(param_), {info_.minValue, info_.maxValue}, value);
}

double MurkettKnob_vst3::valueFor(double pos) const {
  return knobValue(int(param_), {info_.minValue, info_.maxValue}, pos);
}

double MurkettKnob_vst3::shown() const {
  // Seconds become milliseconds, the unit knobText() prints for this parameter: 0.35 s gives 350.
  if (param_ == murkett::kTempo) return readEffectiveSeconds(au_) * 1000.0;
  return value();
}

std::string MurkettKnob_vst3::valueText() const { return knobText(int(param_), shown()); }

double MurkettKnob_vst3::wobble(double p) const { return param_ == murkett::kDrive ? p : 0; }

void MurkettKnob_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  using namespace vorlano::editor;
  const bool on = isEnabled();
  const double w = bounds().width();
  const ui::Point c{w / 2, kCentreY};
  // The effective delay can lie outside the parameter's range. The arc and pointer then stop at
  // the end of the travel, while the text still gives the unclamped value.
  const double p = clampUnit(posFor(shown()));
  const ui::Color cream = ui::Color::rgb(kCream);
  const ui::Color night = ui::Color::rgb(kNight);
  const double face = on ? 1 : kDisabledFace;

  drawText(ctx, label_, {0, 0, w, 22}, editorFont("AvenirNext-Bold", 15), cream.withAlpha(on ? 1 : kDisabledCaption));
  strokeTrack(ctx, c, 1, ui::Color::rgb(kKnobTrack));
  // Near zero the arc has almost no length, and its round caps alone would paint a dot.
  if (p > 0.002) strokeTrack(ctx, c, p, tint_.withAlpha(face));
  drawKnobBody(ctx, c, kBodyRadius, wobble(p), cream.withAlpha(face), night, tint_.withAlpha(face));
  drawKnobPointer(ctx, c, kBodyRadius, p, 12, night, 6, on ? cream : ui::Color::rgb(kKnobDisabledPointer));
  drawText(ctx, valueText(), {0, 143, w, 20}, valueFont(14), cream.withAlpha(on ? 1 : kDisabledText));
}

}  // namespace murkett::editor
