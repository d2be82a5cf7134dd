/*
 * Plays a stereo convolution with smoothed pre-delay, wobble, filters and mix, and swaps in new
 * responses without a click. process cuts the host's block into pieces that stop at partition
 * ends, and pedaco takes each piece from input to output. After each piece, spread adds a share of
 * the spectral products to the slot's accumulators. When 512 samples are in, vira transforms them,
 * has fecha turn the accumulators into the next partition's tail, and lets stateMachine move
 * responses between pending, the two slots and retired. prepare must have run first, since process
 * returns at once while the delay lines are empty.
 */
#include "plugins/umbravel/LugarEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "plugins/umbravel/ConvolutionKernels.h"
#include "plugins/umbravel/Fft1024.h"
#include "plugins/umbravel/LugarDsp.h"

namespace umbravel {

namespace {

// Sizes the stack buffers in pedaco, and is the longest stretch over which the filter coefficients
// stay constant.
constexpr int kSubBlock = 32;

double finiteOr(double v, double fallback) noexcept { return std::isfinite(v) ? v : fallback; }

// Hands `r` to the worker's `retired` cell if that cell is free.
bool giveUp(std::atomic<Resposta*>& retired, Resposta* r) noexcept {
  // On failure the caller still owns `r` and must keep it in its slot, because the worker has not
  // yet collected the previous one.
  Resposta* expected = nullptr;
  return retired.compare_exchange_strong(expected, r, std::memory_order_acq_rel,
                                         std::memory_order_relaxed);
}

// The targets of one process call, with non-finite settings taken as their defaults and the
// two delays kept inside their rings.
struct Targets {
  double preDelay, lowCut, tone, wobble, width, dry, wet;
};

Targets targetsOf(const LugarSettings& s, double fs, int preRing) noexcept {
  const LugarSettings d;
  Targets t{};
  const double pre = finiteOr(s.preDelay, d.preDelay) * fs;
  // Finite settings can still overflow when multiplied by the rate, hence the second check. The
  // upper limit leaves space for the extra sample added in pedaco and for the interpolation
  // points: at 48000 Hz the ring has 14408 samples and the delay stops at 14403.
  t.preDelay = std::clamp(std::isfinite(pre) ? pre : 0.0, 0.0, static_cast<double>(preRing - 5));
  // A negative cut-off would make the filters unstable.
  t.lowCut = std::max(0.0, finiteOr(s.lowCutHz, d.lowCutHz));
  t.tone = std::max(0.0, finiteOr(s.toneHz, d.toneHz));
  t.wobble = std::clamp(finiteOr(s.wobble, d.wobble), 0.0, 1.0);
  t.width = finiteOr(s.width, d.width);
  const double mix = finiteOr(s.mix, d.mix);
  // Dry stays at full level up to a mix of 0.5 and wet is full from there on: 0.3 gives dry 1 and
  // wet 0.6, 0.75 gives dry 0.5 and wet 1.
  t.dry = s.bypass ? 1.0 : std::min(2.0 - 2.0 * mix, 1.0);
  t.wet = s.bypass ? 0.0 : std::min(2.0 * mix, 1.0);
  return t;
}

}  // namespace

LugarEngine::~LugarEngine() { solta(); }

void LugarEngine::prepare(double rate) {
  Fft1024::tables();
  convolutionKernels();
  sampleRate = (std::isfinite(rate) && rate > 0.0) ? rate : 48000.0;
  // The spectrum history covers 10 s, with the rate capped at 192 kHz to bound memory. At 48000 Hz
  // that is 480000 samples, or 937 whole partitions plus 2, so 939.
  const auto room = static_cast<uint64_t>(std::min(sampleRate, 192000.0) * 10.0);
  partitions = static_cast<int32_t>(room >> 9) + 2;
  const size_t spectra = static_cast<size_t>(partitions) * kBins;
  const auto preSize = static_cast<size_t>(std::floor(0.3 * sampleRate)) + 8;
  const auto wobbleSize = static_cast<size_t>(std::floor(0.05 * sampleRate)) + 8;
  for (int c = 0; c < 2; ++c) {
    fdlRe[c].assign(spectra, 0.0f);
    fdlIm[c].assign(spectra, 0.0f);
    preLine[c].assign(preSize, 0.0f);
    wobbleLine[c].assign(wobbleSize, 0.0f);
  }
  reset();
}

// Leaves the response pointer alone; only the products and tail computed from it are dropped.
void LugarEngine::clearSlot(Vaga& slot) noexcept {
  std::memset(slot.acc, 0, sizeof slot.acc);
  std::memset(slot.tail, 0, sizeof slot.tail);
  slot.done = 0;
}

void LugarEngine::reset() noexcept {
  for (int c = 0; c < 2; ++c) {
    std::fill(fdlRe[c].begin(), fdlRe[c].end(), 0.0f);
    std::fill(fdlIm[c].begin(), fdlIm[c].end(), 0.0f);
    std::fill(preLine[c].begin(), preLine[c].end(), 0.0f);
    std::fill(wobbleLine[c].begin(), wobbleLine[c].end(), 0.0f);
  }
  std::memset(frame, 0, sizeof frame);
  std::memset(filterState, 0, sizeof filterState);
  for (Vaga& slot : slots) clearSlot(slot);
  // A reset during a crossfade finishes it at once: the incoming slot becomes current and the
  // outgoing response is the one given up below.
  if (fade >= 0) current = 1 - current;
  Vaga& other = slots[1 - current];
  // On failure the slot keeps its response; the next partition end retries.
  if (other.response != nullptr && giveUp(retired, other.response)) other.response = nullptr;
  wobbleWrite = 0;
  pos = 0;
  fdlWrite = 0;
  phase = 0.0;
  fade = -1;
  preWrite = 0;
  // Makes the next process call jump to its settings instead of gliding from the old ones.
  first = true;
  meter.exchange(0.0f);
}

// Leaves null in every cell and slot, so a second call, or the destructor after an explicit call,
// frees nothing twice.
void LugarEngine::solta() noexcept {
  delete pending.exchange(nullptr);
  delete retired.exchange(nullptr);
  for (Vaga& slot : slots) {
    delete slot.response;
    slot.response = nullptr;
  }
}

// The slot must hold a response; spread and fecha check this before calling.
int LugarEngine::spectraOf(const Vaga& slot) const noexcept {
  // A response longer than the delay line (built for another rate) plays its first part only.
  return std::clamp(slot.response->partitions, 0, partitions - 1);
}

void LugarEngine::process(const float* const* in, float* const* out, int frames, int channels,
                          const LugarSettings& settings) noexcept {
  if (frames <= 0 || channels <= 0 || in == nullptr || out == nullptr || preLine[0].empty())
    return;
  channels = std::min(channels, 2);
  if (first) {
    Vaga& slot = slots[current];
    // With nothing sounding yet, a waiting response goes straight into the current slot without a
    // crossfade. If `retired` is occupied, the old response plays on and stateMachine takes the
    // new one at a later partition end.
    if (pending.load(std::memory_order_acquire) != nullptr) {
      if (slot.response == nullptr || giveUp(retired, slot.response)) {
        slot.response = pending.exchange(nullptr, std::memory_order_acq_rel);
        clearSlot(slot);
      }
    }
    const Targets t = targetsOf(settings, sampleRate, static_cast<int>(preLine[0].size()));
    preDelay = t.preDelay;
    lowCut = t.lowCut;
    tone = t.tone;
    wobble = t.wobble;
    width = t.width;
    dryGain = t.dry;
    wetGain = t.wet;
    first = false;
  }
  int remaining = frames;
  while (remaining > 0) {
    // A piece never crosses a partition end: with pos at 500 and 100 frames left, the pieces are
    // 12, 32, 32 and 24.
    const int n = std::min({kPartition - pos, remaining, kSubBlock});
    pedaco(settings, in, out, n, channels);
    for (int c = 0; c < 2; ++c) {
      inOffset[c] += n;
      outOffset[c] += n;
    }
    remaining -= n;
  }
  for (int c = 0; c < 2; ++c) inOffset[c] = outOffset[c] = 0;
}

void LugarEngine::convolve(const Vaga& slot, int c, int q, int n, float* y) const noexcept {
  if (slot.response == nullptr) {
    std::fill(y, y + n, 0.0f);
    return;
  }
  // The second half of `frame` is the current partition and the first half the previous one, so
  // the 512 samples from q + 1 end at the current sample, 512 + q. The tail for these positions
  // was finished at the last partition end.
  convolutionKernels().head(slot.response->head[c], frame[c] + q + 1, n, y);
  for (int i = 0; i < n; ++i) y[i] += slot.tail[c][q + i];
}

void LugarEngine::pedaco(const LugarSettings& settings, const float* const* in,
                         float* const* out, int n, int channels) noexcept {
  const double fs = sampleRate;
  const int preSize = static_cast<int>(preLine[0].size());
  const int wobbleSize = static_cast<int>(wobbleLine[0].size());
  const Targets t = targetsOf(settings, fs, preSize);
  const double c30 = std::exp(-1.0 / (0.03 * fs));
  const double c150 = std::exp(-1.0 / (0.15 * fs));
  // Equals c30 to the power n, so the cut-offs glide at the same speed whatever the piece length.
  const double b30 = std::exp(-n / (0.03 * fs));
  lowCut = glide(lowCut, t.lowCut, b30);
  tone = glide(tone, t.tone, b30);
  const Svf highPass = svf(lowCut, fs);
  const Svf lowPass = svf(tone, fs);

  // Input and pre-delay. All the sub-block's input is read before any output is written, so
  // in-place buffers are safe.
  const int second = channels > 1 ? 1 : 0;
  const float* src[2] = {in[0] + inOffset[0], in[second] + inOffset[second]};
  float dry[2][kSubBlock];
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 2; ++c) {
      float x = src[c][i];
      // One NaN would otherwise stay in the recursive filter states for good and spread through
      // the stored spectra.
      if (!std::isfinite(x)) x = 0.0f;
      dry[c][i] = x;
      preLine[c][preWrite] = x;
    }
    preDelay = glide(preDelay, t.preDelay, c150);
    for (int c = 0; c < 2; ++c) {
      // The added 1 keeps ringRead's delay at 1 or more, so its newest interpolation point has
      // already been written.
      frame[c][kPartition + pos + i] =
          preDelay < 0.5 ? dry[c][i]
                         : ringRead(preLine[c].data(), preSize, preWrite, preDelay + 1.0);
    }
    if (++preWrite == preSize) preWrite = 0;
  }

  // Convolution, with the incoming slot blended in while a crossfade runs.
  float y[2][kSubBlock];
  for (int c = 0; c < 2; ++c) convolve(slots[current], c, pos, n, y[c]);
  // While fade is 0 the weight clamps to 0: the incoming slot is silent for one partition as its
  // first tail is computed. Partitions 1 to 5 then blend it in; with fade 3 and pos + i at 256, w
  // is (0.5 + 3 − 1) / 5 = 0.5 and s is 0.5.
  if (fade >= 0) {
    float y2[kSubBlock];
    for (int c = 0; c < 2; ++c) {
      convolve(slots[1 - current], c, pos, n, y2);
      for (int i = 0; i < n; ++i) {
        const float w = std::clamp(
            (static_cast<float>(pos + i) / kPartition + static_cast<float>(fade) - 1.0f) /
                kFadePartitions,
            0.0f, 1.0f);
        const float s = w * w * (3.0f - 2.0f * w);
        y[c][i] += s * (y2[i] - y[c][i]);
      }
    }
  }

  // Wobble, filters, width and mix.
  float* dst[2] = {out[0] + outOffset[0], channels > 1 ? out[1] + outOffset[1] : nullptr};
  double peak = 0.0;
  for (int i = 0; i < n; ++i) {
    wobble = glide(wobble, t.wobble, c30);
    width = glide(width, t.width, c30);
    dryGain = glide(dryGain, t.dry, c30);
    wetGain = glide(wetGain, t.wet, c30);
    // Phase counts cycles, so the wobble runs from 0.35 Hz to 1.25 Hz at full setting.
    phase += (0.9 * wobble + 0.35) / fs;
    if (phase >= 1.0) phase -= 1.0;
    const double depth = wobble * wobble * 0.009 * fs;
    const double blend = std::min(20.0 * wobble, 1.0);
    double wet[2];
    for (int c = 0; c < 2; ++c) {
      double v = y[c][i];
      // Written even while the wobble is off, so that turning it on reads recent signal.
      wobbleLine[c][wobbleWrite] = y[c][i];
      if (wobble > 0.0001) {
        const double angle = (0.27 * c + phase) * 2.0 * std::numbers::pi;
        // The sines sum to between −1 and 1, so the delay lies between 2 samples and 18 ms plus 2,
        // inside the 50 ms ring and above ringRead's minimum.
        const double d =
            (std::sin(3.0 * angle + 1.0) * 0.2 + std::sin(angle) * 0.8 + 1.0) * depth + 2.0;
        const double read = ringRead(wobbleLine[c].data(), wobbleSize, wobbleWrite, d);
        v += (read - v) * blend;
      }
      const double hp = svfStep(highPass, v, &filterState[c][0]).hp;
      wet[c] = svfStep(lowPass, hp, &filterState[c][2]).lp;
      // Flushed every sample, not once per sub-block, so that even the dying tail does not
      // depend on how the host slices its blocks. A filter's two states go to zero together:
      // zeroing one alone while the other still holds a little leaves a slowly dying DC that
      // keeps the output from falling silent for seconds.
      for (double* state : {&filterState[c][0], &filterState[c][2]})
        if (std::fabs(state[0]) < 1e-18 && std::fabs(state[1]) < 1e-18) state[0] = state[1] = 0.0;
    }
    if (++wobbleWrite == wobbleSize) wobbleWrite = 0;
    // Width 0 sends the mid to both sides, 1 gives back the two wet channels and 2 doubles their
    // difference.
    const double mid = (wet[0] + wet[1]) / 2.0;
    if (dst[1] == nullptr) {
      dst[0][i] = static_cast<float>(dry[0][i] * dryGain + mid * wetGain);
    } else {
      const double side = (wet[0] - wet[1]) / 2.0 * width;
      dst[0][i] = static_cast<float>(dry[0][i] * dryGain + (mid + side) * wetGain);
      dst[1][i] = static_cast<float>(dry[1][i] * dryGain + (mid - side) * wetGain);
    }
    peak = std::max(peak, std::fabs(mid) * wetGain);
  }

  // The decay depends on n, so the meter falls at the same speed for any block size.
  const double fallen = meter.load(std::memory_order_relaxed) * std::exp(-n / (0.18 * fs));
  meter.store(static_cast<float>(std::max(fallen, peak)), std::memory_order_relaxed);

  pos += n;
  spread(slots[current]);
  if (fade >= 0) spread(slots[1 - current]);
  if (pos == kPartition) vira();
}

void LugarEngine::spread(Vaga& slot) noexcept {
  if (slot.response == nullptr) return;
  const int spectra = spectraOf(slot);
  // Work keeps pace with the position: with 100 spectra, pos 256 brings the total to 50. Spectrum
  // 0 is left to fecha because it needs the transform of the partition still being filled.
  const int target =
      std::min(spectra - 1, static_cast<int>(static_cast<int64_t>(pos) * spectra / kPartition));
  if (slot.done < target) {
    soma(slot, slot.done + 1, target - slot.done);
    slot.done = target;
  }
}

void LugarEngine::soma(Vaga& slot, int k, int count) noexcept {
  // Spectra k .. k + count − 1 of the response meet delay-line entries fdlWrite − k and back,
  // in runs that do not wrap around the line.
  const ConvolutionKernels& kernels = convolutionKernels();
  const Resposta& r = *slot.response;
  while (count > 0) {
    const int j = wrap(static_cast<long>(fdlWrite) - k, partitions);
    // With 939 entries, fdlWrite 2, k 1 and count 5, the first run covers entries 1 and 0, the
    // second 938 down to 936.
    const int run = std::min(count, j + 1);
    const size_t h = static_cast<size_t>(k) * kBins;
    const size_t x = static_cast<size_t>(j) * kBins;
    for (int c = 0; c < 2; ++c)
      kernels.spectra(slot.acc[c], slot.acc[2 + c], r.re[c].data() + h, r.im[c].data() + h,
                      fdlRe[c].data() + x, fdlIm[c].data() + x, run);
    k += run;
    count -= run;
  }
}

void LugarEngine::fecha(Vaga& slot) noexcept {
  if (slot.response == nullptr) return;
  const int spectra = spectraOf(slot);
  if (slot.done < spectra - 1) soma(slot, slot.done + 1, spectra - 1 - slot.done);
  if (spectra > 0) soma(slot, 0, 1);
  const float* a0r = slot.acc[0];
  const float* a1r = slot.acc[1];
  const float* a0i = slot.acc[2];
  const float* a1i = slot.acc[3];
  alignas(32) float zr[Fft1024::kSize];
  alignas(32) float zi[Fft1024::kSize];
  // Packs both channels as channel 0 plus i times channel 1, so one inverse transform yields both.
  // The upper bins follow from the conjugate symmetry of real signals.
  for (int k = 0; k <= 512; ++k) {
    zr[k] = a0r[k] - a1i[k];
    zi[k] = a0i[k] + a1r[k];
  }
  for (int k = 1; k < 512; ++k) {
    zr[Fft1024::kSize - k] = a0r[k] + a1i[k];
    zi[Fft1024::kSize - k] = a1r[k] - a0i[k];
  }
  // The inverse, as the forward transform of the swapped pair.
  Fft1024::tables().forward(zi, zr);
  // Only the second half is valid; the first contains the wrap-around of the circular convolution.
  std::memcpy(slot.tail[0], zr + kPartition, sizeof slot.tail[0]);
  std::memcpy(slot.tail[1], zi + kPartition, sizeof slot.tail[1]);
  slot.done = 0;
  std::memset(slot.acc, 0, sizeof slot.acc);
}

void LugarEngine::vira() noexcept {
  alignas(32) float zr[Fft1024::kSize];
  alignas(32) float zi[Fft1024::kSize];
  std::memcpy(zr, frame[0], sizeof zr);
  std::memcpy(zi, frame[1], sizeof zi);
  Fft1024::tables().forward(zr, zi);
  // This entry must be filled before fecha, which pairs it with spectrum 0, and fdlWrite may
  // advance only after both slots are closed.
  const size_t e = static_cast<size_t>(fdlWrite) * kBins;
  Fft1024::splitPair(zr, zi, fdlRe[0].data() + e, fdlIm[0].data() + e, fdlRe[1].data() + e,
                     fdlIm[1].data() + e);
  fecha(slots[current]);
  if (fade >= 0) fecha(slots[1 - current]);
  for (auto& f : frame) std::memcpy(f, f + kPartition, kPartition * sizeof(float));
  pos = 0;
  fdlWrite = (fdlWrite + 1) % partitions;
  // Runs last, so a response taken here starts at pos 0 with a whole partition to spread its work
  // over.
  stateMachine();
}

void LugarEngine::stateMachine() noexcept {
  Vaga& cur = slots[current];
  Vaga& other = slots[1 - current];
  if (fade >= 0) {
    const int f = fade;
    fade = f + 1;
    // A new response waits in `pending` until the running fade ends.
    if (f >= kFadePartitions + 1) {
      if (cur.response != nullptr && !giveUp(retired, cur.response)) {
        fade = kFadePartitions + 1;  // fully weighted already; retry at the next partition end
        return;
      }
      cur.response = nullptr;
      current = 1 - current;
      fade = -1;
    }
    return;
  }
  if (other.response != nullptr) {  // left over from reset
    if (!giveUp(retired, other.response)) return;
    other.response = nullptr;
  }
  Resposta* p = pending.exchange(nullptr, std::memory_order_acq_rel);
  if (p == nullptr) return;
  other.response = p;
  // The slot may still hold the tail of the response it played before.
  clearSlot(other);
  // With no response to fade from, the new one becomes current at once.
  if (cur.response == nullptr)
    current = 1 - current;
  else
    fade = 0;
}

}  // namespace umbravel
