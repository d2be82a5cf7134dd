/*
 * Pointer events become a stream of points for play(), which compares the tine under each point
 * with held_ and sends MIDI or latch commands only when it changes. Release and removal from the
 * window are the same call with tine -1. Separately, tick() polls the component into level_ and
 * latched_ and requests a redraw when needed, and drawRect() paints from those cached values.
 * Hit-testing and drawing share scale(), so both work in the picture's own units.
 */
#include "plugins/tinela/editor/TinelaPhoto.h"

#include <algorithm>
#include <cmath>

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/path.h"
#include "platform/ui/run_loop.h"
#include "plugins/tinela/TinelaTables.h"
#include "plugins/tinela/editor/TinelaEditorMath.h"

namespace tinela::editor {

namespace {

namespace ed = vorlano::editor;

constexpr double kStrumDelay = 0.014;
constexpr double kGlowTop = 512;
constexpr int kToggleVelocity = 100;
constexpr UInt32 kNoteOn = 0x90;
constexpr UInt32 kNoteOff = 0x80;
constexpr double kFallbackRate = 48000;

}  // namespace

TinelaPhoto_vst3::TinelaPhoto_vst3(const ui::Rect& frame) : View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(ui::AccessibilityRole::Image);
  setAccessibilityLabel("Kalimba de oito lâminas: clique ou arraste sobre as lâminas para tocar");
}

double TinelaPhoto_vst3::scale() const { return bounds().height() / kPictureHeight; }

int TinelaPhoto_vst3::tineAt(ui::Point p) const {
  const double s = scale();
  // An empty view has no scale to divide by; written this way round, the test also catches NaN.
  if (!(s > 0)) return -1;
  return tineAtUnits(p.x / s, p.y / s);
}

// The sample rate is read on each call, so a changed rate is picked up; a failed query, zero or
// NaN gives 48000, where the 14 ms strum step is 672 frames.
UInt32 TinelaPhoto_vst3::offsetAfter(double delay) {
  Float64 rate = 0;
  UInt32 size = sizeof rate;
  if (AudioUnitGetProperty(au_, kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, &rate, &size) != noErr ||
      !(rate > 0))
    rate = kFallbackRate;
  return scheduleOffset(due_, ui::mediaTime(), delay, rate);
}

void TinelaPhoto_vst3::send(UInt32 status, int note, int velocity, UInt32 offset) {
  if (au_ != nullptr) MusicDeviceMIDIEvent(au_, status, UInt32(note), UInt32(velocity), offset);
}

bool TinelaPhoto_vst3::latchMode() const {
  return ed::readParameter(au_, kArpejo) > 0.5 && ed::readParameter(au_, kSegurar) > 0.5;
}

void TinelaPhoto_vst3::play(int tine, ui::Point p) {
  // A drag delivers many points on one tine, and only the first acts. A release with nothing held
  // (-1 again) also stops here.
  if (tine == held_) return;
  if (tine >= 0 && latchMode()) {
    // At the time of the last scheduled note-on: the held tine's own note-on may still be ahead.
    if (held_ >= 0 && !toggling_) send(kNoteOff, tineRoot(held_), 0, offsetAfter(0));
    // Note in the low byte, velocity above it: a root of 60 gives 60 + 256 * 100 = 25660.
    const UInt32 command = UInt32(tineRoot(tine) + 256 * kToggleVelocity);
    if (au_ != nullptr)
      AudioUnitSetProperty(au_, kPropLatched, kAudioUnitScope_Global, 0, &command, sizeof command);
    held_ = tine;
    // No note-on was sent for this tine, so leaving it must send no note-off; this flag tells the
    // next call.
    toggling_ = true;
    return;
  }
  // If latch mode ended during the drag, a new tine goes on to be struck normally below.
  if (toggling_) {
    held_ = -1;
    toggling_ = false;
    if (tine < 0) return;
  }
  // A strum schedules each note-on a little after the last, so even a release over no tine waits
  // for the last scheduled note-on: sent at once, it would reach the tine before its note-on.
  const UInt32 offset = offsetAfter(tine >= 0 ? kStrumDelay : 0);
  if (held_ >= 0) send(kNoteOff, tineRoot(held_), 0, offset);
  held_ = tine;
  if (tine < 0) return;
  send(kNoteOn, tineRoot(tine), strikeVelocity(tine, p.y / scale()), offset);
}

void TinelaPhoto_vst3::mouseDown(const ui::Event& e) {
  last_ = convertFromWindow(e.locationInWindow);
  play(tineAt(last_), last_);
}

void TinelaPhoto_vst3::mouseDragged(const ui::Event& e) {
  const ui::Point to = convertFromWindow(e.locationInWindow);
  const double distance = std::hypot(to.x - last_.x, to.y - last_.y);
  // One extra point per 3 of distance, so a fast drag also visits the tines between two events: a
  // distance of 10 gives k = 3, hence 4 steps of 2.5. The cap holds an event to 400 calls and is
  // applied before the cast to int.
  const int k = int(std::min(std::trunc(distance / 3), 399.0));
  for (int i = 1; i <= k + 1; ++i) {
    const double f = double(i) / (k + 1);
    const ui::Point q{last_.x + (to.x - last_.x) * f, last_.y + (to.y - last_.y) * f};
    play(tineAt(q), q);
  }
  last_ = to;
}

void TinelaPhoto_vst3::mouseUp(const ui::Event& e) { play(-1, convertFromWindow(e.locationInWindow)); }

void TinelaPhoto_vst3::viewWillMoveToWindow(ui::Window* newWindow) {
  // A view taken out of its window may get no mouseUp, which would leave a note sounding.
  if (newWindow == nullptr) play(-1, last_);
}

void TinelaPhoto_vst3::tick() {
  float levels[8] = {};
  UInt32 size = kEstadoBytes;
  if (au_ == nullptr ||
      AudioUnitGetProperty(au_, kPropEstado, kAudioUnitScope_Global, 0, levels, &size) != noErr ||
      size != kEstadoBytes)
    return;
  bool needs = false;
  for (int t = 0; t < 8; ++t) {
    const float shown = shownLevel(levels[t]);
    // The previous level counts too: when a tine falls from 0.4 to 0, one more redraw is needed to
    // erase its glow.
    needs = needs || shown > 0 || level_[t] > 0;
    level_[t] = shown;
  }
  UInt32 mask = 0;
  size = sizeof mask;
  if (AudioUnitGetProperty(au_, kPropLatched, kAudioUnitScope_Global, 0, &mask, &size) != noErr) mask = 0;
  needs = needs || mask != latched_;
  latched_ = mask;
  ++frame_;
  if (needs) setNeedsDisplay(true);
}

void TinelaPhoto_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const double s = scale();
  if (photo_) {
    ctx.save();
    ctx.setInterpolationQuality(ui::InterpolationQuality::High);
    ctx.drawImage(*photo_, bounds());
    ctx.restore();
  }
  const ui::Font font = ed::editorFont("AvenirNext-DemiBold", 11);
  for (int t = 0; t < 8; ++t) {
    const TineLine& l = kTineLines[t];
    const double o = level_[t];
    const double x0 = l.topX * s, y0 = kGlowTop * s, x1 = l.tipX * s, y1 = l.tipY * s;
    ui::Color badge = ui::Color::rgb(0x1C0D07, 0.88);
    if (o > 0) {
      // Positions scale with the view but these widths do not: at o = 1 the spread is 5.5, the
      // glow is 5 wide at the top and 19 at the tip, and the line swings 3.85 to either side.
      const double spread = 5.5 * o;
      ui::Path glow;
      glow.moveTo({x0 - 2.5, y0});
      glow.lineTo({x1 - 4 - spread, y1});
      glow.curveTo({x1 - 3 - spread, y1 + 5}, {x1 + 3 + spread, y1 + 5}, {x1 + 4 + spread, y1});
      glow.lineTo({x0 + 2.5, y0});
      glow.close();
      ctx.fill(glow, ui::Color::rgb(0xFFB73D, 0.3 + 0.35 * o));
      const double w = 0.7 * spread * (frame_ % 2 != 0 ? 1 : -1);
      ui::Path line;
      line.moveTo({x0, y0});
      line.lineTo({x1 + w, y1});
      ctx.stroke(line, ui::Color::rgb(0xFFE2A0, 0.35 + 0.6 * o), ui::StrokeStyle{6, ui::LineCap::Round, ui::LineJoin::Miter, 10, {}, 0});
      badge = ui::Color::rgb(0xFFC04D);
    }
    const ui::Rect box{x1 - 13, y1 + 8, 26, 17};
    ui::Path plate;
    plate.addRoundedRect(box, 4);
    ctx.fill(plate, badge);
    if ((latched_ >> t) & 1u) {
      ui::Path ring;
      ring.addRoundedRect({box.x() - 1.5, box.y() - 1.5, box.width() + 3, box.height() + 3}, 5);
      ctx.stroke(ring, ui::Color::rgb(0xFFC04D), ui::StrokeStyle::plain(2));
    }
    ed::drawText(ctx, tineNoteName(t), {box.x(), box.y() + 1, box.width(), box.height()}, font,
                 ui::Color::rgb(o > 0 ? 0x1C0D07 : 0xF7E3BC));
  }
}

}  // namespace tinela::editor
