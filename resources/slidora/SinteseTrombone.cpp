// Trombone notes from an additive lip-reed model: a harmonic series whose brightness follows the
// lips' level (dark while the note speaks, a brassy overshoot at the attack, steady after), a
// trombone-like body resonance around 1.1 kHz, a small upward scoop as the lips lock onto the
// pitch, a vibrato that grows in over the held part, tongue noise at the start and breath noise
// that pulses with every lip opening.
//
// The loop is made seamless by construction: from loopStart on, every ingredient is periodic in
// the loop length (the pitch advances exactly loopCycles cycles per loop, the vibrato and the
// slow wander make whole cycles, the breath noise is a circular buffer of one loop).
#include <algorithm>
#include <cmath>

#include "plugins/slidora/TromboneZones.h"
#include "resources/slidora/SinteseBase.h"
#include "resources/slidora/Sintese.h"

namespace slidora::sintese {
namespace {

// How one zone's note is played.
struct Desenho {
  double brightness;     // harmonic number at which the spectrum has fallen by 1/e, held part
  double attack;         // seconds for the level to rise
  double blat;           // level and brightness overshoot at the attack
  double scoopCents;     // the lips start this far below the pitch...
  double scoopSeconds;   // ...and reach it after this long
  double swell;          // share of the held level gained between the attack and the loop
  double vibratoCents;   // depth in the loop (0: none)
  int vibratoCycles;     // whole vibrato cycles per loop
  double vibratoFrom;    // seconds: the vibrato grows in from here to the loop start
  double wanderCents;    // slow pitch wander in the loop, one and two cycles per loop
  double breath;         // breath noise, relative to the tone's level
  double tongue;         // noise of the tongue's release at the start
  uint32_t seed;
};

constexpr Desenho kDesenhos[4] = {
    // brightness attack blat scoop  scoopS swell vib cyc  from  wander breath tongue seed
    {2.4,        0.070, 0.00, -20.0, 0.080, 0.30, 10.0, 3, 0.45, 3.0,  0.060, 0.015, 101},  // soft
    {18.0,       0.022, 0.18, -35.0, 0.050, 0.08, 6.0,  2, 0.14, 2.0,  0.030, 0.050, 202},
    {15.0,       0.012, 0.22, -30.0, 0.025, 0.00, 0.0,  0, 0.00, 0.0,  0.025, 0.060, 303},
    {12.0,       0.012, 0.24, -25.0, 0.025, 0.00, 0.0,  0, 0.00, 0.0,  0.020, 0.060, 404},
};

// The pitch moves from the root to the loop's own pitch over this long before the loop.
constexpr double kSettleSeconds = 0.012;
constexpr double kTopHz = 12000.0;
constexpr double kCentsToRatio = 0.69314718055994530942 / 1200.0;  // per cent, for small changes

// Breath noise for one loop: band-limited around 1.8 kHz, filtered around the loop twice so
// that its end runs into its start, unit RMS.
std::vector<double> breathLoop(int length, uint32_t seed) {
  Ruido noise{seed};
  std::vector<double> white(length);
  for (double& w : white) w = noise.gauss();
  Biquad band, high;
  band.bandPass(1800.0, 0.8);
  high.highPass(400.0, 0.7);
  std::vector<double> out(length);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < length; ++i) out[i] = high.run(band.run(white[i]));
  }
  double energy = 0;
  for (double v : out) energy += v * v;
  const double scale = 1.0 / std::sqrt(energy / length + 1e-30);
  for (double& v : out) v *= scale;
  return out;
}

}  // namespace

int loopCycles(int zone) noexcept {
  const Zona& z = kZonas[zone];
  return static_cast<int>(std::floor((z.loopEnd - z.loopStart) * hzOf(z.root) / kRate + 0.5));
}

std::vector<double> notaTrombone(int zone) {
  const Zona& z = kZonas[zone];
  const Desenho& d = kDesenhos[zone];
  const int loopStart = z.loopStart, loopEnd = z.loopEnd, loopLength = loopEnd - loopStart;
  const double f0 = hzOf(z.root);
  const double fLoop = loopCycles(zone) * kRate / loopLength;
  const double loopSeconds = loopStart / kRate;
  const double settleFrom = loopStart - kSettleSeconds * kRate;

  // The body: a gentle tilt, a resonance around 1.1 kHz and a roll-off above 4.5 kHz.
  const int count = std::min(kMaxHarmonics, static_cast<int>(kTopHz / f0));
  double weights[kMaxHarmonics];
  double restEnergy = 0;
  const double restRolloff = expD(-1.0 / d.brightness);
  double r = 1.0;
  for (int h = 1; h <= count; ++h) {
    const double hz = h * f0;
    const double formant = 1.0 + 1.8 * expD(-((hz - 1150.0) / 550.0) * ((hz - 1150.0) / 550.0));
    const double top = hz / 4500.0;
    weights[h - 1] = expD(-0.6 * logD(h)) * formant / (1.0 + top * top * top * top);
    restEnergy += 0.5 * (weights[h - 1] * r) * (weights[h - 1] * r);
    r *= restRolloff;
  }
  const double restLevel = std::sqrt(restEnergy);

  const std::vector<double> breath = breathLoop(loopLength, d.seed);
  Ruido tongueNoise{d.seed + 7};
  Biquad tongueBand;
  tongueBand.bandPass(2500.0, 1.2);
  Ruido wanderPhases{d.seed + 13};
  const double wander1 = wanderPhases.uniform(), wander2 = wanderPhases.uniform();

  std::vector<double> out(z.length);
  double phase = 0;
  for (int t = 0; t < loopEnd; ++t) {
    const double ts = t / kRate;
    const double u = double(t - loopStart) / loopLength;  // loop turns since the loop start

    double hz = t < settleFrom ? f0 : f0 + (fLoop - f0) * smooth((t - settleFrom) / (loopStart - settleFrom));
    const double scoop = 1.0 - smooth(ts / d.scoopSeconds);
    hz *= exp2D(d.scoopCents * scoop * scoop / 1200.0);
    const double grow = d.vibratoFrom > 0 ? smooth((ts - d.vibratoFrom) / (loopSeconds - d.vibratoFrom)) : 0.0;
    const double cents = grow * (d.vibratoCents * sinTurns(d.vibratoCycles * u) +
                                 d.wanderCents * (sinTurns(u + wander1) + 0.6 * sinTurns(2.0 * u + wander2)));
    hz *= 1.0 + cents * kCentsToRatio;  // linear in the sines, so each loop adds whole cycles

    const double rise = smooth(ts / d.attack);
    const double overshoot = d.blat * bump((ts - 0.5 * d.attack) / (1.5 * d.attack));
    const double swell = 1.0 - d.swell * (1.0 - smooth(ts / loopSeconds));
    const double tremolo = 1.0 + 0.015 * grow * sinTurns(d.vibratoCycles * u + 0.2);
    const double level = rise * (1.0 + overshoot) * swell * tremolo;
    const double rolloff = expD(-1.0 / (d.brightness * (0.35 + 0.65 * rise) * (1.0 + 1.5 * overshoot)));

    const double tone = harmonicSum(phase, hz, weights, count, rolloff, kTopHz);
    const int b = ((t - loopStart) % loopLength + loopLength) % loopLength;
    const double pulse = 0.55 + 0.45 * (0.5 + 0.5 * cosTurns(phase));
    const double tongue = d.tongue * restLevel * bump(ts / 0.03) * tongueBand.run(tongueNoise.gauss());
    out[t] = level * (tone + d.breath * restLevel * breath[b] * pulse) + tongue;

    phase += hz / kRate;
    phase -= std::floor(phase);
  }
  double peak = 0;
  for (int t = 0; t < loopEnd; ++t) peak = std::max(peak, std::fabs(out[t]));
  for (int t = 0; t < loopEnd; ++t) out[t] *= kPicoNotas[zone] / peak;
  for (int t = loopEnd; t < z.length; ++t) out[t] = out[t - loopLength];
  return out;
}

}  // namespace slidora::sintese
