// The recipes of the synthesised rooms 2 to 7 and the unpacking of room 1. Every term is
// computed in double precision and converted before it is added to the single-precision
// samples; each channel draws from its own seeded generator in the order the recipe says.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "plugins/umbravel/Lugares.h"

namespace umbravel {
namespace {

constexpr double kFs = kRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Lengths of rooms 2 to 7 in seconds.
constexpr double kSegundos[6] = {2.6, 1.5, 3.2, 1.6, 2.4, 5.5};

// The recipes' pseudo-random generator: a 32-bit linear congruential state.
struct Sorteio {
  uint32_t x;
  // The top 24 of the 32 state bits over 2^24 give a value from 0 up to, but not including, 1.
  // Each call moves the state one step, so adding, dropping or reordering a draw changes
  // everything drawn after it.
  double u() noexcept {
    x = 1664525u * x + 1013904223u;
    return static_cast<double>(x >> 8) / 16777216.0;
  }
  // Four draws summed, minus 2: a rough bell shape around 0, from −2 to just under 2.
  double r4() noexcept {
    double s = u();
    s += u();
    s += u();
    s += u();
    return s - 2.0;
  }
};

using Canal = std::vector<float>;

void add(Canal& x, size_t i, double term) { x[i] += static_cast<float>(term); }

// Filtered noise whose cut-off falls from f0 over time, rising over `attack` and decaying by
// 60 dB in `t60` seconds.
void ruido(Canal& x, Sorteio& g, double f0, double t60, double gain, double attack) {
  double lp = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kFs;
    const double z = std::exp(-kTwoPi * f0 * std::exp(-1.6 * t / t60) / kFs);
    lp += (g.r4() - lp) * (1.0 - z);
    // The narrowing low-pass also weakens the noise; dividing by the root of 1 − z offsets that
    // and leaves the decay to the last exponent, e^−6.91 ≈ 0.001 at t = t60.
    add(x, i, (1.0 - std::exp(-t / attack)) * std::exp(-6.91 * t / t60) * lp * gain /
                  std::sqrt(1.0 - z));
  }
}

// A decaying sine from sample `start`, with a 24-sample rise.
void modo(Canal& x, size_t start, double f, double amp, double t60, double phase) {
  // The rise starts at 0, so sample `start` itself gets nothing; this hides the jump that a
  // nonzero starting phase would make.
  for (size_t j = 0; start + j < x.size(); ++j) {
    const double jd = static_cast<double>(j);
    add(x, start + j,
        std::min(jd / 24.0, 1.0) * std::sin(kTwoPi * f * jd / kFs + phase) * amp *
            std::exp(-6.91 * jd / (t60 * kFs)));
  }
}

void modoDesde(Canal& x, double seconds, double f, double amp, double t60) {
  const auto start = static_cast<size_t>(std::floor(seconds * kFs));
  if (start < x.size()) modo(x, start, f, amp, t60, 0.0);
}

// A one-pole high-pass: a low-passed copy (single precision) taken away.
void passaAlta(Canal& x, float a) {
  float y = 0.0f;
  for (float& v : x) {
    y += (v - y) * a;
    v -= y;
  }
}

void escadaria(Canal& x, Sorteio& g) {
  x[0] = 1.0f;
  for (int k = 1; k <= 45; ++k) {
    // Both draws come before the bounds test, so an echo left out would not shift the later ones.
    // The jitter grows with the root of k: from k = 28 it can exceed the 11 ms step, and
    // neighbouring echoes may swap places.
    const double u1 = g.u(), u2 = g.u();
    const auto at = static_cast<size_t>(
        std::floor((0.011 * k + u1 * std::sqrt(static_cast<double>(k)) * 0.0021) * kFs));
    if (at + 3 < x.size()) {
      double a = 0.55 * std::pow(0.9, k);
      if (u2 < 0.3) a = -a;
      add(x, at, a);
      add(x, at + 1, a / 2.0);
    }
  }
  ruido(x, g, 7500.0, 2.4, 0.16, 0.09);
  passaAlta(x, 0.011711849f);
}

// A 549-sample loop excited by a single 1. Each trip passes a low-pass, a first-order allpass and
// the factor −0.972; the two filters never raise the level, so the loop dies away. The sign flip
// favours odd multiples of its lowest resonance.
void cano(Canal& x, Sorteio& g, int c) {
  constexpr size_t kLine = 549;
  const double gain = c == 0 ? 1.0 : 0.9;
  const size_t tap = c == 0 ? 137 : 183;
  x[0] = 0.8f;
  std::vector<double> line(kLine, 0.0);
  line[0] = 1.0;
  double lp = 0.0, s = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double d = line[i % kLine];
    lp += (d - lp) * 0.52;
    const double v = -0.35 * lp + s;
    s = 0.35 * v + lp;
    line[i % kLine] = -0.972 * v;
    // Slot i was just overwritten, but slot i + tap still holds what was written 549 − tap samples
    // ago: 412 on the left, 366 on the right.
    add(x, i, d * gain + line[(i + tap) % kLine] * 0.25);
  }
  ruido(x, g, 3500.0, 0.9, 0.02, 0.01);
}

void caixaDagua(Canal& x, Sorteio& g, Sorteio& shared) {
  x[0] = 0.5f;
  for (int k = 0; k < 26; ++k) {
    const double r4 = g.r4(), u5 = g.u();
    const double f = (1.0 + 0.006 * r4) * std::pow(1.0 + 0.43 * k, 0.93) * 78.0;
    modo(x, 0, f, 0.16 / std::sqrt(0.5 * k + 1.0), 3.0 / (1.0 + 0.09 * k), u5 * 6.28);
  }
  ruido(x, g, 2200.0, 2.6, 0.06, 0.03);
  for (int k = 0; k < 5; ++k) {  // drips
    // `shared` starts from the same seed in both channels, so each drip falls at the same time and
    // pitch left and right.
    const double u1 = shared.u(), u2 = shared.u();
    const double t0 = u1 * 0.2 + 0.41 * k + 0.35;
    const double f = 900.0 + 900.0 * u2;
    const double b = std::pow(0.7, k);
    modoDesde(x, t0, f, 0.035 * b, 0.09);
    modoDesde(x, t0 + 0.012, 1.52 * f, 0.02 * b, 0.06);
  }
}

void panela(Canal& x, Sorteio& g, Sorteio& shared) {
  x[0] = 0.7f;
  for (int k = 1; k <= 43; ++k) {
    const double own = g.r4();
    const double common = shared.r4();
    const double f = (1.0 + 0.0016 * own) * (1.0 + 0.02 * common) * std::pow(k, 1.27) * 310.0;
    // The factor common to both channels moves a mode by up to 4 %, the channel's own by 0.32 %.
    // The limit ends the loop at k = 21 or 22, before the phase draw.
    if (f > 15000.0) break;
    const double u5 = g.u();
    modo(x, 0, f, 0.2 / std::pow(k, 0.55), 1.5 / (1.0 + 0.07 * (k - 1)), u5 * 6.28);
  }
  passaAlta(x, 0.025840215f);
}

// 60 passes of a two-sample-delay allpass over the first `length` samples of b.
void dispersa(std::vector<double>& b, size_t length) {
  for (int pass = 0; pass < 60; ++pass) {
    double w1 = 0.0, w2 = 0.0;
    for (size_t n = 0; n < length; ++n) {
      const double y = -0.62 * b[n] + w2;
      w2 = w1;
      w1 = b[n] + 0.62 * y;
      b[n] = y;
    }
  }
}

void mola(Canal& x, int c) {
  const size_t spacing = c == 0 ? 1857 : 1982;
  const size_t len = x.size();
  std::vector<double> b(len, 0.0);
  b[0] = 1.0;
  for (size_t e = 0; e < 9; ++e) {
    const size_t end = spacing * (e + 1);
    // The allpass is causal and later echoes use shorter prefixes, so the passes can stop
    // where this echo stops reading.
    const size_t used = end + 1 < len ? len - end - 1 : 0;
    // b is carried over from echo to echo, so echo e has been through 60(e + 1) passes and is more
    // smeared than the one before.
    dispersa(b, used);
    if (end < len) {
      const double gain = std::pow(0.68, static_cast<double>(e)) * (e % 2 == 0 ? 1.0 : -1.0);
      for (size_t j = 0; j < used; ++j) add(x, e * spacing + j, b[j] * gain);
    }
  }
  x[0] += 0.25f;
  double y = 0.0;
  for (float& v : x) {
    y += (v - y) * 0.49372658423991567;
    v = static_cast<float>(y);
  }
  passaAlta(x, 0.01558523664828626f);
}

void barriga(Canal& x, Sorteio& g, int c) {
  ruido(x, g, 900.0, 5.2, 0.22, 0.22);
  for (int k = 0; k < 9; ++k) {
    const double r4 = g.r4(), u5 = g.u();
    const double f = (1.0 + 0.01 * r4) * std::pow(1.37, k) * 41.0;
    modo(x, 0, f, k < 2 ? 0.015 : 0.04, 5.0 - 0.35 * k, u5 * 6.28);
  }
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = static_cast<double>(i) / kFs;
    // The factor stays between 0.45 and 1.55, with the right channel 0.2 of a cycle ahead. The
    // heartbeats and the first-sample impulse are added afterwards, so it leaves them alone.
    const double am =
        1.0 + 0.55 * std::sin(kTwoPi * (0.7 * t + 0.2 * c) + 1.8 * std::sin(kTwoPi * 0.31 * t));
    x[i] = static_cast<float>(x[i] * am);
  }
  for (int k = 0; k < 5; ++k) {  // heartbeats
    const double b = std::pow(0.62, k);
    modoDesde(x, 0.92 * k + 0.02, 52.0, 0.12 * b, 0.22);
    modoDesde(x, 0.92 * k + 0.27, 46.0, 0.09 * b, 0.2);
  }
  x[0] += 0.35f;
  passaAlta(x, 0.0032671436f);
}

}  // namespace

int64_t comprimento(int room) {
  const int r = std::clamp(room, 1, 7);
  if (r == 1) return kQuartinhoLength;
  return static_cast<int64_t>(std::floor(kSegundos[r - 2] * kFs));
}

Amostra faz(int room) {
  const int r = std::clamp(room, 1, 7);
  Amostra a;
  a.rate = kFs;
  if (r == 1) {
    a.left.resize(kQuartinhoLength);
    for (int i = 0; i < kQuartinhoLength; ++i) a.left[i] = kQuartinho[i] / 32768.0f;
    a.right = a.left;
    return a;
  }
  const auto len = static_cast<size_t>(comprimento(r));
  for (int c = 0; c < 2; ++c) {
    Canal x(len, 0.0f);
    Sorteio g{static_cast<uint32_t>(7919 * c + 131 * r + 77)};
    // Created anew for each channel on purpose: a generator kept across the loop would go on where
    // the left channel stopped. Room 4 seeds its channels with 601 and 8520, but this one with 129
    // both times.
    Sorteio shared{static_cast<uint32_t>(31 * r + 5)};
    switch (r) {
      case 2: escadaria(x, g); break;
      case 3: cano(x, g, c); break;
      case 4: caixaDagua(x, g, shared); break;
      case 5: panela(x, g, shared); break;
      case 6: mola(x, c); break;
      default: barriga(x, g, c); break;
    }
    (c == 0 ? a.left : a.right) = std::move(x);
  }
  return a;
}

}  // namespace umbravel
