// bench-libs: umbravel_editor umbravel_component vorlano_platform_ui_testing vorlano_platform_ui_x11 vorlano_test_x11 PkgConfig::VORLANO_X11_DEPS
// Cost of the Umbravel editor's main-thread work against its 40 ms tick, on a live component:
// - the vortex's paint alone, and the stage's whole tick (paint, hand-over, eye);
// - one whole panel tick (status and parameter reads, stage tick; nothing changed);
// - a tick and a full render of the panel into a window at 1x and 2x, as a host shows every
//   frame;
// - one frame as the X11 window in a host shows it (see PanelFrame.h) at 1x and 2x, on a sounding engine;
// - opening the editor (layout, maps and title).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/audio_toolbox.h"
#include "platform/cf.h"
#include "platform/ui/window.h"
#include "plugins/umbravel/editor/UmbravelLayout.h"
#include "plugins/umbravel/editor/UmbravelPanel.h"
#include "plugins/umbravel/editor/UmbravelStage.h"
#include "bench/PanelFrame.h"  // last: it brings Xlib

extern "C" AudioComponentPlugInInterface* UmbravelFactory(const AudioComponentDescription*);

namespace {

using namespace umbravel::editor;

AudioComponent umbravelComponent() {
  return vorlano::bench::registeredComponent(kAudioUnitType_Effect, fourCC("UmBv"),
                                             CFSTR("VORLANO VST3: Umbravel"), &UmbravelFactory);
}

// An initialised component (its first response built, so the envelope is real) with its panel.
struct Editor {
  AudioUnit au = nullptr;
  std::shared_ptr<UmbravelPanel_vst3> panel;

  Editor() {
    AudioComponentInstanceNew(umbravelComponent(), &au);
    AudioUnitSetParameter(au, umbravel::kEnjoo, kAudioUnitScope_Global, 0, 60, 0);  // the busiest rings
    AudioUnitInitialize(au);
    panel = std::make_shared<UmbravelPanel_vst3>(au);
  }
  ~Editor() {
    panel.reset();
    AudioUnitUninitialize(au);
    AudioComponentInstanceDispose(au);
  }
};

void VortexPaint(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.panel->stage().paint();
    benchmark::DoNotOptimize(e.panel->stage().pixels().data());
  }
}
BENCHMARK(VortexPaint)->Unit(benchmark::kMillisecond);

void StageTick(benchmark::State& state) {
  Editor e;
  for (auto _ : state) e.panel->stage().tick(0.04, e.panel->quadro());
}
BENCHMARK(StageTick)->Unit(benchmark::kMillisecond);

void PanelTick(benchmark::State& state) {
  Editor e;
  for (auto _ : state) e.panel->refresh();
}
BENCHMARK(PanelTick)->Unit(benchmark::kMillisecond);

void PanelRender(benchmark::State& state) {
  Editor e;
  ui::Window window(kPanelSize, double(state.range(0)));
  window.setContentView(e.panel);
  for (auto _ : state) {
    e.panel->refresh();
    benchmark::DoNotOptimize(window.render());
  }
}
BENCHMARK(PanelRender)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The busiest rings on a loud input, so the envelope and the eye move on every tick.
void PanelFrame(benchmark::State& state) {
  vorlano::bench::LiveUnit unit(umbravelComponent());
  unit.set(umbravel::kEnjoo, 60);
  unit.initialize();
  auto panel = std::make_shared<UmbravelPanel_vst3>(unit.au);
  vorlano::bench::PanelFrame frame(panel, double(state.range(0)));
  vorlano::bench::runFrames(state, frame, [&] { unit.render(4); });  // one refresh interval of audio
}
BENCHMARK(PanelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void OpenEditor(benchmark::State& state) {
  Editor e;
  for (auto _ : state) benchmark::DoNotOptimize(std::make_shared<UmbravelPanel_vst3>(e.au));
}
BENCHMARK(OpenEditor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
