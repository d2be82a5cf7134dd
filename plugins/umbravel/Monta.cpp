/*
 * Turns a stereo recording into the reversed head, partition spectra and envelope of a `Resposta`.
 * `monta` drives the chain: `estica` resamples each channel, the helpers shape the two buffers in
 * place, `reparte` cuts and transforms them, and `normalise` corrects the loudness of the finished
 * spectra. The helpers index the right channel by the left one's size, so both must have equal,
 * nonzero lengths, which `monta` ensures before the first of them runs. Nothing is shared between
 * calls but the transform's tables.
 */
#include "plugins/umbravel/Monta.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plugins/umbravel/Fft1024.h"

namespace umbravel {

namespace {

constexpr int kHead = Resposta::kHead;
constexpr int kBins = Resposta::kBins;
constexpr int kN = Fft1024::kSize;

// "Cauda": sample i times exp(i·k / n); at 100 % nothing changes.
void decay(std::vector<float>& l, std::vector<float>& r, float cauda) {
  // At 50 % k is −6.9, so the end of the response drops to about 0.001 (−60 dB). Above 100 % k is
  // positive and the tail is raised instead. Values below 1 count as 1, which keeps the division
  // finite.
  const double k = (100.0 / std::max(static_cast<double>(cauda), 1.0) - 1.0) * -6.9;
  if (k == 0.0) return;
  const double n = static_cast<double>(l.size());
  for (size_t i = 0; i < l.size(); ++i) {
    const double f = std::exp(static_cast<double>(i) * k / n);
    l[i] = static_cast<float>(l[i] * f);
    r[i] = static_cast<float>(r[i] * f);
  }
}

// A linear 20 ms ramp to zero at the end (at most a quarter of the length plus one).
void fadeOut(std::vector<float>& l, std::vector<float>& r, double fs) {
  const size_t n = l.size();
  // At 48 kHz this is 960 samples. The second limit keeps f ≤ n for n ≥ 1, so the index below
  // cannot pass the start; j = 0 sets the very last sample to zero.
  const size_t f = std::min(static_cast<size_t>(std::floor(0.02 * fs)), n / 4 + 1);
  for (size_t j = 0; j < f; ++j) {
    const double w = static_cast<double>(j) / static_cast<double>(f);
    l[n - 1 - j] = static_cast<float>(l[n - 1 - j] * w);
    r[n - 1 - j] = static_cast<float>(r[n - 1 - j] * w);
  }
}

// One more than the last index ≥ 1 above the threshold, or 1.
size_t keptLength(const std::vector<float>& x, double threshold) {
  for (size_t i = x.size(); i-- > 1;)
    if (std::fabs(x[i]) > threshold) return i + 1;
  return 1;
}

void trim(std::vector<float>& l, std::vector<float>& r) {
  double peak = 0.0;
  for (size_t i = 0; i < l.size(); ++i)
    peak = std::max({peak, static_cast<double>(std::fabs(l[i])), static_cast<double>(std::fabs(r[i]))});
  // 100 dB below the louder channel's peak. Both channels are cut at the later of their two ends,
  // so they stay equally long; a silent pair shrinks to one sample.
  const double threshold = peak * 1e-5;
  const size_t m = std::max(keptLength(l, threshold), keptLength(r, threshold));
  l.resize(m);
  r.resize(m);
}

// 64 bins of the left channel's energy in dB, 0 dB → 1, −55 dB and below → 0.
void envelopeOf(const std::vector<float>& l, float* envelope) {
  const size_t m = l.size();
  double e[64];
  double top = 0.0;
  for (size_t b = 0; b < 64; ++b) {
    const size_t start = m * b / 64;
    // With fewer than 64 samples some bins would be empty; each then takes one sample, and
    // neighbouring bins may share it.
    const size_t end = std::max(m * (b + 1) / 64, start + 1);
    double sum = 0.0;
    for (size_t i = start; i < end; ++i) sum += static_cast<double>(l[i]) * l[i];
    e[b] = sum / static_cast<double>(end - start);
    top = std::max(top, e[b]);
  }
  // Keeps the division below defined for silence, where all bins end at 0. A bin with a hundredth
  // of the top energy (−20 dB) gives about 0.64.
  top += 1e-20;
  for (int b = 0; b < 64; ++b)
    envelope[b] = static_cast<float>(
        std::clamp(10.0 * std::log10(e[b] / top + 1e-9) / 55.0 + 1.0, 0.0, 1.0));
}

// Brings the average power between 70 Hz and 7 kHz (weighted by 1/f) to 1, within 0.1 to 6,
// while the largest bin magnitude stays below 8 or grows by at most its square root.
void normalise(Resposta& r, double fs) {
  const Fft1024& fft = Fft1024::tables();
  double power[2][kBins];
  double top = 0.0;
  for (int c = 0; c < 2; ++c) {
    float zr[kN] = {};
    float zi[kN] = {};
    for (int j = 0; j < kHead; ++j) zr[j] = r.head[c][kHead - 1 - j];
    fft.forward(zr, zi);
    for (int k = 0; k < kBins; ++k) {
      double s = static_cast<double>(zr[k]) * zr[k] + static_cast<double>(zi[k]) * zi[k];
      for (int p = 0; p < r.partitions; ++p) {
        const size_t i = static_cast<size_t>(p) * kBins + k;
        const double re = r.re[c][i], im = r.im[c][i];
        // The spectra were scaled by 1/1024 and the head here was not; 1024² brings their power to
        // the head's scale. Powers are summed, so phase between partitions is ignored.
        s += (re * re + im * im) * 1048576.0;
      }
      power[c][k] = s;
      top = std::max(top, std::sqrt(s));
    }
  }
  double num = 0.0, den = 0.0;
  for (int k = 1; k < kBins; ++k) {
    const double f = k * fs / kN;
    if (f < 70.0 || f > 7000.0) continue;
    num += 1.0 / f;
    den += ((power[0][k] + power[1][k]) / 2.0) / f;
  }
  const double ratio = std::sqrt(num / std::max(den, 1e-9));
  double gain = ratio < 0.1 ? 0.1 : std::min(ratio, 6.0);
  // Half of the excess in dB is taken back: a peak that would reach 32 gets a factor of 0.5 and
  // ends at 16. Head and spectra of both channels share one gain, or the level would jump at
  // sample 512.
  if (top * gain > 8.0) gain *= std::sqrt(8.0 / (top * gain));
  for (auto& channel : r.head)
    for (float& x : channel) x = static_cast<float>(x * gain);
  for (int c = 0; c < 2; ++c) {
    for (float& x : r.re[c]) x = static_cast<float>(x * gain);
    for (float& x : r.im[c]) x = static_cast<float>(x * gain);
  }
}

}  // namespace

std::vector<float> estica(const std::vector<float>& source, double ratio, uint64_t cap) {
  // Below 1/1000 the interpolation table alone would outgrow any sensible memory.
  if (!std::isfinite(ratio) || !(ratio >= 1e-3)) return {};
  const size_t n = source.size();
  const double wanted = std::ceil(static_cast<double>(n) * ratio);
  // Compared as doubles first, since converting a value too large for the integer type would be
  // undefined.
  const uint64_t length = wanted >= static_cast<double>(cap) ? cap : static_cast<uint64_t>(wanted);
  if (std::fabs(ratio - 1.0) < 1e-9)
    return std::vector<float>(source.begin(), source.begin() + std::min<uint64_t>(n, length));

  // When shortening, the low-pass cut-off falls with the ratio to prevent aliasing, and the kernel
  // widens to match: ratio 0.5 gives half = 24 and 48 taps.
  const double l = std::min(ratio, 1.0);
  const int half = static_cast<int>(std::ceil(12.0 / l));
  const int taps = 2 * half;
  std::vector<float> table(static_cast<size_t>(257) * taps);
  // 257 rows, not 256: a fraction just below 1 rounds to phase 256, which needs a row of its own.
  for (int ph = 0; ph <= 256; ++ph) {
    const double p = ph / 256.0;
    for (int j = 0; j < taps; ++j) {
      const double a = j - half + 1 - p;
      float tap = 0.0f;
      if (std::fabs(a / half) < 1.0) {
        const double x = std::numbers::pi * a * l;
        const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(x) / x;
        const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * a / half) +
                         0.08 * std::cos(2.0 * std::numbers::pi * a / half);
        tap = static_cast<float>(sinc * l * w);
      }
      table[static_cast<size_t>(ph) * taps + j] = tap;
    }
  }

  std::vector<float> out(length);
  const auto count = static_cast<int64_t>(n);
  for (uint64_t j = 0; j < length; ++j) {
    const double t = static_cast<double>(j) / ratio;
    const auto i0 = static_cast<int64_t>(t);
    const long ph = std::lround((t - static_cast<double>(i0)) * 256.0);
    const int64_t base = i0 - half + 1;
    // Taps that fall outside the source count as zeros. For the first output sample with half =
    // 12, base is −11 and the sum starts at tap 11, which is source[0].
    const int64_t lo = std::max<int64_t>(0, -base);
    const int64_t hi = std::min<int64_t>(taps, count - base);
    const float* row = table.data() + static_cast<size_t>(ph) * taps;
    double sum = 0.0;
    for (int64_t k = lo; k < hi; ++k) sum += static_cast<double>(row[k] * source[base + k]);
    out[j] = static_cast<float>(sum);
  }
  return out;
}

std::unique_ptr<Resposta> reparte(const std::vector<float>& left, const std::vector<float>& right,
                                  double g) {
  auto r = std::make_unique<Resposta>();
  const size_t m = std::min(left.size(), right.size());
  const std::vector<float>* x[2] = {&left, &right};
  // The head takes the first 512 samples, so m = 512 needs no spectrum, 513 needs one and 1300
  // needs two. Zero is split off because the subtraction would wrap.
  r->partitions = m == 0 ? 0 : static_cast<int32_t>((m + kHead - 1) / kHead - 1);
  for (int c = 0; c < 2; ++c) {
    r->re[c].assign(static_cast<size_t>(r->partitions) * kBins, 0.0f);
    r->im[c].assign(static_cast<size_t>(r->partitions) * kBins, 0.0f);
    for (size_t j = 0; j < std::min<size_t>(kHead, m); ++j)
      r->head[c][kHead - 1 - j] = static_cast<float>(g * (*x[c])[j]);
  }
  const Fft1024& fft = Fft1024::tables();
  for (int b = 1; b <= r->partitions; ++b) {
    float zr[kN] = {};
    float zi[kN] = {};
    const size_t start = static_cast<size_t>(b) * kHead;
    for (size_t u = 0; u < kHead && start + u < m; ++u) {
      // Both real channels share one complex transform, left as real and right as imaginary part,
      // and `splitPair` separates them. The upper 512 inputs stay zero, leaving room for a block's
      // convolution tail without wrap-around.
      zr[u] = static_cast<float>(left[start + u] * g / 1024.0);
      zi[u] = static_cast<float>(right[start + u] * g / 1024.0);
    }
    fft.forward(zr, zi);
    const size_t at = static_cast<size_t>(b - 1) * kBins;
    Fft1024::splitPair(zr, zi, r->re[0].data() + at, r->im[0].data() + at, r->re[1].data() + at,
                       r->im[1].data() + at);
  }
  return r;
}

std::unique_ptr<Resposta> monta(const Amostra& source, const Pedido& request) {
  const double fs = (std::isfinite(request.rate) && request.rate > 0.0) ? request.rate : 48000.0;
  const float tamanho = std::isfinite(request.tamanho) ? request.tamanho : 100.0f;
  const float cauda = std::isfinite(request.cauda) ? request.cauda : 100.0f;
  const double ratio = (static_cast<double>(tamanho) / 100.0) * fs / source.rate;
  const auto cap = static_cast<uint64_t>(std::min(fs, 192000.0) * 10.0);

  std::vector<float> l = estica(source.left, ratio, cap);
  std::vector<float> r = estica(source.right, ratio, cap);
  // An empty result, as from a size of 0 %, becomes one silent sample.
  l.resize(std::max<size_t>(l.size(), 1), 0.0f);
  r.resize(l.size(), 0.0f);

  decay(l, r, cauda);
  fadeOut(l, r, fs);
  trim(l, r);
  // Reversed only after fading and trimming, so the fade becomes a soft start and the cut silence
  // does not turn into a delay.
  if (request.contrario != 0) {
    std::reverse(l.begin(), l.end());
    std::reverse(r.begin(), r.end());
  }

  const size_t m = l.size();
  double energy = 0.0;
  for (size_t i = 0; i < m; ++i)
    energy += 0.5 * (static_cast<double>(l[i] * l[i]) + static_cast<double>(r[i] * r[i]));
  // Brings the mean energy of the two channels to 1: an energy of 4 gives g = 0.5. Near-silence
  // keeps 1 rather than being blown up.
  const double g = energy < 1e-20 ? 1.0 : 1.0 / std::sqrt(energy);

  std::unique_ptr<Resposta> out = reparte(l, r, g);
  out->seconds = static_cast<float>(static_cast<double>(m) / fs);
  envelopeOf(l, out->envelope);
  normalise(*out, fs);
  return out;
}

}  // namespace umbravel
