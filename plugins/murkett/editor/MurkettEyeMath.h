// The arithmetic of the echo eyes: which echoes of the delay get an eye and where it sits on the
// time axis, the shapes one eye is drawn from, and the per-tick pulse and sway of each eye.
//
// The dry signal is eye 0 at time 0; every audible repeat n is an eye at n × delay, smaller with
// the feedback, melting with the drive, its lashes longer with the tone. Eyes that would crowd
// closer than 11 points to the previous one are left out, so a short delay does not paint a
// smear. The eye views (MurkettEyes.h) only turn these numbers into layers and paths.
//
// Pure functions; any thread.
#pragma once

#include <array>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace murkett::editor {

// One drawn eye.
struct Eye {
  int echo = 0;     // 0 for the dry signal, n for the n-th repeat
  double x = 0;     // centre on the time axis, in the eyes view's coordinates
  double amp = 0;   // relative level
  double melt = 0;  // 0 … about 1
  friend bool operator==(const Eye&, const Eye&) = default;
};

// The time axis, in the coordinates of a view whose frame starts at panel point (viewX, viewY):
// time 0 lies at panel x 100, the right edge of the view at 3.2 s, and the eyes' centres on panel
// y 198.
struct TimeAxis {
  double x0 = 80;        // view x of time 0
  double scale = 231.25; // points per second
  double width = 820;    // the view's width
  double eyeY = 98;      // view y of the eyes' centres
  static TimeAxis forView(double viewX, double viewY, double viewWidth) noexcept;
  double xAt(double seconds) const noexcept { return x0 + seconds * scale; }
};

// What the eyes are computed from, in the component's units.
struct EchoSettings {
  double feedbackPercent = 45;
  double mixPercent = 35;
  double driveDb = 18;
  double toneHz = 4500;
  double delaySeconds = 0.35;  // the effective delay time
};

// The delay the eyes use: the effective time, at least 5 ms.
double eyeDelay(double effectiveSeconds) noexcept;

// The eyes for `s` on `axis`, in echo order (replaces the contents of `out`).
void layoutEyes(const EchoSettings& s, const TimeAxis& axis, std::vector<Eye>& out);

// ---- one eye's picture ----

// Tone 0 at 300 Hz, 1 at 16 kHz (logarithmic).
double toneAmount(double toneHz) noexcept;
// The eye's width s in points (the almond spans ±s).
double eyeSize(double amp) noexcept;
// Lash length factor: 0.8 for the dry eye, else growing with the tone.
double lashFactor(int echo, double tone) noexcept;

// Half the size of the canvas an eye of size s is drawn on, in whole points.
struct EyeExtent {
  int w = 0, h = 0;
  friend bool operator==(const EyeExtent&, const EyeExtent&) = default;
};
EyeExtent eyeExtent(double s) noexcept;

// Everything that decides an eye's bitmap: two eyes with equal inputs look the same.
struct EyeLook {
  double size = 0;
  double melt = 0;
  double lash = 0;
  int echo = 0;
  friend bool operator==(const EyeLook&, const EyeLook&) = default;
};
EyeLook eyeLook(const Eye& eye, double tone) noexcept;

// The warp from unit eye coordinates (u to the right, v downwards, the almond on u ∈ [−1, 1]) to
// the canvas about centre c: the upper half wobbles, the lower half sags and drips with melt, and
// the echo number shifts the phase so that no two eyes melt alike.
ui::Point warpEye(ui::Point c, const EyeLook& look, double u, double v) noexcept;

// Lashes are polylines stroked with miter joins up to this limit.
inline constexpr double kLashMiterLimit = 10;

// The shapes of one eye on its canvas, back to front.
struct EyeShapes {
  struct Lash {
    std::array<ui::Point, 6> points;
    ui::Color colour;
  };
  struct Disc {
    std::array<ui::Point, 32> points;  // closed
    ui::Color colour;
  };
  std::vector<Lash> lashes;  // none for eyes of size 7 or less
  double lashWidth = 0;
  std::array<ui::Point, 64> outline{};  // closed
  ui::Color fill;                       // the outline's fill
  ui::Color rim;                        // the outline's stroke
  double rimWidth = 0;
  std::vector<Disc> iris;               // none for eyes smaller than 4
  bool highlight = false;
  ui::Point highlightFrom, highlightTo;
  double highlightWidth = 0;
};
EyeShapes eyeShapes(ui::Point centre, const EyeLook& look);

// The rectangle outside which drawing `shapes` leaves every pixel untouched: the shapes' points
// grown by how far each stroke reaches past them (half its width, more at a sharp miter join),
// plus `margin`. Lashes have miter joins (limit 10), the rim round joins, lashes and highlight
// round caps.
ui::Rect eyeInkBounds(const EyeShapes& shapes, double margin) noexcept;

// ---- animation ----

// Seconds between two pulses along the train whose last eye is `lastEcho`.
double pulsePeriod(int lastEcho, double delay) noexcept;
// The swell of eye `echo` at animation time t: a pulse reaching each eye at its echo time
// once per period, up to 16 %; 0 when calm (reduced motion).
double pulseSwell(double t, double period, double delay, int echo, bool calm) noexcept;
// The eye layer's transform: scaled by 1 + swell, rotated and sheared by the melt.
ui::AffineTransform eyeTransform(int echo, double melt, double t, double swell) noexcept;

}  // namespace murkett::editor
