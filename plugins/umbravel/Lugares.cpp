#include "plugins/umbravel/Lugares.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace umbravel {

std::shared_ptr<const Amostra> de(int room) {
  struct Cache {
    std::mutex lock;
    std::array<std::shared_ptr<const Amostra>, 8> rooms;
  };
  // Never destroyed: a host may end its process with a reverb still open, whose worker can then
  // ask for a room while the process's static objects are being destroyed.
  static Cache& cache = *new Cache;
  const int index = std::clamp(room, 1, 7);
  std::lock_guard<std::mutex> hold(cache.lock);
  if (!cache.rooms[index]) {
    Amostra built = faz(index);
    if (index == 1) abreLados(built);
    cache.rooms[index] = std::make_shared<const Amostra>(std::move(built));
  }
  return cache.rooms[index];
}

void abreLados(Amostra& recording) {
  const double rate = recording.rate;
  if (!(rate > 0.0)) return;
  std::vector<float>& right = recording.right;
  const std::vector<float> dry = right;
  // Three Schroeder allpasses in series.
  for (const double seconds : {0.0037, 0.0071, 0.0113}) {
    const size_t delay = std::max<size_t>(1, static_cast<size_t>(std::floor(rate * seconds)));
    std::vector<float> ring(delay, 0.0f);
    for (size_t k = 0; k < right.size(); ++k) {
      const float x = right[k];
      float& slot = ring[k % delay];
      const float d = -0.55f * x + slot;
      slot = 0.55f * d + x;
      right[k] = d;
    }
  }
  const double from = 0.003 * rate, to = 0.012 * rate;
  for (size_t k = 0; k < right.size(); ++k) {
    const auto w = static_cast<float>(std::clamp((static_cast<double>(k) - from) / (to - from), 0.0, 1.0));
    right[k] = dry[k] + (right[k] - dry[k]) * w;
  }
}

}  // namespace umbravel
