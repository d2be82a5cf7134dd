// bench-libs: ritmello_editor_math
// Cost of the Ritmello stage's pixel field, the per-tick work that dominates the editor's 1/30 s
// timer: one paint of the 416 × 312 field.
#include <benchmark/benchmark.h>

#include <vector>

#include "plugins/ritmello/editor/RitmelloStageMath.h"

namespace {

using namespace ritmello::editor;

void BM_RitmelloFieldPaint(benchmark::State& state) {
  Mapas m;
  fazMapas(m);
  std::vector<uint32_t> px(m.raio.size());
  double t = 0;
  for (auto _ : state) {
    pinta(px.data(), m, vorlano::editor::sineTable(), t, 0.5, 0.3);
    t += 1.0 / 30;
    benchmark::DoNotOptimize(px.data());
  }
}
BENCHMARK(BM_RitmelloFieldPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
