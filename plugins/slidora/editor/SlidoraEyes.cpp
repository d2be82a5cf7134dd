/*
 * Animates the eyes and turns pointer hits into notes. Each tick stores the opening, lid, pointer
 * position and time that drawRect later reads, so drawing itself advances nothing. Mouse presses
 * and drags both go through poke, which remembers the eye under the pointer to avoid repeating its
 * note.
 */
#include "plugins/slidora/editor/SlidoraEyes.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphics_context.h"
#include "platform/ui/window.h"
#include "plugins/slidora/editor/EyesMath.h"
#include "plugins/slidora/editor/SlidoraColours.h"

namespace slidora::editor {

SlidoraEyes_vst3::SlidoraEyes_vst3(const ui::Rect& frame) : View(frame) {
  setToolTip("Cada olho solta um som da sua gravação.\nNo teclado: as 12 teclas da oitava 0 (C0 a B0).");
  setAccessibilityElement(true);
  setAccessibilityRole(ui::AccessibilityRole::Image);
  setAccessibilityLabel("Doze olhos: clique em cada um para soltar um som");
}

void SlidoraEyes_vst3::tick(const float* flags, double t) {
  t_ = t;
  for (int i = 0; i < kEyeCount; ++i) {
    pop_[size_t(i)] = popStep(pop_[size_t(i)], flags[i] > 0);
    // Uses the opening just updated above, so an eye that starts to sound loses its lid in the
    // same tick.
    lid_[size_t(i)] = lidFor(i, t, pop_[size_t(i)]);
  }
  if (window() != nullptr) look_ = convertPointFromView(window()->mouseLocationOutsideOfEventStream(), nullptr);
  setNeedsDisplay(true);
}

void SlidoraEyes_vst3::poke(const ui::Event& e) {
  const ui::Point p = convertPointFromView(e.locationInWindow, nullptr);
  const int eye = eyeAt(p, bounds().width(), bounds().height());
  // Note-on at velocity 100; eye 5 sends note 29. Dragging within one eye sends nothing more.
  if (eye >= 0 && eye != held_ && au_ != nullptr) MusicDeviceMIDIEvent(au_, 0x90, UInt32(24 + eye), 100, 0);
  // Stored even when it is −1, so leaving an eye and coming back plays it again.
  held_ = eye;
}

void SlidoraEyes_vst3::mouseDown(const ui::Event& e) {
  // Forgets the last eye so that a second click on it sounds again.
  held_ = -1;
  poke(e);
}

void SlidoraEyes_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Color ink = ui::Color::rgb(kInk);
  const double W = bounds().width(), H = bounds().height();
  for (int i = 0; i < kEyeCount; ++i) {
    const ui::Point c = eyeCentre(i, W, H);
    const double p = pop_[size_t(i)];
    const double rx = 29 + 4 * p, ry = 21 + 7 * p;
    ui::Path white;
    white.addOval({c.x - rx, c.y - ry, 2 * rx, 2 * ry});
    ctx.save();
    ctx.fill(white, ui::Color::rgb(kCream));
    ctx.clip(white);
    const double vx = look_.x - c.x, vy = look_.y - c.y;
    // The + 1 keeps the division below defined when the pointer is exactly on the centre. The gaze
    // shift grows with distance up to d = 60: a pointer 59 points to the right moves the iris 11 ·
    // 59 / 60 ≈ 10.8 points.
    const double d = std::hypot(vx, vy) + 1, k = std::min(d / 60, 1.0);
    const ui::Point g{c.x + k * vx / d * 11, c.y + k * vy / d * 6};
    for (int j = 0; j < 4; ++j) {
      ui::Path ring;
      ring.addCircle(g, 16 - 3.2 * j);
      ctx.fill(ring, palette(0.05 * t_ + i / 12.0 + 0.17 * j));
    }
    ui::Path pupil;
    pupil.addCircle(g, 5 + 4 * p);
    ctx.fill(pupil, ink);
    ui::Path shine;
    shine.addOval({g.x - 6, g.y - 7, 5, 5});
    ctx.fill(shine, ui::Color::white());
    // The lid's drop from the top of the eye. At closure 1 it is the full height 2 · ry, and the
    // curve's middle falls 1.0625 · B, just past the lower edge.
    const double B = 2 * lid_[size_t(i)] * ry;
    if (B > 0.5) {
      ui::Path lid;
      lid.moveTo({c.x - rx - 2, c.y - ry - 2});
      lid.lineTo({c.x - rx - 2, c.y - ry + 0.8 * B});
      lid.curveTo({c.x - 0.4 * rx, c.y - ry + 1.15 * B}, {c.x + 0.4 * rx, c.y - ry + 1.15 * B},
                  {c.x + rx + 2, c.y - ry + 0.8 * B});
      lid.lineTo({c.x + rx + 2, c.y - ry - 2});
      lid.close();
      ctx.fill(lid, palette(i / 12.0 + 0.55));
      ctx.stroke(lid, ink, ui::StrokeStyle::plain(2));
    }
    // The clip must end before the outline is drawn, or the outer half of its stroke would be cut
    // off.
    ctx.restore();
    ctx.stroke(white, ink, ui::StrokeStyle::plain(3.5));
  }
}

}  // namespace slidora::editor
