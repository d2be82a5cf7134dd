// bench-libs: slidora_editor slidora_component vorlano_platform_ui_testing vorlano_platform_ui_x11 vorlano_test_x11 PkgConfig::VORLANO_X11_DEPS
// Cost of one Slidora editor frame (a refresh and the drawing of its X11 window, see
// PanelFrame.h) at 1x and 2x, at its heaviest: a loud chord on the heavy patch (tuba, full
// "Viagem", folding drive), so the animation runs at its fastest and the ghosts orbit widest.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/cf.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/SlidoraPanel.h"
#include "bench/PanelFrame.h"  // last: it brings Xlib

extern "C" AudioComponentPlugInInterface* SlidoraFactory(const AudioComponentDescription*);

namespace {

using namespace slidora::editor;

AudioComponent slidora() {
  return vorlano::bench::registeredComponent(kAudioUnitType_MusicDevice, fourCC("SlDr"),
                                             CFSTR("VORLANO VST3: Slidora"), &SlidoraFactory);
}

void PanelFrame(benchmark::State& state) {
  vorlano::bench::LiveUnit unit(slidora());
  unit.set(slidora::kSolo, 0);
  unit.set(slidora::kTuba, 80);
  unit.set(slidora::kViagem, 100);
  unit.set(slidora::kDistorcao, 90);
  unit.set(slidora::kUaUa, 60);
  unit.set(slidora::kEspiral, 7);
  unit.set(slidora::kVolume, 6);
  unit.initialize();
  for (int n : {48, 55, 60, 64, 67}) unit.noteOn(n, 127);
  auto panel = std::make_shared<SlidoraPanel_vst3>(unit.au);
  vorlano::bench::PanelFrame frame(panel, double(state.range(0)));
  vorlano::bench::runFrames(state, frame, [&] { unit.render(4); });  // one refresh interval of audio
}
BENCHMARK(PanelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
