/*
 * Turns parameter values, meter readings and time into the texts, colours and outlines that the
 * editor shows. The functions keep nothing between calls: the smoothing ones return the next value
 * for the caller to store, and random numbers come from the function passed in. Outlines are plain
 * point lists, and paintPlasma writes straight into the caller's pixels.
 */
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace hotvorlano::editor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

std::string format(const char* pattern, double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, pattern, v);
  return buf;
}

// Applied after printing; text that already has a comma under the current locale passes unchanged.
std::string withComma(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// Clamping keeps an overshooting channel from spilling into its neighbour's bits.
uint32_t pack(double r, double g, double b) noexcept {
  auto byte = [](double x) { return uint32_t(std::clamp(std::lround(x), 0L, 255L)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

double channel(uint32_t rgb, int shift) noexcept { return double((rgb >> shift) & 255); }

ui::Point polar(double radius, double angle) noexcept { return {radius * std::cos(angle), radius * std::sin(angle)}; }

}  // namespace

bool isLogarithmicKnob(AudioUnitParameterID param) noexcept { return param == kSoltura || param == kVelocidade; }

std::string knobText(AudioUnitParameterID param, double v) {
  const std::string sign = v > 0.049 ? "+" : "";
  switch (param) {
    case kGate:
      // From -79.5 down the number would print as -80, the parameter's minimum, so the word
      // replaces it.
      return v <= -79.5 ? "desligado" : format("%.0f dB", v);
    case kSoltura:
      return format("%.0f ms", v);
    case kVelocidade:
      return withComma(format(v < 1 ? "%.2f" : "%.1f", v)) + " Hz";
    case kRedemoinho:
      return sign + format("%.0f%%", v);
    case kGrave:
    case kMedio:
    case kAgudo:
    case kVolume:
      // Without the replacement by zero, -0.04 would print as "-0,0".
      return sign + withComma(format("%.1f", std::fabs(v) < 0.05 ? 0.0 : v)) + " dB";
    default:
      return format("%.0f%%", v);
  }
}

// The arc starts in the middle for parameters whose range is symmetric about zero. Volume runs
// from -24 to 12, so its zero is not in the middle and it starts from the end.
double arcBase(AudioUnitParameterID param) noexcept {
  return param == kRedemoinho || param == kGrave || param == kMedio || param == kAgudo ? 0.5 : 0;
}

uint32_t flameColour(int k, double heat) noexcept {
  constexpr uint32_t kCold = 0x54307D;
  constexpr uint32_t kHot[3] = {0xFF1E5A, 0xFF7A1F, 0xFFD000};
  const uint32_t hot = kHot[std::clamp(k, 0, 2)];
  auto mix = [&](int shift) { return channel(kCold, shift) + (channel(hot, shift) - channel(kCold, shift)) * heat; };
  return pack(mix(16), mix(8), mix(0));
}

// The absolute sine of 6.5 θ gives 13 tongues and repeats after a full turn, so the last of the
// 121 points falls on the first. Each higher k shortens the tongues by 30 % and shifts them; those
// pointing to negative y are the longest, the lower half keeping 65 %.
std::vector<ui::Point> knobFlame(ui::Point centre, double radius, double p, int k) {
  const double f = 15 * p + 4;
  const double sigma = 1 - 0.3 * k, beta = 0.55 * k;
  std::vector<ui::Point> points;
  points.reserve(121);
  for (int j = 0; j <= 120; ++j) {
    const double theta = j * std::numbers::pi / 60;
    const double s = std::pow(std::fabs(std::sin(6.5 * theta + beta)), 1.6);
    const double r = (radius + 8) + f * s * sigma * (0.65 + 0.35 * std::max(-std::sin(theta), 0.0));
    const ui::Point d = polar(r, theta + 0.1 * s);
    points.push_back({centre.x + d.x, centre.y + d.y});
  }
  return points;
}

// The ranges rely on uniform(n) giving 0 to n - 1. HOT, Picote and Ampli draw again only if their
// first draw does not choose 0, so the number of draws varies. Gate, Mix and Volume are left out.
std::array<FreakValue, kFreakParams> freakRecipe(const std::function<uint32_t(uint32_t)>& uniform) {
  auto u = [&] { return uniform(10001) / 10000.0; };
  // Each entry draws in its own statements: the order of the draws is part of the recipe.
  auto product = [&] {
    const double first = u();
    return first * u();
  };
  std::array<FreakValue, kFreakParams> out{};
  out[0] = {kHot, u() < 0.4 ? 0.0 : 100 * product()};
  // Spreads evenly by ratio over 20 to 400 ms: a draw of 0.5 gives about 89 ms.
  out[1] = {kSoltura, 20 * std::pow(20.0, u())};
  out[2] = {kPicote, u() < 0.6 ? 0.0 : 1.0 + uniform(6)};
  out[3] = {kDrive, 20 + 80 * u()};
  out[4] = {kDistorcao, double(uniform(4))};
  out[5] = {kFlanger, 100 * u()};
  // The product of two draws averages a quarter, so the range of 0.08 to 4.8 Hz leans towards slow
  // rates.
  out[6] = {kVelocidade, 0.08 * std::pow(60.0, product())};
  out[7] = {kRedemoinho, 180 * u() - 90};
  out[8] = {kAmpli, u() < 0.1 ? 0.0 : 1.0 + uniform(4)};
  out[9] = {kGrave, 12 * u() - 6};
  out[10] = {kMedio, 12 * u() - 6};
  out[11] = {kAgudo, 12 * u() - 6};
  return out;
}

ui::Rect pillFrame(int i, int count, int firstRow, double x, double width) noexcept {
  const bool upper = i < firstRow;
  const int n = upper ? firstRow : count - firstRow;
  const double pw = (width - 5.0 * (n - 1)) / n;
  const int position = upper ? i : i - firstRow;
  return {x + (pw + 5) * position, upper ? 526.0 : 566.0, pw, 34};
}

int plateModel(double value) noexcept {
  // lround has no defined result for a non-finite value, so this test comes first.
  if (!std::isfinite(value)) return 0;
  return int(std::clamp(std::lround(float(value)), 0L, 4L));
}

const char* plateText(int model) noexcept {
  constexpr const char* kTexts[5] = {"SEM\nCAIXA", "LIMPO", "CRUNCH", "PESADO", "RADINHO"};
  return kTexts[std::clamp(model, 0, 4)];
}

// Model 0 has a two-line text and so needs the larger raise.
double plateRaise(int model) noexcept { return model == 0 ? 17 : 9.5; }

ui::Point waveAt(double x, ui::Size size, double amount) noexcept {
  return {14 + (size.width - 28) * x, size.height / 2 + (size.height / 2 - 14) * amount * std::cos(kTwoPi * x)};
}

double fraction(double x) noexcept { return x - std::floor(x); }

// Starts on the ball's rim at radius 86 and wriggles inwards in eight steps, even veins to radius
// 48 and odd ones to 60.
std::vector<ui::Point> veinPoints(int eye, int vein) {
  const double a = 0.2 * eye + kTwoPi * vein / 14;
  const double length = vein % 2 ? 26 : 38;
  std::vector<ui::Point> points{polar(86, a + 0.07 * std::sin(2.0 * vein))};
  for (int n = 1; n <= 8; ++n) points.push_back(polar(86 - n * length / 8, a + 0.07 * std::sin(2.1 * n + 2 * vein)));
  return points;
}

// Sixteen tongues of 15 points each; the first point is not repeated, so the caller closes the
// path. At hot = 1 the outer crown's tongues reach up to 22 units at the top and 45 % of that in
// the lower half. g mirrors their lean between the eyes.
std::vector<ui::Point> flameCrown(int eye, int crown, double hot) {
  const double r = (15 * hot + 7) * (crown ? 0.62 : 1.0);
  const double phase = crown ? 0.5 : 0.0;
  const double g = eye == 0 ? 1 : -1;
  std::vector<ui::Point> points;
  points.reserve(240);
  for (int j = 0; j < 240; ++j) {
    const double theta = kTwoPi * j / 240;
    const double s = std::pow(std::fabs(std::sin(8 * theta + phase + eye)), 1.8);
    const double radius = kEyeBaseRadius + r * s * (0.45 + 0.55 * std::max(-std::sin(theta), 0.0));
    points.push_back(polar(radius, theta + 0.06 * g * s));
  }
  return points;
}

double eyeHeat(double hot, double drive) noexcept { return std::min(0.4 * hot + drive, 1.0); }

std::vector<ui::Point> irisBlob(int eye, int blob, double hot, double drive) {
  constexpr double kBase[5] = {60, 52, 40, 32, 21};
  const double c = eyeHeat(hot, drive);
  const double base = kBase[std::clamp(blob, 0, 4)];
  std::vector<ui::Point> points;
  points.reserve(80);
  for (int j = 0; j < 80; ++j) {
    const double theta = kTwoPi * j / 80;
    // Whole multiples of theta make the outline close on itself. With no heat it is a circle.
    const double l = base * (1 + c * (0.13 * std::sin(5 * theta + 0.8 * blob + 2 * eye) + 0.08 * std::sin(9 * theta - 1.7 * blob)));
    // Only the lower half droops, by at most 14 units; adding 1 to the sine keeps the sag from
    // pulling upwards.
    const double sag = std::max(std::sin(theta), 0.0) * 7 * c * (std::sin(7 * theta + eye) + 1);
    points.push_back({l * std::cos(theta), l * std::sin(theta) + sag});
  }
  return points;
}

uint32_t whiteOfEye(double hot) noexcept { return pack(255, 246 - 36 * hot, 220 - 146 * hot); }

double veinOpacity(double hot) noexcept { return std::clamp(hot + 0.15, 0.0, 1.0); }

// Maps -45 dB to 0 and -3 dB to 1: a peak of 0.1 is -20 dB, giving 25 / 42, about 0.6. The small
// offset avoids the logarithm of zero, and a non-finite peak counts as silence.
double loudness(double peak) noexcept {
  const double db = 20 * std::log10(std::max(peak, 0.0) + 1e-6);
  const double l = (db + 45) / 42;
  return std::isfinite(l) ? std::clamp(l, 0.0, 1.0) : 0.0;
}

double approach(double value, double target, double rise, double fall) noexcept {
  return value + (target - value) * (target > value ? rise : fall);
}

uint32_t lampColour(double level) noexcept { return pack(90 + 165 * level, 16 + 208 * level, 32 + 32 * level); }

EyeTargets eyeTargets(const HotMeters& m, bool awake) noexcept {
  // Asleep, the meters are ignored and the lids rest a little under half open.
  if (!awake) return {0, 0.45};
  const double open = std::isfinite(m.open) ? std::clamp(double(m.open), 0.0, 1.0) : 0.0;
  return {loudness(m.peak), open};
}

// A heard time of 0 counts as never heard, even while now is still below 0.4.
bool isAwake(double heard, double now) noexcept { return heard > 0 && now - heard < 0.4; }

double smoothHot(double hot, double target) noexcept { return hot + (target - hot) * 0.25; }

double plasmaSpeed(double hot) noexcept { return 1 + 1.6 * hot; }

// drawn must be the value at the last rebuild, not at the last frame; otherwise small steps from
// smoothHot would never add up to the threshold.
bool titleNeedsRebuild(double hot, double drawn) noexcept { return std::fabs(hot - drawn) > 0.004; }

// px must hold kPlasmaW × kPlasmaH contiguous pixels and sine 4096 entries covering one turn.
void paintPlasma(const float* sine, double t, double hot, uint32_t* px) noexcept {
  constexpr uint32_t kCol[8] = {0xFFD000, 0xFF9A1F, 0xFF5A1F, 0xFF1E5A, 0xC01E9C, 0x6A2BE0, 0xC01E9C, 0xFF3A2A};
  // x is in turns. The offset keeps the number positive so that the cast rounds down, and the mask
  // wraps it: -0.25 reads entry 3072.
  auto S = [sine](float x) { return sine[int((x + 4096.0f) * 4096.0f) & 4095]; };
  const float T = float(std::fmod(t, 1000.0));
  const float h = float(hot);
  for (int y = 0; y < kPlasmaH; ++y) {
    const float v = 1.0f - (float(y) + 0.5f) / float(kPlasmaH);
    const float a1 = S(0.9f * v - 0.13f * T);
    const float a2 = S(2.3f * v - 0.21f * T);
    const float amp = (1.2f * v + 0.7f) * (0.9f * h + 0.8f);
    const float b1 = 0.06f * S(1.7f * v - 0.17f * T);
    const float b2 = 0.1f * S(2.1f * v - 0.31f * T) + 0.3f;
    const float sway = (v + 0.4f) * (0.1f * a1 + 0.05f * a2);
    uint32_t* row = px + size_t(y) * kPlasmaW;
    for (int x = 0; x < kPlasmaW; ++x) {
      const float u = (float(x) + 0.5f) / float(kPlasmaH) + sway;
      const float c1 = S(1.35f * u + b1);
      const float c2 = S(3.1f * u + b2);
      const float q = 1.0f - std::fabs(c1);
      // The added 4096 outweighs the negative terms, of which time gives up to -750, so the cast
      // and the fraction below work on a positive number.
      const float f = (0.7f * std::fabs(c2) - 2.2f * q * q) * amp - 0.7f * amp + 4.6f * v - 0.75f * T + 4096.0f;
      const uint32_t rgb = kCol[int(f) & 7];
      const float phi = f - std::trunc(f);
      // Brightness falls to a quarter at each colour band's borders, drawing dark contours. At phi
      // = 0.0625 edge is 0.5 and shade 160; at full brightness shade is 256, which leaves the
      // channels unchanged.
      const float edge = std::min(8.0f * std::min(phi, 1.0f - phi), 1.0f);
      const uint32_t shade = uint32_t((0.75f * edge + 0.25f) * 256.0f);
      row[x] = 0xFF000000u | (((rgb >> 16) & 255) * shade >> 8) << 16 | (((rgb >> 8) & 255) * shade >> 8) << 8 |
               ((rgb & 255) * shade >> 8);
    }
  }
}

// The cube leaves dots near y = 0 almost still: at y = 21.5 they get an eighth of the pull at 43.
// Word 0 drips even when cold, by up to 5 units at y = 43 and 18 at full hot; the other word drips
// only with heat but keeps a gentle wave.
ui::Point deformTitleDot(double x, double y, int word, double hot) noexcept {
  const double m = std::pow(std::max(y, 0.0) / 43, 3);
  if (word == 0)
    return {x + (hot + 0.4) * 3.5 * m * std::sin(0.2 * x + 1), y + m * (13 * hot + 5) * (0.55 * std::sin(0.42 * x) + 0.45)};
  return {x, y + 2.5 * std::sin(0.022 * x) + 9 * m * hot * (0.5 * std::sin(0.37 * x) + 0.5)};
}

}  // namespace hotvorlano::editor
