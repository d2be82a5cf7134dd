// The section as the bundle embeds it: every recording quantised to 16 bits at its place.
#include <algorithm>
#include <cmath>

#include "plugins/slidora/TromboneZones.h"
#include "resources/slidora/Sintese.h"

namespace slidora::sintese {
namespace {

void place(const std::vector<double>& signal, int32_t start, std::vector<int16_t>& out) {
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double v = std::floor(signal[i] * 32767.0 + 0.5);
    out[start + i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
  }
}

}  // namespace

std::vector<int16_t> secao() {
  std::vector<int16_t> out(kSectionSamples, 0);
  for (int z = 0; z < kZoneCount; ++z) place(notaTrombone(z), kZonas[z].start, out);
  for (int e = 0; e < kEyeCount; ++e) place(bicho(e), kBichos[e].start, out);
  return out;
}

}  // namespace slidora::sintese
