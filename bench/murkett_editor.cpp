// bench-libs: murkett_editor murkett_component vorlano_platform_ui_testing vorlano_platform_ui_x11 vorlano_test_x11 PkgConfig::VORLANO_X11_DEPS
// Cost of the Murkett editor's main-thread work against its 40 ms tick, on a live component:
// - the eye rebuild at its worst setting (feedback 95 %, mix 99 %, delay 48 ms: 71 eyes), once
//   with every repeat's look changed (all pictures drawn) and once with only the delay moved
//   (pictures kept, the eyes only move);
// - the stage's paint and hand-over per tick, steady and with a title rebuild;
// - one whole panel tick at the worst setting (nothing changed: the animation only);
// - a full render of the panel into a window at 1x and 2x, steady (what most ticks show) at the
//   worst setting and at the defaults, and while the drive moves (the title's six layers are
//   drawn anew on every tick);
// - one frame as the X11 window in a host shows it (see PanelFrame.h) at the worst setting, 1x and 2x.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/ui/window.h"
#include "plugins/murkett/editor/MurkettEyes.h"
#include "plugins/murkett/editor/MurkettPanel.h"
#include "plugins/murkett/editor/MurkettStage.h"
#include "tests/murkett/MurkettTestUnit.h"
#include "bench/PanelFrame.h"  // last: it brings Xlib

namespace {

using namespace murkett::editor;

// A component at the eyes' worst setting (full drive: every repeat melts and sways) with its
// panel.
struct Editor {
  AudioUnit au = nullptr;
  std::shared_ptr<MurkettPanel_vst3> panel;

  explicit Editor(bool worst = true) {
    AudioComponentInstanceNew(vorlano::test::murkettComponent(), &au);
    if (worst) {
      set(murkett::kFeedback, 95);
      set(murkett::kMix, 99);
      set(murkett::kTempo, 48);
      set(murkett::kDrive, 40);
    }
    panel = std::make_shared<MurkettPanel_vst3>(au);
  }
  ~Editor() {
    panel.reset();
    AudioComponentInstanceDispose(au);
  }
  void set(AudioUnitParameterID id, float v) const { AudioUnitSetParameter(au, id, kAudioUnitScope_Global, 0, v, 0); }
  // Enough ticks for the stage's dirt to settle, so the title stays put.
  void settle() const {
    for (int i = 0; i < 60; ++i) panel->stage().tick(i * 0.04, panel->seen()[murkett::kDrive] / 40);
  }
};

void EyeRebuildAllDrawn(benchmark::State& state) {
  Editor e;
  int i = 0;
  for (auto _ : state) {
    e.set(murkett::kDrive, (i++ & 1) ? 40.0f : 39.5f);  // every repeat's melt changes
    e.panel->eyes().rebuild();
  }
  state.counters["eyes"] = double(e.panel->eyes().eyes().size());
  state.counters["drawn"] = e.panel->eyes().drawnLastRebuild();
}
BENCHMARK(EyeRebuildAllDrawn)->Unit(benchmark::kMillisecond);

void EyeRebuildDelayMoved(benchmark::State& state) {
  Editor e;
  int i = 0;
  for (auto _ : state) {
    e.set(murkett::kTempo, (i++ & 1) ? 48.0f : 48.2f);  // the eyes move, their looks stay
    e.panel->eyes().rebuild();
  }
  state.counters["eyes"] = double(e.panel->eyes().eyes().size());
  state.counters["drawn"] = e.panel->eyes().drawnLastRebuild();
}
BENCHMARK(EyeRebuildDelayMoved)->Unit(benchmark::kMillisecond);

void StageTick(benchmark::State& state) {
  Editor e(false);
  e.settle();
  MurkettStage_vst3& stage = e.panel->stage();
  double t = 10;
  for (auto _ : state) stage.tick(t += 0.04, 0.45);
}
BENCHMARK(StageTick)->Unit(benchmark::kMillisecond);

void StageTickWithTitle(benchmark::State& state) {
  Editor e(false);
  MurkettStage_vst3& stage = e.panel->stage();
  double t = 10;
  int i = 0;
  for (auto _ : state) stage.tick(t += 0.04, (i++ & 1) ? 1.0 : 0.0);  // the dirt swings: rebuilds every tick
}
BENCHMARK(StageTickWithTitle)->Unit(benchmark::kMillisecond);

void PanelTickWorst(benchmark::State& state) {
  Editor e;
  for (auto _ : state) e.panel->refresh();  // nothing changed: animate only
}
BENCHMARK(PanelTickWorst)->Unit(benchmark::kMillisecond);

// One tick and one render of the whole window, as a host shows every frame; at the worst
// setting (arguments: scale) and at the defaults (scale, 0).
void PanelRender(benchmark::State& state) {
  Editor e(state.range(1) != 0);
  e.settle();
  ui::Window window(kPanelSize, double(state.range(0)));
  window.setContentView(e.panel);
  for (auto _ : state) {
    e.panel->refresh();
    benchmark::DoNotOptimize(window.render());
  }
}
BENCHMARK(PanelRender)->Args({1, 1})->Args({2, 1})->Args({1, 0})->Args({2, 0})->Unit(benchmark::kMillisecond);

void PanelRenderDriveMoving(benchmark::State& state) {
  Editor e;
  ui::Window window(kPanelSize, double(state.range(0)));
  window.setContentView(e.panel);
  double t = 10;
  int i = 0;
  for (auto _ : state) {
    e.panel->stage().tick(t += 0.04, (i++ & 1) ? 1.0 : 0.0);
    benchmark::DoNotOptimize(window.render());
  }
}
BENCHMARK(PanelRenderDriveMoving)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void PanelFrame(benchmark::State& state) {
  Editor e;
  e.settle();
  vorlano::bench::PanelFrame frame(e.panel, double(state.range(0)));
  vorlano::bench::runFrames(state, frame, [] {});
}
BENCHMARK(PanelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
