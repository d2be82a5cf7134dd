// The twelve creature one-shots behind the editor's eyes: a frog, a bird, a duck, an elephant, a
// cat, a cricket, a mouse, a monster, a dog, bubbles, an owl and a whale. Each is a small
// source-filter recipe (harmonic or noise sources, gliding pitch, resonances, envelopes) sized
// to its row of kBichos, faded in and out so that it starts and ends in silence.
#include <algorithm>
#include <cmath>

#include "plugins/slidora/TromboneZones.h"
#include "resources/slidora/SinteseBase.h"
#include "resources/slidora/Sintese.h"

namespace slidora::sintese {
namespace {

// A pitch glide from `from` to `to` Hz, exponential in time, as x goes from 0 to 1.
double glide(double from, double to, double x) noexcept {
  return from * powD(to / from, std::clamp(x, 0.0, 1.0));
}

struct Fonte {  // a harmonic source with its running phase
  double phase = 0;
  double weights[kMaxHarmonics];
  explicit Fonte(double tilt) { tiltWeights(tilt, weights, kMaxHarmonics); }
  double next(double hz, double rolloff, double topHz = 9000.0) noexcept {
    const double v = harmonicSum(phase, hz, weights, kMaxHarmonics, rolloff, topHz);
    phase += hz / kRate;
    phase -= std::floor(phase);
    return v;
  }
};

// Frog: two croaks ("rib-bit"), a low buzz trilled at 40 Hz through two resonances.
void sapo(double* out, int n) {
  Fonte buzz(1.0);
  Biquad f1, f2;
  f1.bandPass(420.0, 4.0);
  f2.bandPass(1250.0, 5.0);
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double croak = bump(ts / 0.16) + 0.9 * bump((ts - 0.21) / 0.20);
    const double trill = 0.55 + 0.45 * sinTurns(40.0 * ts);
    const double src = buzz.next(glide(100.0, 82.0, ts / 0.43), 0.97);
    out[t] = croak * trill * (f1.run(src) + 0.6 * f2.run(src) + 0.15 * src);
  }
}

// Bird: three rising chirps with a fast trill.
void passarinho(double* out, int n) {
  double phase = 0;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double at = std::fmod(ts, 0.13);
    const double x = at / 0.09;
    const double hz = glide(2600.0, 4800.0, x) + 150.0 * sinTurns(45.0 * ts);
    out[t] = bump(x) * (sinTurns(phase) + 0.2 * sinTurns(2.0 * phase));
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
}

// Duck: a nasal quack falling in pitch, with strong upper resonances.
void pato(double* out, int n) {
  Fonte reed(1.0);
  Biquad f1, f2, f3;
  f1.bandPass(600.0, 2.0);
  f2.bandPass(1050.0, 3.0);
  f3.bandPass(2400.0, 4.0);
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double env = smooth(ts / 0.012) * expD(-ts / 0.11) * (0.75 + 0.25 * sinTurns(25.0 * ts));
    const double src = reed.next(glide(320.0, 230.0, ts / 0.30), 0.995);
    out[t] = env * (0.5 * f1.run(src) + f2.run(src) + 0.8 * f3.run(src));
  }
}

// Elephant: a brassy trumpet call that leaps up, wavers and growls.
void elefante(double* out, int n) {
  Fonte horn(0.7);
  Ruido noise{31};
  Biquad hiss;
  hiss.bandPass(3000.0, 1.0);
  const double length = n / kRate;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double base = ts < 0.25 ? glide(380.0, 880.0, ts / 0.25) : glide(880.0, 760.0, (ts - 0.25) / 0.6);
    const double hz = base * (1.0 + 0.03 * smooth((ts - 0.2) / 0.2) * sinTurns(6.5 * ts));
    const double growl = 1.0 - 0.25 * (1.0 - smooth(ts / 0.3)) * (0.5 + 0.5 * sinTurns(33.0 * ts));
    const double env = fades(ts, length, 0.04, 0.2) * growl;
    out[t] = env * (horn.next(hz, 0.93) + 0.25 * hiss.run(noise.gauss()));
  }
}

// Cat: a meow whose vowel opens and closes ("i-a-u") while the pitch rises and falls.
void gato(double* out, int n) {
  Fonte voice(1.0);
  Biquad f1, f2;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double x = ts / (n / kRate);
    const double hz = (x < 0.33 ? glide(460.0, 720.0, x / 0.33) : glide(720.0, 400.0, (x - 0.33) / 0.67)) *
                      (1.0 + 0.01 * sinTurns(5.0 * ts));
    const double open = bump(std::min(x * 1.2, 0.999));
    f1.bandPass(350.0 + 500.0 * open, 6.0);
    f2.bandPass(2300.0 - 1400.0 * smooth(x), 6.0);
    const double src = voice.next(hz, 0.98);
    out[t] = fades(ts, n / kRate, 0.03, 0.12) * (f1.run(src) + 0.7 * f2.run(src) + 0.1 * src);
  }
}

// Cricket: four chirps of a 4.7 kHz song, each a quick train of syllables.
void grilo(double* out, int n) {
  double phase = 0;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double chirp = bump(std::fmod(ts, 0.055) / 0.04);
    const double syllables = 0.5 + 0.5 * sinTurns(220.0 * ts);
    out[t] = chirp * syllables * (sinTurns(phase) + 0.15 * sinTurns(2.0 * phase));
    phase += 4700.0 / kRate;
    phase -= std::floor(phase);
  }
}

// Mouse: two high squeaks with a fast vibrato.
void rato(double* out, int n) {
  double phase = 0;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double at = ts < 0.11 ? ts : ts - 0.11;
    const double x = at / 0.095;
    const double hz = (3200.0 + 700.0 * bump(x)) * (1.0 + 0.04 * sinTurns(30.0 * ts));
    out[t] = bump(x) * sinTurns(phase);
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
}

// Monster: a low, rough growl through a resonance that opens and closes.
void monstro(double* out, int n) {
  Fonte throat(0.8);
  Ruido noise{71};
  Biquad mouth;
  double wobble = 0;
  const double length = n / kRate;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    wobble += (noise.bipolar() - wobble) * 0.002;  // slow random pitch
    const double hz = 62.0 * (1.0 + 0.5 * wobble);
    const double x = ts / length;
    mouth.lowPass(x < 0.4 ? glide(300.0, 1400.0, x / 0.4) : glide(1400.0, 500.0, (x - 0.4) / 0.6), 3.0);
    const double rough = 0.6 + 0.4 * sinTurns(28.0 * ts);
    const double src = throat.next(hz, 0.99, 6000.0) + 0.4 * noise.gauss();
    out[t] = fades(ts, length, 0.25, 0.35) * rough * mouth.run(src);
  }
}

// Dog: one bark, a noisy voiced burst that drops in pitch.
void cachorro(double* out, int n) {
  Fonte voice(1.0);
  Ruido noise{83};
  Biquad f1, f2;
  f1.bandPass(900.0, 2.0);
  f2.bandPass(1700.0, 3.0);
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double env = smooth(ts / 0.005) * expD(-ts / 0.07);
    const double src = voice.next(glide(520.0, 330.0, ts / 0.15), 0.97) + 0.5 * noise.gauss();
    out[t] = env * (f1.run(src) + 0.7 * f2.run(src));
  }
}

// Bubbles: two bloops, each a quickly rising sine.
void bolha(double* out, int n) {
  double phase = 0;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const bool second = ts >= 0.13;
    const double x = (second ? ts - 0.13 : ts) / 0.12;
    const double hz = second ? glide(380.0, 1500.0, x) : glide(260.0, 1100.0, x);
    const double env = (second ? 0.7 : 1.0) * smooth(x / 0.05) * (1.0 - smooth(x));
    out[t] = env * sinTurns(phase);
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
}

// Owl: "hu ... huuu", two soft hoots with breath.
void coruja(double* out, int n) {
  double phase = 0;
  Ruido noise{97};
  Biquad breath;
  breath.bandPass(400.0, 4.0);
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const bool second = ts >= 0.5;
    const double x = second ? (ts - 0.55) / 0.70 : (ts - 0.05) / 0.30;
    const double hz = second ? glide(420.0, 360.0, x) : glide(410.0, 390.0, x);
    const double env = (second ? 1.0 : 0.8) * smooth(x / 0.12) * (1.0 - smooth((x - 0.55) / 0.45)) *
                       (x > 0.0 && x < 1.0 ? 1.0 : 0.0);
    out[t] = env * (sinTurns(phase) + 0.12 * sinTurns(2.0 * phase) + 0.15 * breath.run(noise.gauss()));
    phase += hz / kRate;
    phase -= std::floor(phase);
  }
}

// Whale: a long, slow song that climbs and sinks, with a shimmering vibrato.
void baleia(double* out, int n) {
  Fonte song(1.2);
  Biquad soften;
  soften.lowPass(2500.0, 0.7);
  const double length = n / kRate;
  for (int t = 0; t < n; ++t) {
    const double ts = t / kRate;
    const double hz = (ts < 0.6 ? glide(280.0, 950.0, smooth(ts / 0.6)) : glide(950.0, 210.0, smooth((ts - 0.6) / 0.94))) *
                      (1.0 + 0.02 * sinTurns(4.0 * ts));
    out[t] = fades(ts, length, 0.15, 0.4) * soften.run(song.next(hz, 0.9, 6000.0));
  }
}

using Receita = void (*)(double*, int);
constexpr Receita kReceitas[kEyeCount] = {sapo,  passarinho, pato,     elefante, gato,   grilo,
                                          rato,  monstro,    cachorro, bolha,    coruja, baleia};

}  // namespace

std::vector<double> bicho(int eye) {
  const int n = kBichos[eye].length;
  std::vector<double> out(n, 0.0);
  kReceitas[eye](out.data(), n);
  // Every eye starts and ends in silence, whatever its recipe does at the edges.
  double peak = 0;
  for (int t = 0; t < n; ++t) {
    out[t] *= fades(t / kRate, n / kRate, 0.002, 0.01);
    peak = std::max(peak, std::fabs(out[t]));
  }
  for (double& v : out) v *= kPicoBichos / peak;
  return out;
}

}  // namespace slidora::sintese
