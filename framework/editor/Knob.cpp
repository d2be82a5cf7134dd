/*
 * Turns mouse, wheel and accessibility input into a position from 0 to 1, maps it to a parameter
 * value with valueFor and sets it through apply. Drawing runs the other way, from shown() through
 * posFor to the arc, body and pointer. setup() has to follow the choice of component and
 * parameter, since both maps use the range it stores in info_. While a drag holds gesture_ open,
 * other edits join it instead of opening their own.
 */
#include "framework/editor/Knob.h"

#include <cstring>

#include "framework/editor/DrawText.h"
#include "framework/editor/KnobMath.h"
#include "framework/editor/NumberText.h"
#include "platform/cf.h"
#include "platform/ui/event.h"
#include "platform/ui/path.h"

namespace vorlano::editor {

namespace {

constexpr char kDragHint[] = "Arraste para cima ou para baixo. Shift: ajuste fino. Clique duplo: valor padrão.";
constexpr char kHelpHint[] = "\nShift: ajuste fino. Clique duplo: valor padrão.";

}  // namespace

Knob::Knob(const ui::Rect& frame) : Control(frame, ui::AccessibilityRole::Slider) {}

Knob::~Knob() = default;

void Knob::setup() {
  std::memset(&info_, 0, sizeof info_);
  UInt32 size = sizeof info_;
  if (AudioUnitGetProperty(au_, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, param_, &info_,
                           &size) != noErr) {
    // Cleared again in case the failed call wrote part of the struct, leaving an empty name and a
    // range of 0 to 0.
    std::memset(&info_, 0, sizeof info_);
  }
  // accessibilityLabel() reads this fixed-size array as a C string, so it must end in a null.
  info_.name[sizeof info_.name - 1] = '\0';
  // The name is kept as the C string; a name handed over for release is released at once.
  if ((info_.flags & kAudioUnitParameterFlag_CFNameRelease) != 0 && info_.cfNameString != nullptr) {
    CFRelease(info_.cfNameString);
  }
  // Pointer and flag are cleared together, so nothing that reads info_ later can use or release
  // the string again.
  info_.cfNameString = nullptr;
  info_.flags &= ~UInt32(kAudioUnitParameterFlag_CFNameRelease);
  setToolTip(kDragHint);
}

void Knob::setup(std::string_view help) {
  setup();
  setToolTip(std::string(help) + kHelpHint);
}

void Knob::setEnabled(bool enabled) {
  ui::View::setEnabled(enabled);
  // Once the gesture is closed, mouseDragged ignores the rest of the drag, even if the knob is
  // enabled again before mouse up.
  if (!enabled) gesture_.end();
  setNeedsDisplay(true);
}

double Knob::value() const { return readParameter(au_, param_); }

double Knob::posFor(double value) const {
  return isLogarithmic() ? logPos(value, info_.minValue, info_.maxValue)
                         : linearPos(value, info_.minValue, info_.maxValue);
}

double Knob::valueFor(double pos) const {
  return isLogarithmic() ? logValue(pos, info_.minValue, info_.maxValue)
                         : linearValue(pos, info_.minValue, info_.maxValue);
}

std::string Knob::valueText() const { return decimalComma(shown(), 1); }

void Knob::apply(double value) {
  setParameter(au_, param_, value);
  setNeedsDisplay(true);
}

void Knob::applyOnce(double value) {
  if (gesture_.isOpen()) {
    apply(value);  // already inside the drag's gesture
    return;
  }
  withGesture(au_, param_, [&] { apply(value); });
}

void Knob::nudge(double step) {
  if (!isEnabled()) return;
  // Steps in position, not value, so a nudge covers the same travel on linear and logarithmic
  // knobs; 0.05 up from 0.98 stops at 1.
  const double p = clampUnit(posFor(value()) + step);
  applyOnce(valueFor(p));
}

double Knob::wobble(double) const { return 0; }

double Knob::dragPoints(bool fine) const { return fine ? kFineDragPoints : kDragPoints; }

void Knob::mouseDown(const ui::Event& e) {
  if (!isEnabled()) return;
  // Begun before the reset below, so that a double-click's set also falls inside the gesture.
  gesture_.begin(au_, param_);
  lastY_ = e.locationInWindow.y;
  // The drag accumulates in pos_ and does not reread the parameter, so whatever the component does
  // to a set value cannot feed back into the movement.
  pos_ = clampUnit(posFor(value()));
  if (e.clickCount == 2 || e.option()) {
    apply(info_.defaultValue);
    // A drag that continues after the reset starts from the default, not from the old position.
    pos_ = clampUnit(posFor(info_.defaultValue));
  }
}

void Knob::mouseDragged(const ui::Event& e) {
  if (!isEnabled() || !gesture_.isOpen()) return;
  const double y = e.locationInWindow.y;
  // Only movement since the last event counts, so pressing Shift mid-drag changes the speed
  // without a jump: 18 points are 0.1 of the travel at 180 points, 0.015 at 1200.
  pos_ = dragPosition(pos_, y - lastY_, dragPoints(e.shift()));
  lastY_ = y;
  apply(valueFor(pos_));
}

void Knob::mouseUp(const ui::Event&) { gesture_.end(); }

void Knob::scrollWheel(const ui::Event& e) {
  const double step = wheelStep(e.scrollingDeltaY, e.hasPreciseScrollingDeltas);
  // A zero step is dropped, so the host sees no gesture without a change.
  if (step != 0) nudge(step);
}

void Knob::viewWillMoveToWindow(ui::Window* newWindow) {
  // The window that delivers the drag's mouse-up is the old one; without it the gesture would stay
  // open for good.
  if (newWindow != window()) gesture_.end();
}

std::string Knob::accessibilityLabel() const { return info_.name; }

ui::AccessibilityValue Knob::accessibilityValue() const { return ui::AccessibilityValue::of(valueText()); }

bool Knob::accessibilityPerformIncrement() {
  nudge(kAccessibilityStep);
  return true;
}

bool Knob::accessibilityPerformDecrement() {
  nudge(-kAccessibilityStep);
  return true;
}

void Knob::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  const double r = radius_;
  const bool big = isBigKnob(r);
  const ui::Color cream = ui::Color::rgb(kKnobCream), ink = ui::Color::rgb(kKnobInk);
  const ui::Point c = knobCentre(b.size);
  const double p = clampUnit(posFor(shown()));

  drawText(ctx, label_, {-6, 0, b.width() + 12, big ? 40.0 : 19.0},
           editorFont(big ? "AvenirNext-Heavy" : "AvenirNext-Bold", big ? 28 : 13), big ? tint_ : cream);
  strokeArc(ctx, c, r, 0, 1, ui::Color::rgb(kKnobTrack));
  // Round caps would paint a visible dot at the start even for almost no travel.
  if (p > 0.002) strokeArc(ctx, c, r, 0, p, tint_);
  drawKnobBody(ctx, c, r, wobble(p), cream, ink, tint_);
  // At radius 25 this is 7 points of ink under 3.5 of cream, an outline of 1.75 on each side.
  drawKnobPointer(ctx, c, r, p, 0.28 * r, ink, 0.14 * r, cream);
  drawText(ctx, valueText(), {-6, b.height() - (big ? 24 : 18), b.width() + 12, 20}, valueFont(big ? 15 : 12),
           cream);
}

void strokeArc(ui::GraphicsContext& ctx, ui::Point centre, double radius, double start, double end,
               ui::Color colour) {
  ui::Path arc;
  // At radius 25 the arc has radius 30 and is 3.5 wide, so its inner edge is at 28.25, outside the
  // knob's nominal radius.
  arc.addArc(centre, 1.2 * radius, ui::degrees(knobAngleDegrees(start)), ui::degrees(knobAngleDegrees(end)));
  ctx.stroke(arc, colour, ui::StrokeStyle::rounded(0.14 * radius));
}

void drawKnobBody(ui::GraphicsContext& ctx, ui::Point centre, double radius, double wobble, ui::Color cream,
                  ui::Color ink, ui::Color tint) {
  // Later layers cover earlier ones where they overlap, so the index order matters.
  for (int k = 0; k < kBodyLayers; ++k) {
    const auto outline = bodyOutline(centre, radius * kBodyScale[size_t(k)], k, wobble);
    ui::Path blob;
    blob.moveTo(outline[0]);
    for (size_t i = 1; i < outline.size(); ++i) blob.lineTo(outline[i]);
    blob.close();
    ctx.fill(blob, bodyFill(k, cream, ink, tint));
  }
}

void drawKnobPointer(ui::GraphicsContext& ctx, ui::Point centre, double radius, double p, double wideWidth,
                     ui::Color under, double narrowWidth, ui::Color over) {
  const Segment s = pointerSegment(centre, radius, p);
  ui::Path line;
  line.moveTo(s.from);
  line.lineTo(s.to);
  // The wide stroke has to come first, or it would hide the narrow one.
  ctx.stroke(line, under, ui::StrokeStyle::rounded(wideWidth));
  ctx.stroke(line, over, ui::StrokeStyle::rounded(narrowWidth));
}

}  // namespace vorlano::editor
