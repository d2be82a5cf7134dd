#include "plugins/murkett/DirtyDelay.h"

#include <algorithm>
#include <cfloat>
#include <numbers>

namespace murkett {

bool DirtyDelay::prepare(double rate, int count) {
  if (!(rate > 0.0 && rate <= kMaxSampleRate) || count < 1) {
    channels.clear();
    size = 0;
    clear();
    return false;
  }
  sampleRate = rate;
  rmsCoef = onePole(0.03, rate);
  size = static_cast<int>(std::ceil(4.0 * rate)) + 8;
  channels.resize(static_cast<size_t>(count));
  for (Channel& ch : channels) ch.buffer.assign(static_cast<size_t>(size), 0.0f);
  // The smoothed values keep their old contents; `first` replaces them on the next block.
  clear();
  return true;
}

void DirtyDelay::clear() noexcept {
  for (Channel& ch : channels) {
    std::fill(ch.buffer.begin(), ch.buffer.end(), 0.0f);
    ch.lastDriven = 0;
    ch.lowpass = 0;
    ch.msIn = 0;
    ch.msOut = 0;
  }
  writeIndex = 0;
  first = true;
}

double DirtyDelay::distort(Channel& ch, double y) noexcept {
  const double u = drive * y;
  const double s = saturate(u, ch.lastDriven);
  ch.lastDriven = u;
  // The input follower sees the echo before the drive gain, so the match undoes the drive.
  ch.msIn = follow(ch.msIn, y * y, rmsCoef);
  ch.msOut = follow(ch.msOut, s * s, rmsCoef);
  const double g = levelMatch(ch.msIn, ch.msOut, drive);
  ch.lowpass += toneCoef * (g * s - ch.lowpass);
  if (std::fabs(ch.lowpass) < 1e-15) ch.lowpass = 0;
  return ch.lowpass;
}

void DirtyDelay::process(const float* const* in, float* const* out, int frames,
                         const DelaySettings& s) noexcept {
  if (frames <= 0 || channels.empty()) return;

  // A time that is not a number at all plays the shortest echo rather than poisoning the read.
  double d = 2.0;
  if (std::isfinite(s.seconds))
    d = std::max(std::min(s.seconds * sampleRate, static_cast<double>(size - 4)), 2.0);
  const double h =
      std::exp(-2.0 * std::numbers::pi * std::min(0.45 * sampleRate, s.toneHz) / sampleRate);
  const double toneTarget = 1.0 - h;

  if (first) {
    delaySamples = d;
    feedback = s.feedback;
    drive = s.drive;
    mix = s.mix;
    toneCoef = toneTarget;
    first = false;
  }
  const double a20 = onePole(0.02, sampleRate);
  const double a120 = onePole(0.12, sampleRate);

  for (int i = 0; i < frames; ++i) {
    // The delay glides slowly, bending the pitch of the repeats like tape; the rest settles fast.
    delaySamples = glide(delaySamples, d, a120);
    drive = glide(drive, s.drive, a20);
    feedback = glide(feedback, s.feedback, a20);
    mix = glide(mix, s.mix, a20);
    toneCoef = glide(toneCoef, toneTarget, a20);

    double p = writeIndex - delaySamples;
    if (p < 0) p += size;
    const int n = static_cast<int>(p);
    const double t = p - n;
    const int i0 = wrap(n - 1, size);
    const int i1 = wrap(n, size);
    const int i2 = wrap(n + 1, size);
    const int i3 = wrap(n + 2, size);

    for (size_t c = 0; c < channels.size(); ++c) {
      Channel& ch = channels[c];
      const double x = in[c][i];
      const float* ring = ch.buffer.data();
      const double y = catmullRom(ring[i0], ring[i1], ring[i2], ring[i3], t);
      const double w = distort(ch, y);
      // Nothing non-finite, out of float range or inaudibly small enters the loop, so one bad
      // input sample cannot poison every later repeat.
      const double v = feedback * w + x;
      const double a = std::fabs(v);
      ch.buffer[static_cast<size_t>(writeIndex)] =
          a >= 1e-15 && a <= FLT_MAX ? static_cast<float>(v) : 0.0f;
      out[c][i] = static_cast<float>(x * (1.0 - mix) + w * mix);
    }
    if (++writeIndex == size) writeIndex = 0;
  }
}

}  // namespace murkett
