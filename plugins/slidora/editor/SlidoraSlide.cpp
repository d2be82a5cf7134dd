/*
 * Turns mouse positions into pitches for the engine and draws the keyboard strip with its marker.
 * Press and drag run through move() and send() into the slide property, while the sounding pitch
 * comes back separately through show(). A drag therefore redraws nothing by itself; the marker
 * moves once the engine reports a new pitch. down_ remembers an open press, so that removing the
 * view can release the note.
 */
#include "plugins/slidora/editor/SlidoraSlide.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/editor/DrawText.h"
#include "platform/ui/gradient.h"
#include "platform/ui/graphics_context.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/SlideMath.h"
#include "plugins/slidora/editor/SlidoraColours.h"

namespace slidora::editor {

namespace {

// Counts semitones from C, so 61 gives 1, a black key. Needs v ≥ 0, as a negative remainder would
// match none of the cases.
bool blackKey(int v) {
  const int m = v % 12;
  return m == 1 || m == 3 || m == 6 || m == 8 || m == 10;
}

}  // namespace

SlidoraSlide_vst3::SlidoraSlide_vst3(const ui::Rect& frame) : View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(ui::AccessibilityRole::Image);
  setAccessibilityLabel("Vara do trombone: clique e arraste para tocar escorregando");
}

double SlidoraSlide_vst3::xFor(double pitch) const { return slideX(pitch, bounds().width()); }

// An unchanged pitch returns early and costs no redraw. After 60 and then 0, pitch_ is 0 but
// shown_ is still 60, which gives the faded marker its place.
void SlidoraSlide_vst3::show(float pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  if (pitch > 0) shown_ = pitch;
  setNeedsDisplay(true);
}

void SlidoraSlide_vst3::send(double pitch) {
  if (au_ == nullptr) return;
  const uint32_t value = slideValue(pitch);
  AudioUnitSetProperty(au_, slidora::kPropSlide, kAudioUnitScope_Global, 0, &value, sizeof value);
}

void SlidoraSlide_vst3::move(const ui::Event& e) {
  // The null view means the point is converted from window coordinates. Shift is read from each
  // event, so snapping can change in the middle of a drag.
  const ui::Point p = convertPointFromView(e.locationInWindow, nullptr);
  send(slidePitch(p.x, bounds().width(), e.shift()));
}

void SlidoraSlide_vst3::mouseDown(const ui::Event& e) {
  down_ = true;
  move(e);
}

void SlidoraSlide_vst3::mouseDragged(const ui::Event& e) { move(e); }

void SlidoraSlide_vst3::mouseUp(const ui::Event&) {
  down_ = false;
  send(0);
}

void SlidoraSlide_vst3::viewWillMoveToWindow(ui::Window* newWindow) {
  // Closing the editor mid-drag must not leave the note hanging.
  if (newWindow == nullptr && down_) {
    down_ = false;
    send(0);
  }
}

void SlidoraSlide_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  const double W = b.width(), H = b.height();
  const ui::Rect R = b.insetBy(2, 2);
  const ui::Color ink = ui::Color::rgb(kInk);
  ui::Path outline;
  outline.addRoundedRect(R, 22);

  ctx.save();
  ctx.clip(outline);
  std::vector<ui::GradientStop> stops;
  // Twenty-two stops run three times round the palette, and taking off the whole part keeps the
  // position below 1: stop 7 is back at 0, stop 10 is at about 0.43.
  for (int i = 0; i < 22; ++i) {
    const double position = 3.0 * i / 21;
    stops.push_back({i / 21.0, palette(position - std::floor(position))});
  }
  ctx.drawLinearGradient(ui::Gradient(std::move(stops)), R, 0);
  ctx.fillRect({R.x(), R.y(), R.width(), 0.22 * R.height()}, ui::Color::white(0.28));
  const ui::Font label = vorlano::editor::editorFont("AvenirNext-Bold", 12);
  for (int v = 36; v <= 72; ++v) {
    const double x = xFor(v);
    const bool octave = v % 12 == 0;
    // k is where the line starts as a fraction of the height, so a smaller k makes a longer line:
    // octaves are longest, black keys shortest.
    const double k = octave ? 0.3 : blackKey(v) ? 0.72 : 0.55;
    ui::Path line;
    line.moveTo({x, k * R.height()});
    line.lineTo({x, R.height() + 2});
    ctx.stroke(line, ui::Color::rgb(kInk, octave ? 0.9 : 0.55), ui::StrokeStyle::plain(octave ? 3 : 1.5));
    if (octave) {
      char text[8];
      // Note 36 is labelled C1, 60 is C3 and 72 is C4.
      std::snprintf(text, sizeof text, "C%d", v / 12 - 2);
      vorlano::editor::drawText(ctx, text, {x - 20, 6, 40, 16}, label, ink);
    }
  }
  // The clip ends before the outline is stroked; otherwise the outer half of its width would be
  // cut off.
  ctx.restore();
  ctx.stroke(outline, ink, ui::StrokeStyle::plain(3));

  // shown_ is 0 until a first pitch arrives, and until then there is no marker.
  if (shown_ > 0) {
    const bool sounding = pitch_ > 0;
    ui::Path marker;
    marker.addRoundedRect({markerLeft(xFor(shown_), W), 4, 22, H - 8}, 11);
    ctx.fill(marker, ui::Color::rgb(kCream, sounding ? 0.75 : 0.2));
    ctx.stroke(marker, ui::Color::rgb(kInk, sounding ? 1 : 0.5), ui::StrokeStyle::plain(4));
  }
}

}  // namespace slidora::editor
