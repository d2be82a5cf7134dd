// The arithmetic of the amplifier's editor, in plain functions the views, the tests and the
// benchmark call: knob texts, the randomiser's recipe, the pill rows, the name plate, the flanger
// picture, the cabinet's eyes and the stage's plasma and title.
//
// Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugins/hotvorlano/HotMeters.h"
#include "plugins/hotvorlano/HotVorlanoTables.h"
#include "platform/ui/geometry.h"

namespace hotvorlano::editor {

// ---- knobs ----
bool isLogarithmicKnob(AudioUnitParameterID param) noexcept;
// The value under a knob of `param` showing `v` ("desligado", "90 ms", "0,30 Hz", "+2,5 dB" …).
std::string knobText(AudioUnitParameterID param, double v);
// The arc's base: 0.5 for the parameters that swing both ways, else 0.
double arcBase(AudioUnitParameterID param) noexcept;
// The HOT knob's flame colour k (0 … 2) at `heat` (0 … 1), written 0xRRGGBB.
uint32_t flameColour(int k, double heat) noexcept;
// One of the HOT knob's flame outlines: 121 points about `centre` for knob radius R at position p.
std::vector<ui::Point> knobFlame(ui::Point centre, double radius, double p, int k);

// ---- randomiser ----
struct FreakValue {
  AudioUnitParameterID id;
  double value;
};
constexpr int kFreakParams = 12;  // every parameter but Gate, Mix and Volume
// `uniform(n)` is a uniform draw on 0 … n − 1; the draws are taken in parameter order.
std::array<FreakValue, kFreakParams> freakRecipe(const std::function<uint32_t(uint32_t)>& uniform);

// ---- pills ----
// Pill i of a list of `count` labels, `firstRow` of them in the upper row, in a column at x.
ui::Rect pillFrame(int i, int count, int firstRow, double x, double width) noexcept;

// ---- name plate ----
int plateModel(double value) noexcept;
const char* plateText(int model) noexcept;
double plateRaise(int model) noexcept;  // 17 for the two-line text, else 9.5

// ---- flanger picture ----
ui::Point waveAt(double x, ui::Size size, double amount) noexcept;
double fraction(double x) noexcept;

// ---- cabinet eyes ----
constexpr double kEyeBaseRadius = 91;  // the socket
std::vector<ui::Point> veinPoints(int eye, int vein);      // 9 points, rim inwards
std::vector<ui::Point> flameCrown(int eye, int crown, double hot);  // 240 points
std::vector<ui::Point> irisBlob(int eye, int blob, double hot, double drive);  // 80 points
double eyeHeat(double hot, double drive) noexcept;  // c = min(0.4 hot + drive, 1)
uint32_t whiteOfEye(double hot) noexcept;           // 0xRRGGBB
double veinOpacity(double hot) noexcept;
// Loudness target 0 … 1 of a peak (−45 dBFS → 0, −3 dBFS → 1).
double loudness(double peak) noexcept;
// One smoothing step towards `target`, by `rise` when it is above, else by `fall`.
double approach(double value, double target, double rise, double fall) noexcept;
// The pilot lamp at loudness L, 0xRRGGBB.
uint32_t lampColour(double level) noexcept;
struct EyeTargets {
  double level, open;
};
EyeTargets eyeTargets(const HotMeters& m, bool awake) noexcept;
// Whether the engine counts as running: the counter moved less than 0.4 s ago.
bool isAwake(double heard, double now) noexcept;

// ---- stage ----
constexpr int kPlasmaW = 400, kPlasmaH = 267;
double smoothHot(double hot, double target) noexcept;
double plasmaSpeed(double hot) noexcept;  // 1 + 1.6 hot
bool titleNeedsRebuild(double hot, double drawn) noexcept;
// Fills kPlasmaW × kPlasmaH pixels 0xFFRRGGBB for clock t and HOT `hot`.
void paintPlasma(const float* sine, double t, double hot, uint32_t* px) noexcept;
ui::Point deformTitleDot(double x, double y, int word, double hot) noexcept;

}  // namespace hotvorlano::editor
