/*
 * Computes the geometry, colours and motion of the echo eyes without drawing anything. layoutEyes
 * turns the delay settings into a train of eyes on a TimeAxis, eyeLook reduces each to what
 * affects its picture, and eyeShapes turns that look into points, passing them through warpEye so
 * that lashes, outline and iris melt together. eyeInkBounds then measures what those shapes cover
 * when stroked. The pulse and transform functions depend on their arguments alone, so the caller
 * supplies the clock.
 */
#include "plugins/murkett/editor/MurkettEyeMath.h"

#include <algorithm>
#include <cmath>

#include "plugins/murkett/editor/MurkettColours.h"

namespace murkett::editor {

namespace {

constexpr int kMaxEchoes = 700;
// An eye whose level falls below this ends the train; one below kSkipAmp is not drawn.
constexpr double kStopAmp = 0.015;
constexpr double kSkipAmp = 0.01;
// Repeats closer than this to the previous drawn eye are left out (the first repeat never is).
constexpr double kMinSpacing = 11;
// Eyes are laid out up to this far past the right edge, so that a big eye can enter from it.
constexpr double kPastEdge = 40;

constexpr double kLashLength[9] = {0.45, 0.75, 0.55, 1.0, 0.7, 0.95, 0.6, 0.85, 0.5};
// In falling order, because the discs are filled in this order and each must leave a ring of the
// one before visible.
constexpr double kIrisRadius[5] = {0.5, 0.4, 0.3, 0.21, 0.12};

double frac(double v) noexcept { return v - std::floor(v); }

}  // namespace

TimeAxis TimeAxis::forView(double viewX, double viewY, double viewWidth) noexcept {
  TimeAxis a;
  // The axis starts at the fixed point (100, 198) of the coordinates the view is placed in, moved
  // into the view's own. A view at x = 20 that is 660 wide gets x0 = 80 and scale = 580 / 3.2 =
  // 181.25.
  a.x0 = 100 - viewX;
  a.scale = (viewWidth - a.x0) / 3.2;
  a.width = viewWidth;
  a.eyeY = 198 - viewY;
  return a;
}

double eyeDelay(double effectiveSeconds) noexcept {
  // A NaN from a broken read must not reach the layout: it would make every comparison false.
  if (!(effectiveSeconds >= 0.005)) return 0.005;
  return effectiveSeconds;
}

void layoutEyes(const EchoSettings& s, const TimeAxis& axis, std::vector<Eye>& out) {
  out.clear();
  const double f = s.feedbackPercent / 100;
  const double m = s.mixPercent / 100;
  const double d = s.driveDb / 40;
  const double delay = eyeDelay(s.delaySeconds);
  double last = -1e9;
  for (int n = 0; n < kMaxEchoes; ++n) {
    // The first repeat does not depend on the feedback, since pow(f, 0) is 1 even for f = 0. At 45
    // % feedback and 35 % mix, repeat 5 has level 0.024 and repeat 6 has 0.011, so the train ends
    // after five repeats if the width allows them.
    const double a = n == 0 ? std::sqrt(1 - m) : std::sqrt(m) * std::pow(f, n - 1);
    const double x = axis.xAt(n * delay);
    if (x > axis.width + kPastEdge || (n > 0 && a < kStopAmp)) break;
    // Repeats this faint have already ended the loop, so the level test concerns the dry eye,
    // which vanishes at 100 % mix. Spacing is measured from the last eye kept, not the last one
    // considered.
    if (a < kSkipAmp || (n >= 2 && x - last < kMinSpacing)) continue;
    // Melting grows up to the fourth repeat, where the bracket reaches 1. At 18 dB the first
    // repeat gets 0.264 and the fourth and later ones 0.45.
    const double melt = n == 0 ? 0 : (0.45 + 0.1375 * std::min(n, 4)) * d;
    out.push_back({n, x, a, melt});
    last = x;
  }
}

// Logarithmic: 300 Hz gives 0, 16000 Hz gives 1 and 4500 Hz about 0.68.
double toneAmount(double toneHz) noexcept { return std::log(toneHz / 300) / std::log(16000.0 / 300.0); }

// The exponent below 1 keeps faint repeats visible: level 1 gives 58 points and level 0.25 still
// about 32.
double eyeSize(double amp) noexcept { return std::pow(amp, 0.42) * 58; }

double lashFactor(int echo, double tone) noexcept { return echo == 0 ? 0.8 : 0.15 + 0.85 * tone; }

EyeExtent eyeExtent(double s) noexcept {
  return {int(std::ceil(2.2 * s + 4)), int(std::ceil(1.8 * s + 4))};
}

EyeLook eyeLook(const Eye& eye, double tone) noexcept {
  // The position is left out, so moving an eye leaves its look equal and EyeImageStore can reuse
  // the picture.
  return {eyeSize(eye.amp), eye.melt, lashFactor(eye.echo, tone), eye.echo};
}

// Maps eye coordinates (u, v), with v pointing down, to points around c. With melt 0 this is plain
// scaling with the height squashed to 0.64; the echo number shifts the waves so that repeats
// differ. The term with max(v, 0) is never negative, so it makes the lower half sag and never
// lifts it.
ui::Point warpEye(ui::Point c, const EyeLook& k, double u, double v) noexcept {
  const double e = k.echo;
  const double mu = k.melt;
  const double x = u + mu * (0.16 * std::sin(5 * v + e) + 0.05 * std::sin(17 * v + 3 * e));
  const double y = v + mu * (0.2 * std::sin(4.2 * u + 2.1 * e) + 0.06 * std::sin(15 * u - e)) +
                   mu * std::max(v, 0.0) * (0.55 + 0.55 * std::sin(7 * u + 1.9 * e));
  return {c.x + k.size * x, c.y + 0.64 * k.size * y};
}

EyeShapes eyeShapes(ui::Point c, const EyeLook& k) {
  EyeShapes out;
  const bool dry = k.echo == 0;
  const double e = k.echo;
  const double s = k.size;

  if (s > 7) {
    out.lashWidth = 0.1 * s;
    out.lashes.resize(9);
    for (int j = 0; j < 9; ++j) {
      // Nine lashes fan from -154° to -26°, symmetric about straight up, because y grows downward.
      const double phi = ui::degrees(16.0 * j - 154);
      const double length = 0.62 * k.lash * kLashLength[j] + 0.1;
      EyeShapes::Lash& lash = out.lashes[j];
      for (int i = 0; i < 6; ++i) {
        const double r = 1.13 + i * length / 5;
        lash.points[i] = warpEye(c, k, 0.92 * r * std::cos(phi), 1.02 * r * std::sin(phi));
      }
      const double t = j / 8.0;
      lash.colour = dry ? ui::Color::srgb(200 * t / 255, (229 + 26 * t) / 255, 1 - t)
                        : neonWheel(frac(0.03 * j + 0.17 * e + 0.35));
    }
  }

  for (int i = 0; i < 64; ++i) {
    const double th = 2 * ui::kPi * i / 64;
    // The sine is raised to 1.35 with its sign kept, which narrows the eye toward its corners: 0.5
    // becomes about 0.39. fabs is needed because pow of a negative base with a fractional exponent
    // is NaN.
    const double sn = std::sin(th);
    out.outline[i] = warpEye(c, k, std::cos(th), sn * std::pow(std::fabs(sn), 0.35));
  }
  out.fill = dry ? ui::Color::white() : neonWheel(frac(0.17 * e));
  out.rim = ui::Color::rgb(kNight);
  out.rimWidth = std::max(1.0, 0.05 * s);

  if (s >= 4) {
    const ui::Color ring = dry ? ui::Color::rgb(kCyan) : neonWheel(frac(0.17 * e + 0.5));
    out.iris.resize(5);
    for (int d = 0; d < 5; ++d) {
      const double rho = kIrisRadius[d];
      for (int i = 0; i < 32; ++i) {
        const double th = 2 * ui::kPi * i / 32;
        // Dividing by 0.64 cancels the squash in warpEye, so an unmelted iris is round.
        out.iris[d].points[i] = warpEye(c, k, rho * std::cos(th), rho * std::sin(th) / 0.64);
      }
      out.iris[d].colour = d % 2 == 0 ? ui::Color::rgb(kNight) : ring;
    }
    out.highlight = true;
    out.highlightFrom = warpEye(c, k, 0.13, -0.2);
    out.highlightTo = warpEye(c, k, 0.27, -0.42);
    out.highlightWidth = 0.09 * s;
  }
  return out;
}

namespace {

struct Box {
  // Starts inside out, so the first point added sets all four sides and an empty box still has x1
  // < x0.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(ui::Point p, double reach) noexcept {
    x0 = std::min(x0, p.x - reach);
    y0 = std::min(y0, p.y - reach);
    x1 = std::max(x1, p.x + reach);
    y1 = std::max(y1, p.y + reach);
  }
};

// How far a miter join at `b` (between segments a→b and b→c) reaches past b, for a stroke of
// half width h: h / sin(θ / 2) for the angle θ between the segments, or h once the miter is cut
// to a bevel at the limit (the bevel lies within h of b).
double miterReach(ui::Point a, ui::Point b, ui::Point c, double h, double limit) noexcept {
  const ui::Point u = a - b, v = c - b;
  const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
  if (lu == 0 || lv == 0) return h;
  // Rounding can push the cosine just past 1, which would put a negative number under the square
  // root below.
  const double cosTheta = std::clamp((u.x * v.x + u.y * v.y) / (lu * lv), -1.0, 1.0);
  const double sinHalf = std::sqrt((1 - cosTheta) / 2);
  // A straight join gives ratio 1 and a right angle about 1.41; a full fold back would divide by
  // zero, so it is sent past the limit to the bevel case.
  const double ratio = sinHalf > 0 ? 1 / sinHalf : limit + 1;
  return ratio > limit ? h : h * ratio;
}

}  // namespace

// Mirrors the strokes of drawEyeShapes: round caps and the round-joined rim reach half a line
// width, inner lash points have miter joins, and the iris is filled without a stroke. A change of
// style there must be repeated here, or the picture gets cropped.
ui::Rect eyeInkBounds(const EyeShapes& s, double margin) noexcept {
  Box box;
  const double lashHalf = s.lashWidth / 2;
  for (const EyeShapes::Lash& l : s.lashes) {
    box.add(l.points.front(), lashHalf);
    box.add(l.points.back(), lashHalf);
    for (size_t i = 1; i + 1 < l.points.size(); ++i)
      box.add(l.points[i], miterReach(l.points[i - 1], l.points[i], l.points[i + 1], lashHalf, kLashMiterLimit));
  }
  for (const ui::Point& p : s.outline) box.add(p, s.rimWidth / 2);
  for (const EyeShapes::Disc& d : s.iris)
    for (const ui::Point& p : d.points) box.add(p, 0);
  if (s.highlight) {
    box.add(s.highlightFrom, s.highlightWidth / 2);
    box.add(s.highlightTo, s.highlightWidth / 2);
  }
  if (box.x1 < box.x0) return {};
  return {box.x0 - margin, box.y0 - margin, box.x1 - box.x0 + 2 * margin, box.y1 - box.y0 + 2 * margin};
}

double pulsePeriod(int lastEcho, double delay) noexcept {
  // The extra 0.7 s lets the last swell decay to about 1 % before the cycle restarts, unless the
  // upper limit cuts it short.
  return std::clamp(lastEcho * delay + 0.7, 1.4, 3.6);
}

double pulseSwell(double t, double period, double delay, int echo, bool calm) noexcept {
  if (calm) return 0;
  // Negative until the pulse reaches this echo. With a 0.35 s delay, echo 2 starts to swell 0.7 s
  // into the cycle, peaks at once at 0.16 and has fallen to 0.059 after another 0.16 s.
  const double tau = std::fmod(t, period) - delay * echo;
  return tau >= 0 ? 0.16 * std::exp(-tau / 0.16) : 0;
}

// Combines a slow sway, a shear and the swell 1 + g. Without melt both angles are 0 and just the
// swell remains. There is no translation, so the origin stays fixed.
ui::AffineTransform eyeTransform(int echo, double melt, double t, double g) noexcept {
  const double alpha = 0.2 * melt * std::sin(1.3 * echo + 1.5 * t);
  const double shear = 0.25 * melt * std::sin(2.1 * echo + 1.1 * t);
  const double k = 1 + g;
  const double cs = std::cos(alpha), sn = std::sin(alpha);
  return {cs * k, sn * k, (shear - sn) * k, cs * k, 0, 0};
}

}  // namespace murkett::editor
