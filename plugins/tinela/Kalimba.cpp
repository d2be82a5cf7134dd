/*
 * Turns struck notes into stereo sound by reading recorded tines at varying speed through a fixed
 * pool of voices. A note-on fills a Voice; releases and controllers change its flags or damping,
 * or the pedal and bend. process first has blockStart turn these and the settings into per-sample
 * coefficients, then filters, fades, pans and sums the voices and adds rattle and reverb. prepare
 * has to come first: without a sample pointer no voice is read.
 */
#include "plugins/tinela/Kalimba.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tinela {

namespace {

constexpr double kRestrikeDamp = 90.0;   // 1/s: an old voice of a re-struck note is gone in ~0.1 s
constexpr double kSoundOffDamp = 700.0;  // 1/s: all-sound-off fades within a few milliseconds
constexpr double kVoiceEnd = 0.0001;     // envelope below which a voice is free
constexpr double kRattleAwake = 0.001;   // smoothed rattle below which no noise is drawn
constexpr double kFlush = 1e-15;

inline double flushed(double x) noexcept { return std::fabs(x) < kFlush ? 0.0 : x; }

}  // namespace

double tineStep(const tinela::Zona& z, int note, double cents, double bend, double tuning,
                double sampleRate) noexcept {
  // For tine 0 and note 61 without bend or detune, tuning 0 gives 61 - 61.3351 = -0.3351
  // semitones, a step of about 0.981 at 48 kHz; at tuning 1 the measured pitch cancels out,
  // leaving note - root = 0 and a step of 1.
  const double semitones = cents / 100.0 + (z.pitch - z.root) * tuning + note + bend - z.pitch;
  return std::exp2(semitones / 12.0) * tinela::kRecordingRate / sampleRate;
}

double voiceDecayRate(double damp, double duration, bool ringing) noexcept {
  // At a duration of 0.9 the square is 0.01: an undamped voice decays at 0.22/s while ringing and
  // at 1.12/s once released. At 1 a ringing voice has no envelope decay and lasts until its
  // recording ends.
  const double short2 = (1.0 - duration) * (1.0 - duration);
  double rate = damp + 22.0 * short2;
  if (!ringing) rate += 30.0 * short2 + 0.6;
  return rate;
}

double tineAngle(int zone, double spread) noexcept {
  const double width = 0.42 * spread;
  return (0.5 + (zone - 3.5) * width / 3.5) * std::numbers::pi / 2.0;
}

double softClip(double x) noexcept {
  // The slope is 1 on both sides of 0.7, so the curve joins without a kink; 1.0 comes out as about
  // 0.925.
  const double a = std::fabs(x);
  if (a <= 0.7) return x;
  return std::copysign(0.7 + 0.29 * std::tanh((a - 0.7) / 0.29), x);
}

double reverbReturn(double mix) noexcept { return std::pow(mix, 1.4) * 3.2; }

Kalimba::Kalimba() noexcept {
  for (auto& l : level) l.store(0.0f, std::memory_order_relaxed);
}

void Kalimba::prepare(double rate, const int16_t* samples) {
  sampleRate = rate;
  pcm = samples;
  reverb.prepare(rate);
  // The size stays as it was, but its damping and high-pass coefficients belong to the old rate.
  if (lastSize >= 0) reverb.setSize(lastSize);
  reset();
}

void Kalimba::reset() noexcept {
  for (Voice& v : voices) v = Voice{};
  reverb.clear();
  bend = 0;
  pedal = 0;
  first = 1;
  for (auto& channel : noise) channel[0] = channel[1] = 0;
}

double Kalimba::draw() noexcept {
  seed = seed * 1664525u + 1013904223u;
  return double(seed) / 4294967296.0;
}

void Kalimba::noteOn(int note, int velocity) noexcept {
  velocity = std::clamp(velocity, 0, 127);
  for (Voice& v : voices) {
    if (v.active && v.note == note) v.damp = std::max(v.damp, kRestrikeDamp);
  }
  Voice* chosen = nullptr;
  for (Voice& v : voices) {
    if (!v.active) {
      chosen = &v;
      break;
    }
  }
  if (chosen == nullptr) {
    chosen = &voices[0];
    // With no free voice, the one with the lowest follower is overwritten at once, without a fade.
    for (Voice& v : voices) {
      if (v.follow < chosen->follow) chosen = &v;
    }
  }
  Voice& v = *chosen;
  v = Voice{};
  v.active = 1;
  v.held = 1;
  v.note = note;
  v.zone = tinela::zoneFor(note);
  v.velocity = velocity / 127.0;
  const double base = std::pow(v.velocity, 1.4);
  const double u1 = draw();
  const double u2 = draw();
  v.gain = base * std::pow(10.0, (u1 - 0.5) * 0.5 / 20.0);
  v.cents = (u2 - 0.5) * 3.0;
  // Starting at the gain instead of 0 keeps a fresh voice from looking silent to the search above
  // and from opening with a burst of rattle.
  v.follow = v.gain;
}

void Kalimba::noteOff(int note) noexcept {
  for (Voice& v : voices) {
    if (v.active && v.held && v.note == note) {
      v.held = 0;
      // The pedal counts at the moment of release: pressing it later does not catch a voice
      // already let go.
      v.sustained = pedal;
    }
  }
}

void Kalimba::setPedal(bool down) noexcept {
  pedal = down ? 1 : 0;
  if (!down) {
    for (Voice& v : voices) v.sustained = 0;
  }
}

void Kalimba::allSoundOff() noexcept {
  for (Voice& v : voices) {
    v.held = 0;
    v.sustained = 0;
    v.damp = kSoundOffDamp;
  }
}

void Kalimba::resetControllers() noexcept {
  pedal = 0;
  for (Voice& v : voices) v.sustained = 0;
  bend = 0;
}

void Kalimba::allNotesOff() noexcept {
  for (Voice& v : voices) {
    v.held = 0;
    v.sustained = 0;
  }
}

// Everything that needs exp, exp2 or sincos, once per call: the arpeggiator and the MIDI events
// slice the blocks, so voices follow changes at slice granularity.
void Kalimba::blockStart(const KalimbaSettings& s) noexcept {
  if (first) {
    wet = reverbReturn(s.reverbMix);
    outGain = s.volume;
    rattle = s.buzz;
    first = 0;
  }
  if (s.reverbSize != lastSize) {
    lastSize = s.reverbSize;
    reverb.setSize(s.reverbSize);
  }
  const double cutoffTop = 500.0 * std::pow(38.0, s.brightness);
  for (Voice& v : voices) {
    if (!v.active) continue;
    const tinela::Zona& z = tinela::kZonas[v.zone];
    v.step = tineStep(z, v.note, v.cents, bend, s.tuning, sampleRate);
    // cutoffTop runs from 500 Hz to 19 kHz with brightness; velocity 0 gets 35% of it and velocity
    // 127 all of it, capped below half the sample rate.
    const double cutoff = std::min((0.35 + 0.65 * v.velocity) * cutoffTop, 0.45 * sampleRate);
    v.lpCoef = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / sampleRate);
    v.decay = std::exp(-voiceDecayRate(v.damp, s.duration, v.held || v.sustained) / sampleRate);
    const double theta = tineAngle(v.zone, s.spread);
    v.panL = std::numbers::sqrt2 * std::cos(theta);
    v.panR = std::numbers::sqrt2 * std::sin(theta);
  }
}

void Kalimba::process(float* const* out, int frames, const KalimbaSettings& s) noexcept {
  blockStart(s);
  const double k20 = 1.0 - std::exp(-1.0 / (0.02 * sampleRate));
  const double k30 = 1.0 - std::exp(-1.0 / (0.03 * sampleRate));
  const double c8k = 1.0 - std::exp(-2.0 * std::numbers::pi * 8000.0 / sampleRate);
  const double c2k = 1.0 - std::exp(-2.0 * std::numbers::pi * 2000.0 / sampleRate);
  const double wetTarget = reverbReturn(s.reverbMix);

  // The voices sounding at the start, in index order; a voice that ends is skipped from then on.
  int live[kVoices];
  int liveCount = 0;
  if (pcm != nullptr) {
    for (int i = 0; i < kVoices; ++i) {
      if (voices[i].active) live[liveCount++] = i;
    }
  }

  for (int n = 0; n < frames; ++n) {
    wet += (wetTarget - wet) * k20;
    outGain += (s.volume - outGain) * k20;
    rattle += (s.buzz - rattle) * k20;
    const bool rattling = rattle > kRattleAwake;
    double dryL = 0, dryR = 0, noiseL = 0, noiseR = 0;
    for (int k = 0; k < liveCount; ++k) {
      Voice& v = voices[live[k]];
      if (!v.active) continue;
      const tinela::Zona& z = tinela::kZonas[v.zone];
      const int64_t i = int64_t(v.pos);
      // The interpolation reads up to x[2]. The tines lie back to back, so going further would
      // read into the next tine, or past the section after the last one.
      if (i + 2 >= z.length) {
        v.active = 0;
        v.follow = 0;
        continue;
      }
      const int16_t* x = pcm + z.start + i;
      // The sample before a tine's start belongs to its neighbour or lies outside the section, so
      // 0 is used.
      const double x0 = i > 0 ? x[-1] : 0.0;
      const double x1 = x[0], x2 = x[1], x3 = x[2];
      const double t = v.pos - double(i);
      // A cubic through the neighbours that yields x1 at t = 0 and x2 at t = 1, scaled from 16-bit
      // to ±1.
      const double y = (x1 + 0.5 * t *
                                 ((x2 - x0) + t * ((2.0 * x0 - 5.0 * x1 + 4.0 * x2 - x3) +
                                                   t * (3.0 * (x1 - x2) + x3 - x0)))) *
                       (1.0 / 32768.0);
      v.pos += v.step;
      v.lp1 += (y - v.lp1) * v.lpCoef;
      v.lp2 += (v.lp1 - v.lp2) * v.lpCoef;
      v.env *= v.decay;
      const double out1 = v.lp2 * v.gain * v.env;
      v.follow += (std::fabs(out1) - v.follow) * k30;
      if (rattling) {
        // Only the part of a positive swing above 0.9 of the running level rattles: an output of
        // 0.5 with the follower at 0.4 leaves 0.14.
        const double r = std::max(out1 - 0.9 * v.follow, 0.0);
        const double grit = (2.0 * draw() - 1.0) * r;
        noiseL += grit * v.panL;
        noiseR += grit * v.panR;
      }
      dryL += out1 * v.panL;
      dryR += out1 * v.panR;
      if (v.env < kVoiceEnd) {
        v.active = 0;
        v.follow = 0;
      }
    }
    double mix[2] = {dryL, dryR};
    const double rattleSum[2] = {noiseL, noiseR};
    for (int c = 0; c < 2; ++c) {
      double& a = noise[c][0];
      double& b = noise[c][1];
      // The difference of the two low-passes leaves a band of roughly 2 to 8 kHz. Both run even
      // when no noise is drawn, so what remains in them dies out, and flushing keeps them from
      // lingering at denormal values.
      a = flushed(a + (rattleSum[c] - a) * c8k);
      b = flushed(b + (a - b) * c2k);
      mix[c] += (a - b) * rattle * 7.0;
    }
    double revL = 0, revR = 0;
    reverb.run(mix[0], mix[1], revL, revR);
    out[0][n] = float(softClip((revL * wet + mix[0]) * outGain * 0.55));
    out[1][n] = float(softClip((revR * wet + mix[1]) * outGain * 0.55));
  }

  // Taken after the loop from the voices still active; a tine without one publishes 0.
  float loudest[tinela::kTines] = {};
  for (const Voice& v : voices) {
    if (v.active) loudest[v.zone] = std::max(loudest[v.zone], float(v.follow));
  }
  for (int t = 0; t < tinela::kTines; ++t) level[t].store(loudest[t], std::memory_order_relaxed);
}

}  // namespace tinela
