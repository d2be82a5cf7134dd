// Percu's sample player: starting a voice (choke by track, stealing the oldest) and reading every
// active voice into the slice's bus with Catmull-Rom interpolation.
#include <cmath>

#include "plugins/ritmello/Percu.h"

namespace ritmello {

// Multiplied into the envelope once per frame, this brings it to exp(-6.9), about 0.001, after
// 0.025 * 60^duration seconds: 25 ms at 0, about 0.19 s at 0.5. Above 0.995 the envelope holds at
// full level.
double voiceDecay(double duration, double rate) noexcept {
  if (duration > 0.995) return 1.0;
  return std::exp(-6.9 / (rate * 0.025 * std::pow(60.0, duration)));
}

// Runs from s1 at x = 0 to s2 at x = 1; s0 and s3 only shape the slopes.
float catmullRom(float s0, float s1, float s2, float s3, float x) noexcept {
  return ((((s1 - s2) * 3.0f + s3 - s0) * x + (2.0f * s0 - 5.0f * s1 + 4.0f * s2 - s3)) * x + (s2 - s0)) *
             x * 0.5f +
         s1;
}

void Percu::bate(int sound, double gain, double pitch, int kind, double pan, int track,
                 const PercuSettings& s) noexcept {
  // The mask keeps the index inside kBatidas only while kBatidaCount is a power of two.
  sound &= kBatidaCount - 1;
  info.hitsSound[sound].fetch_add(1, std::memory_order_relaxed);
  if (samples == nullptr) return;  // not prepared: nothing to play
  // A negative track, as noteOn passes, chokes nothing. This loop must precede the setup below,
  // which clears `choking` on the voice it takes.
  if (track >= 0) {
    for (Voz& v : voices) {
      if (v.active && v.track == track) v.choking = 1;
    }
  }
  Voz* voice = nullptr;
  for (Voz& v : voices) {
    if (!v.active) {
      voice = &v;
      break;
    }
  }
  if (voice == nullptr) {
    voice = &voices[0];
    for (Voz& v : voices) {
      if (v.serial < voice->serial) voice = &v;
    }
  }
  Voz& v = *voice;
  const Batida& row = kBatidas[sound];
  v.active = 1;
  v.choking = 0;
  v.data = samples + row.offset;
  v.length = row.length;
  v.track = track;
  v.serial = ++serial;
  v.rate = std::exp2(((kind == kEsquilo ? 12.0 : 0.0) + pitch) / 12.0) * kBatidaRate / sampleRate;
  // Applied per frame: after 2.2 steps the rate is down to 2^-2.5, about 0.18 of its start, and it
  // keeps falling until renderVoices ends the voice.
  v.glide = kind == kMergulho ? std::exp2(-2.5 / std::fmax(1.0, 2.2 * samplesPerStep)) : 1.0;
  v.position = 0.0;
  v.envelope = 1.0;
  v.chokeGain = 1.0;
  v.fadeIn = 1.0;
  v.stutterLength = v.stutterPos = v.stutterLeft = 0;
  v.decay = voiceDecay(s.duration, sampleRate);
  if (kind == kGagueira) {
    // At least 64 frames, so the 48-frame fade in renderVoices fits inside a slice.
    v.stutterLength = std::max(64, int(samplesPerStep / 3.0));
    v.stutterLeft = 4;
  }
  if (kind == kContrario) {
    // Starts as far in as 1.9 steps of reading cover, so the voice runs off the front after about
    // that time; a shorter recording starts three frames before its end, where all four neighbours
    // exist. The rate is negated afterwards because this product needs it positive.
    v.position = std::fmin(double(v.length - 3), samplesPerStep * 1.9 * v.rate);
    v.rate = -v.rate;
    v.decay = 1.0;
    v.fadeIn = 0.0;
  }
  // At centre each side gets sqrt(0.5) * 1.41, about 1. A pan outside -1 to 1 would make one root
  // NaN.
  v.gainL = gain * std::sqrt((1.0 - pan) / 2.0) * 1.41;
  v.gainR = gain * std::sqrt((1.0 + pan) / 2.0) * 1.41;
}

void Percu::chokeAll() noexcept {
  for (Voz& v : voices) v.choking = 1;
}

void Percu::renderVoices(double (*bus)[2], int frames) noexcept {
  const double bendFactor = std::exp2(bend / 12.0);
  const double fadeStep = 1.0 / (0.006 * sampleRate);
  const double chokeStep = 1.0 / (0.004 * sampleRate);
  constexpr float kScale = 1.0f / 32768.0f;
  for (Voz& v : voices) {
    if (!v.active) continue;
    const int16_t* d = v.data;
    const int32_t n = v.length;
    auto at = [d, n](int32_t i) { return i >= 0 && i < n ? float(d[i]) * kScale : 0.0f; };
    for (int f = 0; f < frames; ++f) {
      const int32_t i = int32_t(v.position);
      const float x = float(v.position - double(i));
      // Inside the recording the four neighbours are read directly; at its edges through `at`.
      double y = i >= 1 && i + 2 < n
                     ? catmullRom(float(d[i - 1]) * kScale, float(d[i]) * kScale, float(d[i + 1]) * kScale,
                                  float(d[i + 2]) * kScale, x)
                     : catmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), x);
      y *= v.envelope * v.chokeGain * v.fadeIn;
      if (v.stutterLength != 0 && v.stutterLength - v.stutterPos < 48) {
        y *= double(v.stutterLength - v.stutterPos) / 48.0;
      }
      bus[f][0] += y * v.gainL;
      bus[f][1] += y * v.gainR;
      if (v.fadeIn < 1.0) v.fadeIn = std::fmin(1.0, v.fadeIn + fadeStep);
      // The bend scales only the step; stored in `rate`, it would compound every frame.
      v.position += v.rate * bendFactor;
      v.rate *= v.glide;
      v.envelope *= v.decay;
      bool ends = false;
      if (v.stutterLength != 0 && ++v.stutterPos >= v.stutterLength) {
        v.stutterPos = 0;
        // From a start of 4 this gives four slices, at 1, 0.82, 0.67 and 0.55 of the gain, and
        // ends the voice with the fourth.
        if (v.stutterLeft-- < 2) {
          ends = true;
        } else {
          v.gainL *= 0.82;
          v.gainR *= 0.82;
          v.position = 0.0;
          v.envelope = 1.0;
        }
      }
      if (v.choking) {
        v.chokeGain -= chokeStep;
        if (v.chokeGain <= 0.0) ends = true;
      }
      if (ends || v.position < 0.0 || v.position >= double(n) || v.envelope < 1e-5 ||
          std::fabs(v.rate) < 0.001) {
        v.active = 0;
        break;
      }
    }
  }
}

}  // namespace ritmello
