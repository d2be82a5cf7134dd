#include "plugins/umbravel/Arruma.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "plugins/umbravel/Lugares.h"

namespace umbravel {

namespace {

float peakAt(const Amostra& r, size_t i) { return std::max(std::fabs(r.left[i]), std::fabs(r.right[i])); }

// A 25 Hz one-pole high-pass: a low-passed copy subtracted from the channel.
void removeDC(std::vector<float>& x, double fs) {
  const double c = std::exp(-2.0 * std::numbers::pi * 25.0 / fs);
  double y = 0.0;
  for (float& s : x) {
    y += (s - y) * (1.0 - c);
    s = static_cast<float>(s - y);
  }
}

}  // namespace

bool arruma(Amostra& rec, bool decorrelate) {
  const size_t len = rec.left.size();
  const double fs = rec.rate;
  if (len < 64 || rec.right.size() != len || !(fs >= 8000.0)) return false;
  removeDC(rec.left, fs);
  removeDC(rec.right, fs);

  // Energies of 5 ms blocks (the last, shorter one is divided by the full block size too).
  const size_t block = std::max<size_t>(1, static_cast<size_t>(std::floor(fs / 200.0)));
  const size_t blocks = (len + block - 1) / block;
  std::vector<double> energy(blocks);
  for (size_t k = 0; k < blocks; ++k) {
    double sum = 1e-14;
    for (size_t i = k * block; i < std::min(len, (k + 1) * block); ++i) {
      sum += double(rec.left[i]) * rec.left[i] + double(rec.right[i]) * rec.right[i];
    }
    energy[k] = sum / double(block);
  }
  const size_t p = size_t(std::max_element(energy.begin(), energy.end()) - energy.begin());
  const double peakEnergy = energy[p];
  if (peakEnergy < 1e-9) return false;

  // The onset: back from the loudest block to a quiet one (at most 40 blocks), then the first
  // sample that reaches a tenth of the peak amplitude.
  bool quietFound = false;
  size_t searchFrom = 0;
  for (size_t back = 1; back <= 40 && back <= p; ++back) {
    if (energy[p - back] <= 0.003 * peakEnergy) {
      quietFound = true;
      searchFrom = p - back + 1;
      break;
    }
  }
  float amplitude = 0.0f;
  for (size_t i = searchFrom * block; i < std::min(len, (p + 1) * block); ++i) {
    amplitude = std::max(amplitude, peakAt(rec, i));
  }
  size_t onset = len;
  for (size_t i = searchFrom * block; i < len; ++i) {
    if (peakAt(rec, i) >= 0.1f * amplitude) {
      onset = i;
      break;
    }
  }
  const size_t before = static_cast<size_t>(std::floor(0.001 * fs));
  const size_t start = onset >= before ? onset - before : 0;
  size_t end = std::min(len, start + static_cast<size_t>(std::floor(8.0 * fs)));

  // The tail is cut 50 ms after the sound falls to the noise floor (when it stands out of it).
  if (p < 40 || quietFound) {
    std::vector<double> sorted(energy.begin() + std::ptrdiff_t(p), energy.end());
    std::sort(sorted.begin(), sorted.end());
    const double floorEnergy = sorted[sorted.size() / 5];
    if (peakEnergy > 100.0 * floorEnergy) {
      for (size_t k = p + 10; k < blocks; ++k) {
        double mean = 0.0;
        for (size_t m = k - 10; m < k; ++m) mean += energy[m];
        if (mean / 10.0 < 2.2 * floorEnergy) {
          const size_t quietFrom = std::max(start, (k - 10) * block);
          end = std::min(end, quietFrom + static_cast<size_t>(std::floor(0.05 * fs)));
          break;
        }
      }
    }
  }
  if (!(start + 32 < end)) return false;
  for (std::vector<float>* ch : {&rec.left, &rec.right}) {
    ch->erase(ch->begin() + std::ptrdiff_t(end), ch->end());
    ch->erase(ch->begin(), ch->begin() + std::ptrdiff_t(start));
  }

  const size_t n = rec.left.size();
  if (n >= 4) {
    const size_t q = n / 4;
    for (size_t d = 0; d < q; ++d) {
      const double w = double(d) / double(q);
      rec.left[n - 1 - d] = static_cast<float>(rec.left[n - 1 - d] * w * w);
      rec.right[n - 1 - d] = static_cast<float>(rec.right[n - 1 - d] * w * w);
    }
  }
  float top = 0.0f;
  for (size_t i = 0; i < n; ++i) top = std::max(top, peakAt(rec, i));
  if (top < 1e-7f) return false;
  const float gain = 0.9f / top;
  for (size_t i = 0; i < n; ++i) {
    rec.left[i] *= gain;
    rec.right[i] *= gain;
  }
  if (decorrelate) abreLados(rec);
  return true;
}

}  // namespace umbravel
