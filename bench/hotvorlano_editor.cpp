// bench-libs: hotvorlano_editor hotvorlano_component vorlano_platform_ui_testing vorlano_platform_ui_x11 vorlano_test_x11 PkgConfig::VORLANO_X11_DEPS
// Cost of one HotVorlano editor frame (a refresh and the drawing of its X11 window, see
// PanelFrame.h) at 1x and 2x, at its heaviest: "Vulcão" (HOT 100 %: the hottest plasma, the
// flanger at 80 %) on a sounding engine, so the eyes are awake and the meters move.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/cf.h"
#include "plugins/hotvorlano/HotVorlanoTables.h"
#include "plugins/hotvorlano/editor/HotVorlanoPanel.h"
#include "bench/PanelFrame.h"  // last: it brings Xlib

extern "C" AudioComponentPlugInInterface* HotVorlanoFactory(const AudioComponentDescription*);

namespace {

using namespace hotvorlano::editor;

AudioComponent hotVorlano() {
  return vorlano::bench::registeredComponent(kAudioUnitType_Effect, fourCC("HotV"),
                                             CFSTR("VORLANO VST3: Hot Vorlano"), &HotVorlanoFactory);
}

void PanelFrame(benchmark::State& state) {
  vorlano::bench::LiveUnit unit(hotVorlano());
  unit.setAll(hotvorlano::kPresets[8].values);  // "Vulcão"
  unit.initialize();
  auto panel = std::make_shared<HotVorlanoPanel_vst3>(unit.au);
  vorlano::bench::PanelFrame frame(panel, double(state.range(0)));
  vorlano::bench::runFrames(state, frame, [&] { unit.render(4); });  // one refresh interval of audio
  state.counters["awake"] = panel->awake();
}
BENCHMARK(PanelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
