// bench-libs: ritmello_editor ritmello_component ritmello_amostras vorlano_platform_ui_testing vorlano_platform_ui_x11 vorlano_test_x11 PkgConfig::VORLANO_X11_DEPS
// Cost of the Ritmello editor against its 1/30 s timer:
// - the stage's pixel field, the per-tick work that dominates: one paint of the 416 × 312 field;
// - one whole frame (a refresh and the drawing of its X11 window, see PanelFrame.h) at 1x and 2x,
//   at its heaviest: playing on its own at double speed with every effect up, so the grid's step
//   and the stage move on every tick.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/cf.h"
#include "plugins/ritmello/PercuSettings.h"
#include "plugins/ritmello/editor/RitmelloPanel.h"
#include "plugins/ritmello/editor/RitmelloStageMath.h"
#include "bench/PanelFrame.h"  // last: it brings Xlib

extern "C" AudioComponentPlugInInterface* RitmelloFactory(const AudioComponentDescription*);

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

AudioComponent ritmello() {
  return vorlano::bench::registeredComponent(kAudioUnitType_MusicDevice, fourCC("RtMl"),
                                             CFSTR("VORLANO VST3: Ritmello"), &RitmelloFactory);
}

void PanelFrame(benchmark::State& state) {
  vorlano::bench::LiveUnit unit(ritmello());
  unit.set(ritmello::kTocar, ritmello::kSozinho);
  unit.set(ritmello::kVelocidade, 2);
  for (auto id : {ritmello::kEstranheza, ritmello::kDrive, ritmello::kEsmaga, ritmello::kCordas, ritmello::kWah,
                  ritmello::kFlanger, ritmello::kDelay, ritmello::kReverb})
    unit.set(id, 100);
  unit.set(ritmello::kPicote, 3);
  unit.initialize();
  auto panel = std::make_shared<RitmelloPanel_vst3>(unit.au);
  vorlano::bench::PanelFrame frame(panel, double(state.range(0)));
  vorlano::bench::runFrames(state, frame, [&] { unit.render(3); });  // one refresh interval of audio
}
BENCHMARK(PanelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
