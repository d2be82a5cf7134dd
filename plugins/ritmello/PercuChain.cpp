// Percu's effect chain: one slice of at most 32 frames from the voice sum through ghost strings,
// drive, crusher, wah, chopper, flanger, delay, reverb, volume and the soft knee, and the output
// level the editor shows. Coefficients that need exp, tan or pow are computed once per slice.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/effects/LineMath.h"
#include "plugins/ritmello/Percu.h"

namespace ritmello {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One step toward `target` by the smoother's share.
inline void glideTo(double& value, double target, double share) noexcept { value += (target - value) * share; }

}  // namespace

// The curve leaves the straight line at 0.7 with slope 1, so the knee has no corner: 1.0 becomes
// about 0.925. The negated comparison passes a NaN through unchanged.
double softClip(double x) noexcept {
  const double m = std::fabs(x);
  if (!(m >= 0.7)) return x;
  return std::copysign(0.7 + 0.29 * std::tanh((m - 0.7) / 0.29), x);
}

// 0.2449 is about tanh(0.25), so silence stays near zero while the offset makes the two halves of
// the wave clip differently.
double driveShape(double x, double fold) noexcept {
  const double t = std::tanh(x + 0.25) - 0.2449;
  if (fold == 0.0) return t;  // the same value, without the sine (drive up to 55 %)
  return t + fold * (std::sin(1.7 * x) - t);
}

double crushLevels(double crush) noexcept { return std::exp2(15.0 - 12.0 * crush); }

double crushHold(double crush, double rate) noexcept { return 1.0 + 38.0 * crush * crush * rate / 48000.0; }

// The clocks stand still in here: process advances stepPos and freeBeats after each slice, so the
// chopper adds the frame offset itself.
void Percu::pedaco(float* const out[2], int frames, const PercuSettings& s) noexcept {
  const double rate = sampleRate;
  const int n = std::clamp(frames, 0, kSliceFrames);
  double bus[kSliceFrames][2] = {};
  renderVoices(bus, n);

  const double share = 1.0 - std::exp(-1.0 / (0.02 * rate));
  const double f = 440.0 * std::exp2((s.stringNote - 69.0) / 12.0);
  const double a = 1.0 - std::exp(-kTwoPi * 3800.0 / rate);
  // Loop gain for a 60 dB fall in 0.35 to 2.55 seconds at frequency f. The four strings share it,
  // so the higher ones, which go round more often, die away sooner.
  const double gf = std::pow(10.0, -3.0 / ((0.35 + 2.2 * s.ghost) * f));
  const double b = 1.0 - std::exp(-kTwoPi * (9000.0 - 3500.0 * s.drive) / rate);
  const double c = kTwoPi * 15.0 / rate;
  const double q = crushLevels(s.crush);
  const double hold = crushHold(s.crush, rate);
  const double m = s.chopBeats * samplesPerBeat;
  const double ratio = std::exp2(s.spiral / 12.0);
  reverb.setSize(s.reverbSize);
  // The share follows the slice length, so the sweep keeps its 12 ms time constant however process
  // cuts the slices.
  wahHz += (wahTarget - wahHz) * (1.0 - std::exp(-double(n) / (0.012 * rate)));
  // The cap at 0.4 of the rate keeps tan short of its pole at half the rate.
  const double g = std::tan(std::numbers::pi * std::fmin(wahHz, 0.4 * rate) / rate);
  if (volumeGain < 0.0) volumeGain = s.volume;

  const double driveWet = std::fmin(1.0, 8.0 * s.drive);
  const double driveGain = 1.5 * std::pow(40.0, s.drive);
  const double fold = std::fmax(0.0, s.drive - 0.55) * 0.55 / 0.45;
  const double driveLevel = 0.42 - 0.14 * s.drive;
  const double crushWet = std::fmin(1.0, 8.0 * s.crush);
  const double delaySeconds = s.delayBeats * samplesPerBeat / rate;
  const double feedback = 0.25 + 0.5 * s.delayMix;
  const double flangerRate = 0.13 + 0.5 * s.flanger;
  const double chopCycle = 4.0 * s.chopBeats;
  const int chopLast = int(chopL.size()) - 1;
  double periods[4];
  for (int j = 0; j < 4; ++j) periods[j] = rate / std::fmin(kRazao[j] * f, 4000.0);

  double peak = 0.0;
  for (int i = 0; i < n; ++i) {
    double L = bus[i][0] * 0.62;
    double R = bus[i][1] * 0.62;
    glideTo(ghostAmount, s.ghost, share);
    glideTo(wahAmount, s.wah, share);
    glideTo(delaySend, s.delayMix, share);
    glideTo(reverbSend, s.reverbMix, share);
    glideTo(volumeGain, s.volume, share);

    if (ghostAmount > 0.0001) {
      double sumL = 0.0, sumR = 0.0;
      for (int j = 0; j < 4; ++j) {
        Corda& k = strings[j];
        const size_t size = k.left.size();
        if (size < 8) break;
        const double p = std::fmin(periods[j], double(size) - 4.0);
        const double rl = fx::readBehind(k.left.data(), size, double(k.index), p);
        // The right line reads 0.7 sample further back, which tunes it slightly lower than the
        // left and widens the sound.
        const double rr = fx::readBehind(k.right.data(), size, double(k.index), p + 0.7);
        k.lowL += (rl - k.lowL) * a;
        k.lowR += (rr - k.lowR) * a;
        k.left[k.index] = fx::storable(k.lowL * gf + 0.3 * L + 1e-20);
        k.right[k.index] = fx::storable(k.lowR * gf + 0.3 * R + 1e-20);
        sumL += rl;
        sumR += rr;
        if (++k.index >= size) k.index = 0;
      }
      L = L * (1.0 - 0.45 * ghostAmount) + 1.1 * ghostAmount * sumL;
      R = R * (1.0 - 0.45 * ghostAmount) + 1.1 * ghostAmount * sumR;
    }

    if (s.drive > 0.0) {
      double* ch[2] = {&L, &R};
      for (int k = 0; k < 2; ++k) {
        const double x = *ch[k];
        // Shapes the midpoint between the previous and the current input as well as the input
        // itself; averaging the two softens aliasing.
        const double y =
            (driveShape(driveGain * (drivePrev[k] + x) * 0.5, fold) + driveShape(driveGain * x, fold)) * 0.5;
        drivePrev[k] = x;
        driveLow[k] += (y - driveLow[k]) * b;
        // Tracks the slow offset that the asymmetric shaper adds, so that the next line can
        // subtract it.
        driveDc[k] += (driveLow[k] - driveDc[k]) * c;
        *ch[k] = x + driveWet * (1.25 * driveLevel * (driveLow[k] - driveDc[k]) - x);
      }
    }

    if (s.crush > 0.0) {
      crushCount += 1.0;
      if (crushCount >= hold) {
        // Keeping the remainder makes fractional holds right on average: at 10.5, captures come 11
        // and 10 samples apart in turn. A count of twice the hold or more, as after a reset,
        // starts again from 0.
        crushCount = crushCount >= 2.0 * hold ? 0.0 : crushCount - hold;
        crushHeld[0] = std::round(q * L) / q;
        crushHeld[1] = std::round(q * R) / q;
      }
      L += crushWet * (crushHeld[0] - L);
      R += crushWet * (crushHeld[1] - R);
    }

    if (wahAmount > 0.0001) {
      double* ch[2] = {&L, &R};
      for (int k = 0; k < 2; ++k) {
        const double x = *ch[k];
        const double hp = (x - (g + 0.3) * wahS1[k] - wahS2[k]) / (1.0 + g * (g + 0.3));
        const double bp = g * hp + wahS1[k];
        const double lp = g * bp + wahS2[k];
        wahS1[k] = fx::flushed(g * hp + bp, 1e-20);
        wahS2[k] = fx::flushed(g * bp + lp, 1e-20);
        *ch[k] = x + wahAmount * (1.5 * (0.75 * bp + 0.45 * lp) - x);
      }
    }

    if (m > 100.0 && chopLast >= 0) {
      const double beat = running ? (stepPos + i / samplesPerStep) / stepsPerBeat : freeBeats + i / samplesPerBeat;
      const double u = beat / chopCycle;
      const double phi = 4.0 * (u - std::floor(u));
      // A tiny negative u can round to a fraction of exactly 1, which makes phi 4; the limit keeps
      // that in the last segment.
      const int segment = std::min(3, int(phi));
      const double pos = (phi - segment) * m;
      // The clock gathers rounding slice by slice, so a position may land a hair below the whole
      // sample it stands for; truncated as it is, one slot would be skipped while recording and
      // read back unrecorded (a one-sample dropout). A millionth of a sample keeps them in step.
      const int index = std::min(int(pos + 1e-6), chopLast);
      // The first quarter of the cycle passes through while being recorded, and the other three
      // replay it. At 0.25 beat, 120 beats per minute and 48 kHz, 6000 samples fill a one-beat
      // cycle.
      if (segment == 0) {
        chopL[index] = fx::storable(L);
        chopR[index] = fx::storable(R);
      } else {
        // Fades each replay in and out over 64 samples, because the two ends of the recording need
        // not meet and would click.
        const double e = std::clamp(std::min({1.0, pos / 64.0, (m - pos) / 64.0}), 0.0, 1.0);
        L = chopL[index] * e;
        R = chopR[index] * e;
      }
    }

    if (s.flanger > 0.0) flanger.run(L, R, s.flanger, flangerRate);

    double dl, dr;
    // The mix scales what enters the line, not what returns, and the line runs even with the send
    // at zero, so earlier repeats can still sound.
    delay.run(L * delaySend, R * delaySend, delaySeconds, feedback, ratio, dl, dr);
    L += dl;
    R += dr;

    double wl, wr;
    reverb.run(L * reverbSend, R * reverbSend, wl, wr);
    L += 1.3 * wl;
    R += 1.3 * wr;

    // Volume comes before the knee, so a high setting saturates towards 0.99 instead of exceeding
    // it.
    L = softClip(L * volumeGain);
    R = softClip(R * volumeGain);
    out[0][i] = float(L);
    out[1][i] = float(R);
    peak = std::fmax(peak, std::fmax(std::fabs(L), std::fabs(R)));
  }
  // The level rises to a new peak at once and otherwise falls with a 0.12 second time constant,
  // whatever the slice length.
  const double before = info.level.load(std::memory_order_relaxed);
  info.level.store(float(std::fmax(peak, before * std::exp(-double(n) / (0.12 * rate)))),
                   std::memory_order_relaxed);
}

}  // namespace ritmello
