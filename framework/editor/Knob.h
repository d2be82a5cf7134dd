// Knob: the rotary control bound to one component parameter, the base of every product's knob
// (`<Product>Knob_vst3` derives from it and replaces the hooks it needs).
//
// It reads the parameter's description from the component, maps the value to a position 0 … 1 of
// its travel and back, and changes it by vertical drag (180 points for the whole travel, 1200 with
// Shift), scroll wheel, double-click or Option-click (the default value) and the accessibility
// increment and decrement. A drag is one edit gesture from mouse down to mouse up; the other
// changes are one gesture each (Gesture.h). The knob keeps no copy of the value: it reads the
// component each time it draws, so automation and presets show at the next redraw.
//
// Hooks a product may replace: posFor / valueFor (the position maps; linear, or logarithmic when
// isLogarithmic answers true), valueText, apply (the set), applyOnce (one gesture), nudge (a step
// of the travel as one gesture), shown (the value the knob shows and positions itself by), wobble
// (how much the body melts), dragPoints, and drawRect; the mouse, wheel and accessibility methods
// are virtual too.
//
// A gesture is never left open: leaving the window (or moving to another), being disabled, or
// being destroyed while a drag holds the begin-gesture sends the end-gesture, and drag steps
// outside an open gesture are ignored. A disabled knob ignores the mouse, the wheel and nudges.
//
// Created and configured by the panel (au, param, label, tint, radius, then setup); owned by its
// superview. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "framework/editor/Control.h"
#include "framework/editor/Gesture.h"
#include "platform/ui/graphics_context.h"

namespace vorlano::editor {

// The toolkit knob's colours.
constexpr uint32_t kKnobCream = 0xFFF6DC;
constexpr uint32_t kKnobInk = 0x071E2B;
constexpr uint32_t kKnobTrack = 0x1D4A5C;

class Knob : public Control {
 public:
  explicit Knob(const ui::Rect& frame);
  ~Knob() override;

  // ---- configuration (au, param, label and tint: Control) ----
  double radius() const { return radius_; }
  void setRadius(double radius) { radius_ = radius; }
  // Reads the parameter's description (ParameterInfo, element = param) and sets the tool tip:
  // the drag hint, or `help` followed by the hint's second half.
  void setup();
  void setup(std::string_view help);
  const AudioUnitParameterInfo& info() const { return info_; }
  // Hides View::setEnabled so that disabling also ends an open drag gesture.
  void setEnabled(bool enabled);

  // The parameter's current value (0 when the read fails).
  double value() const;
  bool gestureOpen() const { return gesture_.isOpen(); }

  // ---- hooks ----
  virtual double posFor(double value) const;
  virtual double valueFor(double pos) const;
  virtual std::string valueText() const;
  // Sets the parameter (no gesture) and redraws.
  virtual void apply(double value);
  // One complete gesture around apply (inside the drag's gesture when one is open).
  virtual void applyOnce(double value);
  // Moves the position by `step` (clamped to the travel) as one gesture.
  virtual void nudge(double step);
  virtual bool isLogarithmic() const { return false; }
  // The wobble w of the body at position p (0: six round discs).
  virtual double wobble(double p) const;
  // Points of drag for the whole travel.
  virtual double dragPoints(bool fine) const;
  // The value the knob shows and positions itself by.
  virtual double shown() const { return value(); }

  // ---- view ----
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
  void mouseDown(const ui::Event& e) override;
  void mouseDragged(const ui::Event& e) override;
  void mouseUp(const ui::Event& e) override;
  void scrollWheel(const ui::Event& e) override;
  void viewWillMoveToWindow(ui::Window* newWindow) override;

  std::string accessibilityLabel() const override;
  ui::AccessibilityValue accessibilityValue() const override;
  bool accessibilityPerformIncrement() override;
  bool accessibilityPerformDecrement() override;

 protected:
  AudioUnitParameterInfo info_{};
  double pos_ = 0;
  double lastY_ = 0;
  double radius_ = 25;
  OpenGesture gesture_;
};

// The arc of the products that draw their own knob face, and the toolkit's track: an arc about
// `centre` of radius 1.2 R, 0.14 R wide, round caps, from position `start` to `end` of the travel.
void strokeArc(ui::GraphicsContext& ctx, ui::Point centre, double radius, double start, double end, ui::Color colour);
// The six body layers of a knob of radius R (layer k of radius R × kBodyScale[k], filled with
// bodyFill), wobbling by `wobble`.
void drawKnobBody(ui::GraphicsContext& ctx, ui::Point centre, double radius, double wobble, ui::Color cream,
                  ui::Color ink, ui::Color tint);
// The pointer at position p, stroked twice with round caps: wide in `under`, then narrow in `over`.
void drawKnobPointer(ui::GraphicsContext& ctx, ui::Point centre, double radius, double p, double wideWidth,
                     ui::Color under, double narrowWidth, ui::Color over);

}  // namespace vorlano::editor
