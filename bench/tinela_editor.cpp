// bench-libs: tinela_editor tinela_component tinela_amostras vorlano_platform_ui_testing vorlano_platform_ui_x11 vorlano_test_x11 PkgConfig::VORLANO_X11_DEPS
// Cost of one Tinela editor frame (a refresh and the drawing of its X11 window, see PanelFrame.h)
// at 1x and 2x, at its heaviest: the arpeggiator on ("Arpejo: roda") over a held chord, every
// tine of the picture ringing.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/cf.h"
#include "plugins/tinela/TinelaTables.h"
#include "plugins/tinela/editor/TinelaPanel.h"
#include "bench/PanelFrame.h"  // last: it brings Xlib

extern "C" AudioComponentPlugInInterface* TinelaFactory(const AudioComponentDescription*);

namespace {

using namespace tinela::editor;

AudioComponent tinela() {
  return vorlano::bench::registeredComponent(kAudioUnitType_MusicDevice, fourCC("TnLa"),
                                             CFSTR("VORLANO VST3: Tinela"), &TinelaFactory);
}

void PanelFrame(benchmark::State& state) {
  vorlano::bench::LiveUnit unit(tinela());
  unit.setAll(tinela::kPresets[7].values);  // "Arpejo: roda"
  unit.initialize();
  for (int n : {48, 52, 55, 59, 60, 64, 67, 71}) unit.noteOn(n);
  auto panel = std::make_shared<TinelaPanel_vst3>(unit.au);
  vorlano::bench::PanelFrame frame(panel, double(state.range(0)));
  vorlano::bench::runFrames(state, frame, [&] { unit.render(3); });  // one refresh interval of audio
}
BENCHMARK(PanelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
