// Writes the percussion instrument's sixteen sounds: the "__amostras" section as raw signed 16-bit
// little-endian mono samples at 48 kHz, laid out exactly by the sound table. Run by the build:
//
//   ritmello_gera_batidas <output file>
//
// Every sound is synthesised from the same few models (pitched sine sweeps, membrane and wooden
// modes, filtered noise bursts, metallic partials) with noise from the instrument's counter hash,
// so the output is the same on every run. Each sound is scaled to its peak, rises from an exact
// zero over its first half millisecond and is faded to an exact zero at the end of its slot.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <numbers>
#include <vector>

#include "plugins/ritmello/Batidas.h"
#include "plugins/ritmello/Hash.h"

namespace {

using ritmello::kBatidaRate;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;

// White noise in [−1, 1) from a seed and a sample counter.
class Ruido {
 public:
  explicit Ruido(uint32_t seed) : seed_(seed * 0x9E3779B1u + 0x7F4A7C15u) {}
  double next() { return double(ritmello::hash32(++n_ * 0x85EBCA77u ^ seed_)) / 2147483648.0 - 1.0; }

 private:
  uint32_t seed_;
  uint32_t n_ = 0;
};

// A two-pole band-pass (constant peak gain) of centre `hz` and quality `q`.
class PassaBanda {
 public:
  PassaBanda(double hz, double q) {
    const double w = kTwoPi * hz / kBatidaRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double run(double x) {
    const double y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass; the high-pass is what it removes.
class UmPolo {
 public:
  explicit UmPolo(double hz) : k_(1.0 - std::exp(-kTwoPi * hz / kBatidaRate)) {}
  double low(double x) { return s_ += (x - s_) * k_; }
  double high(double x) { return x - low(x); }

 private:
  double k_;
  double s_ = 0;
};

double seconds(int i) { return double(i) / kBatidaRate; }
double decay(double t, double tau) { return std::exp(-t / tau); }

// A bank of decaying sine modes (struck wood, membranes, bars), optionally falling in pitch.
struct Modo {
  double hz, gain, tau;
};
double modos(const std::vector<Modo>& ms, double t, double pitchDrop = 0.0, double dropTau = 0.05) {
  // Phase of a frequency that falls by `pitchDrop` (a fraction) with time constant dropTau.
  const double bend = pitchDrop * dropTau * (1.0 - std::exp(-t / dropTau));
  double y = 0;
  for (const Modo& m : ms) y += m.gain * decay(t, m.tau) * std::sin(kTwoPi * m.hz * (t - bend));
  return y;
}

// A sine whose frequency glides exponentially from `from` to `to` Hz, and its phase so far.
struct Varredura {
  double from, to, tau, phase = 0;
  double next(int i) {
    const double hz = to + (from - to) * decay(seconds(i), tau);
    const double y = std::sin(phase);
    phase += kTwoPi * hz / kBatidaRate;
    return y;
  }
};

// ---- the sixteen sounds ----------------------------------------------------------------------

// Bumbo: a kick drum, a sine swept from 150 Hz down to 48 Hz with a beater click.
double bumbo(int i, Ruido& r, UmPolo& click, Varredura& body) {
  const double t = seconds(i);
  const double tone = body.next(i) * decay(t, 0.085);
  const double beater = click.high(r.next()) * decay(t, 0.0025);
  return std::tanh(1.6 * (tone + 0.5 * beater));
}

// Barriga: a slapped belly, a deep soft thump with a short skin slap.
double barriga(int i, Ruido& r, PassaBanda& slap, UmPolo& thump, Varredura& body) {
  const double t = seconds(i);
  const double tone = body.next(i) * decay(t, 0.11);
  const double flesh = thump.low(r.next()) * decay(t, 0.02) * 3.0;
  const double skin = slap.run(r.next()) * decay(t, 0.008);
  return tone + 0.6 * flesh + 0.8 * skin;
}

// Tum: a low tom, the first membrane modes falling a little in pitch, and the stick.
double tum(int i, Ruido& r, PassaBanda& stick) {
  const double t = seconds(i);
  static const std::vector<Modo> kMembrana = {
      {110, 1.0, 0.16}, {175, 0.5, 0.09}, {235, 0.32, 0.06}, {253, 0.22, 0.05}, {291, 0.15, 0.04}};
  return modos(kMembrana, t, 0.12, 0.04) + 0.5 * stick.run(r.next()) * decay(t, 0.004);
}

// Tampo: a knuckle on a guitar's top, the air and plate resonances of a wooden box.
double tampo(int i, Ruido& r, UmPolo& knuckle) {
  const double t = seconds(i);
  static const std::vector<Modo> kCaixa = {
      {105, 0.9, 0.11}, {208, 1.0, 0.08}, {390, 0.6, 0.05}, {612, 0.35, 0.03}, {985, 0.2, 0.018}};
  return modos(kCaixa, t) + 1.5 * knuckle.low(r.next()) * decay(t, 0.005);
}

// Caixote: a box drum, a bass tone from the front plate and the buzz of the snare wires inside.
double caixote(int i, Ruido& r, PassaBanda& wires, Varredura& bass) {
  const double t = seconds(i);
  const double tone = bass.next(i) * decay(t, 0.13);
  const double attack = 1.0 - decay(t, 0.002);
  const double buzz = wires.run(r.next()) * attack * decay(t, 0.11) * (0.7 + 0.3 * std::fabs(tone));
  return tone + 1.8 * buzz;
}

// Toco: a wooden stump, a bright woody knock over a short low thump.
double toco(int i, Ruido& r, UmPolo& hit) {
  const double t = seconds(i);
  static const std::vector<Modo> kMadeira = {
      {180, 0.7, 0.06}, {810, 1.0, 0.04}, {1863, 0.45, 0.02}, {3321, 0.2, 0.01}};
  return modos(kMadeira, t) + 0.4 * hit.high(r.next()) * decay(t, 0.002);
}

// Osso: two bones clacked together, a dry high click.
double osso(int i, Ruido& r, PassaBanda& clack) {
  const double t = seconds(i);
  static const std::vector<Modo> kOsso = {{1610, 1.0, 0.014}, {3720, 0.6, 0.009}, {5930, 0.35, 0.006}};
  return modos(kOsso, t) + 1.2 * clack.run(r.next()) * decay(t, 0.003);
}

// Joelho: a slapped knee, fleshy low-passed noise over a muffled body.
double joelho(int i, Ruido& r, UmPolo& flesh, Varredura& body) {
  const double t = seconds(i);
  const double slap = flesh.low(r.next()) * decay(t, 0.025) * 4.0;
  return slap + 0.7 * body.next(i) * decay(t, 0.075);
}

// Porta: a knock on a door, the panel's low modes and the knuckle's transient.
double porta(int i, Ruido& r, PassaBanda& knock) {
  const double t = seconds(i);
  static const std::vector<Modo> kPainel = {
      {96, 1.0, 0.12}, {182, 0.8, 0.09}, {263, 0.55, 0.07}, {414, 0.3, 0.04}, {690, 0.2, 0.02}};
  return modos(kPainel, t) + 1.4 * knock.run(r.next()) * decay(t, 0.006);
}

// Tapa: a hand clap, four quick noise bursts through the hands' resonance and a short room tail.
double tapa(int i, Ruido& r, PassaBanda& hands) {
  const double t = seconds(i);
  double env = 0.0;
  for (int k = 0; k < 4; ++k) {
    const double start = 0.0105 * k;
    if (t >= start) env = std::fmax(env, decay(t - start, k < 3 ? 0.0035 : 0.055) * (k < 3 ? 1.0 : 0.8));
  }
  return 2.5 * hands.run(r.next()) * env;
}

// Estalo: a finger snap, a sharp noise burst and the short ping of the fingers.
double estalo(int i, Ruido& r, PassaBanda& snap) {
  const double t = seconds(i);
  const double ping = std::sin(kTwoPi * 2120.0 * t) * decay(t, 0.018);
  return 2.2 * snap.run(r.next()) * decay(t, 0.007) + 0.45 * ping;
}

// Unha: a fingernail scratched across wood, grainy high noise with a tick at the start.
double unha(int i, Ruido& r, UmPolo& bright, PassaBanda& grain) {
  const double t = seconds(i);
  const double rough = 0.55 + 0.45 * std::sin(kTwoPi * 37.0 * t) * std::sin(kTwoPi * 61.0 * t);
  const double scratch = grain.run(bright.high(r.next())) * rough * (1.0 - decay(t, 0.004)) * decay(t, 0.045);
  const double tick = std::sin(kTwoPi * 4100.0 * t) * decay(t, 0.003);
  return 2.0 * scratch + 0.5 * tick;
}

// Lasca: a splinter of wood snapping, a crack of noise and stiff inharmonic partials.
double lasca(int i, Ruido& r, UmPolo& crack) {
  const double t = seconds(i);
  static const std::vector<Modo> kLasca = {
      {1130, 1.0, 0.03}, {2710, 0.7, 0.02}, {4420, 0.5, 0.012}, {6310, 0.3, 0.008}};
  return modos(kLasca, t) + 1.5 * crack.high(r.next()) * decay(t, 0.0035);
}

// Areia: sand in a shaker, a soft-attacked burst of bright, grainy noise.
double areia(int i, Ruido& r, UmPolo& hiss, PassaBanda& body) {
  const double t = seconds(i);
  const double grains = r.next() > 0.2 ? 1.0 : 0.35;
  const double env = (1.0 - decay(t, 0.012)) * decay(t, 0.05);
  return 2.4 * body.run(hiss.high(r.next())) * grains * env;
}

// Faísca: a spark, six detuned square partials of metallic ratios high-passed into a sizzle.
double faisca(int i, Ruido& r, UmPolo& air, PassaBanda& ring) {
  const double t = seconds(i);
  static const double kMetal[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  double metal = 0.0;
  for (double hz : kMetal) metal += std::sin(kTwoPi * 1.62 * hz * t) >= 0.0 ? 1.0 : -1.0;
  const double crackle = r.next() * 0.6;
  return 0.9 * air.high(ring.run(metal / 6.0 + crackle)) * decay(t, 0.06);
}

// Grilo: a cricket, chirps of four short pulses of a 4.5 kHz song, three chirps in its second.
double grilo(int i) {
  const double t = seconds(i);
  const double chirp = std::fmod(t, 0.34);
  double env = 0.0;
  if (chirp < 4 * 0.033) {
    const double inPulse = std::fmod(chirp, 0.033);
    if (inPulse < 0.02) env = std::sin(kPi * inPulse / 0.02);
  }
  const double hz = 4500.0 + 60.0 * std::sin(kTwoPi * 9.0 * t);
  return env * env * (std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * 2.0 * hz * t));
}

template <class F>
void fill(std::vector<double>& y, F f) {
  for (size_t i = 0; i < y.size(); ++i) y[i] = f(int(i));
}

// Each sound's samples, before scaling.
std::vector<double> sintetiza(int sound, int length) {
  std::vector<double> y(size_t(length), 0.0);
  Ruido r(uint32_t(sound) + 1);
  switch (sound) {
    case 0: {
      UmPolo click(2500.0);
      Varredura body{150, 48, 0.03};
      fill(y, [&](int i) { return bumbo(i, r, click, body); });
      break;
    }
    case 1: {
      PassaBanda slap(1200.0, 1.2);
      UmPolo thump(300.0);
      Varredura body{95, 60, 0.05};
      fill(y, [&](int i) { return barriga(i, r, slap, thump, body); });
      break;
    }
    case 2: {
      PassaBanda stick(2500.0, 0.8);
      fill(y, [&](int i) { return tum(i, r, stick); });
      break;
    }
    case 3: {
      UmPolo knuckle(2000.0);
      fill(y, [&](int i) { return tampo(i, r, knuckle); });
      break;
    }
    case 4: {
      PassaBanda wires(4200.0, 0.9);
      Varredura bass{90, 72, 0.03};
      fill(y, [&](int i) { return caixote(i, r, wires, bass); });
      break;
    }
    case 5: {
      UmPolo hit(3000.0);
      fill(y, [&](int i) { return toco(i, r, hit); });
      break;
    }
    case 6: {
      PassaBanda clack(4800.0, 1.5);
      fill(y, [&](int i) { return osso(i, r, clack); });
      break;
    }
    case 7: {
      UmPolo flesh(1500.0);
      Varredura body{160, 120, 0.04};
      fill(y, [&](int i) { return joelho(i, r, flesh, body); });
      break;
    }
    case 8: {
      PassaBanda knock(700.0, 1.0);
      fill(y, [&](int i) { return porta(i, r, knock); });
      break;
    }
    case 9: {
      PassaBanda hands(1150.0, 1.4);
      fill(y, [&](int i) { return tapa(i, r, hands); });
      break;
    }
    case 10: {
      PassaBanda snap(2600.0, 2.0);
      fill(y, [&](int i) { return estalo(i, r, snap); });
      break;
    }
    case 11: {
      UmPolo bright(4000.0);
      PassaBanda grain(6500.0, 1.2);
      fill(y, [&](int i) { return unha(i, r, bright, grain); });
      break;
    }
    case 12: {
      UmPolo crack(1500.0);
      fill(y, [&](int i) { return lasca(i, r, crack); });
      break;
    }
    case 13: {
      UmPolo hiss(3000.0);
      PassaBanda body(6000.0, 0.7);
      fill(y, [&](int i) { return areia(i, r, hiss, body); });
      break;
    }
    case 14: {
      UmPolo air(7000.0);
      PassaBanda ring(9000.0, 0.8);
      fill(y, [&](int i) { return faisca(i, r, air, ring); });
      break;
    }
    default: fill(y, [](int i) { return grilo(i); }); break;
  }
  return y;
}

// How loud each sound is stored (its peak as a share of full scale).
constexpr double kPico[ritmello::kBatidaCount] = {
    0.89, 0.86, 0.84, 0.80, 0.86, 0.80, 0.75, 0.80, 0.82, 0.85, 0.78, 0.70, 0.80, 0.70, 0.66, 0.60,
};

// Samples of the fade-in every sound starts with (0.5 ms): long enough that a reversed hit, which
// ends on the sound's first sample, ends without a click; short enough to keep the attack.
constexpr size_t kFadeIn = 24;

// Scales to the sound's peak, rises from an exact zero over kFadeIn samples and fades the last
// 8 % (at least 256 samples) to an exact zero.
std::vector<int16_t> guarda(const std::vector<double>& y, double peak) {
  double m = 0.0;
  for (double v : y) m = std::fmax(m, std::fabs(v));
  const double scale = m > 0.0 ? peak * 32767.0 / m : 0.0;
  const size_t n = y.size();
  const size_t fade = std::max<size_t>(256, n * 8 / 100);
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    double g = 1.0;
    if (i < kFadeIn) g = 0.5 - 0.5 * std::cos(kPi * double(i) / double(kFadeIn));
    if (i + fade >= n) g *= 0.5 - 0.5 * std::cos(kPi * double(n - 1 - i) / double(fade));
    out[i] = int16_t(std::lround(y[i] * scale * g));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> section(ritmello::kSectionBytes, 0);
  for (int s = 0; s < ritmello::kBatidaCount; ++s) {
    const ritmello::Batida& row = ritmello::kBatidas[s];
    const std::vector<int16_t> pcm = guarda(sintetiza(s, row.length), kPico[s]);
    for (int i = 0; i < row.length; ++i) {
      const auto u = uint16_t(pcm[size_t(i)]);
      section[size_t(row.offset + i) * 2] = uint8_t(u & 0xFF);
      section[size_t(row.offset + i) * 2 + 1] = uint8_t(u >> 8);
    }
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool ok = std::fwrite(section.data(), 1, section.size(), f) == section.size();
  return std::fclose(f) == 0 && ok ? 0 : 1;
}
