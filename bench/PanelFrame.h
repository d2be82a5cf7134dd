// What the editor benchmarks share (a program using it names vorlano_platform_ui_x11,
// vorlano_test_x11 and PkgConfig::VORLANO_X11_DEPS among its libraries): a live component instance that can be made to sound,
// and one panel frame as a host's window shows it.
//
// A frame: the run loop's clock moves on by the panel's refresh interval, the panel refreshes (its
// timer work: parameters, status, animation), and the panel's X11 window (EmbeddedWindow, in a
// host-like top-level window on an Xvfb the program starts and stops itself) draws: the whole
// view and layer tree rendered into its backing image and the image sent to the X window.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "framework/editor/Panel.h"
#include "platform/audio_toolbox.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/x11/embedded_window.h"
#include "tests/support/xvfb.h"

// Last: Xlib's macros (None, Status, Bool …) would break the headers above. A program includes
// this header after all others for the same reason.
#include <X11/Xlib.h>

namespace vorlano::bench {

// An initialised instance at 48 kHz; render() runs one block, feeding an effect a loud 110 Hz
// sine (an instrument pulls no input).
// The program's one plug-in component, registered with the platform on first use as the bundle's
// bridge registers it ("VORLANO VST3: " + title, manufacturer "ToV3").
inline AudioComponent registeredComponent(OSType type, OSType subtype, CFStringRef name,
                                          AudioComponentFactoryFunction factory) {
  static AudioComponent c = [&] {
    AudioComponentDescription d{type, subtype, fourCC("ToV3"), 0, 0};
    return AudioComponentRegister(&d, name, 0x10000, factory);
  }();
  return c;
}

class LiveUnit {
 public:
  static constexpr UInt32 kBlock = 512;

  explicit LiveUnit(AudioComponent c) {
    AudioComponentInstanceNew(c, &au);
    const Float64 rate = 48000;
    AudioUnitSetProperty(au, kAudioUnitProperty_SampleRate, kAudioUnitScope_Input, 0, &rate, sizeof rate);  // effects
    AudioUnitSetProperty(au, kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, &rate, sizeof rate);
    AURenderCallbackStruct cb{&LiveUnit::pull, this};
    AudioUnitSetProperty(au, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb, sizeof cb);
    for (auto& o : out_) o.assign(kBlock, 0.0f);
  }
  ~LiveUnit() {
    AudioUnitUninitialize(au);
    AudioComponentInstanceDispose(au);
  }
  LiveUnit(const LiveUnit&) = delete;
  LiveUnit& operator=(const LiveUnit&) = delete;

  void initialize() const { AudioUnitInitialize(au); }
  void set(AudioUnitParameterID id, float v) const { AudioUnitSetParameter(au, id, kAudioUnitScope_Global, 0, v, 0); }
  // Every parameter from a preset row's values.
  template <size_t N>
  void setAll(const float (&values)[N]) const {
    for (size_t i = 0; i < N; ++i) set(AudioUnitParameterID(i), values[i]);
  }
  void noteOn(int note, int velocity = 110) const { MusicDeviceMIDIEvent(au, 0x90, UInt32(note), UInt32(velocity), 0); }
  void render(int blocks = 1) {
    for (int b = 0; b < blocks; ++b) {
      AudioBufferListN<2> list{};
      list.mNumberBuffers = 2;
      for (int c = 0; c < 2; ++c) list.mBuffers[c] = {1, kBlock * 4, out_[c].data()};
      AudioTimeStamp ts{};
      ts.mSampleTime = sampleTime_;
      ts.mFlags = kAudioTimeStampSampleTimeValid;
      AudioUnitRenderActionFlags flags = 0;
      AudioUnitRender(au, &flags, &ts, 0, kBlock, list.list());
      sampleTime_ += kBlock;
    }
  }

  AudioUnit au = nullptr;

 private:
  static OSStatus pull(void* ref, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                       AudioBufferList* io) {
    auto* self = static_cast<LiveUnit*>(ref);
    for (UInt32 i = 0; i < frames; ++i) {
      const float x = 0.7f * float(std::sin(2 * M_PI * 110 * double(self->phase_++) / 48000));
      for (UInt32 c = 0; c < io->mNumberBuffers; ++c) static_cast<float*>(io->mBuffers[c].mData)[i] = x;
    }
    return noErr;
  }
  std::vector<float> out_[2];
  double sampleTime_ = 0;
  long phase_ = 0;
};

// The X server the frames are shown on: an Xvfb of the program's own, started at the first use
// and stopped by its process ID when the program ends. DISPLAY names it, for the windows'
// connections.
inline const std::string& benchDisplay() {
  static test::Xvfb server("2200x1700x24");
  static const bool named = !server.display().empty() && setenv("DISPLAY", server.display().c_str(), 1) == 0;
  static const std::string none;
  return named ? server.display() : none;
}

// A panel embedded in a host's top-level X window at a backing scale, as the plug-in's view shows
// it in a host: one frame is a timer tick and an EmbeddedWindow update (the whole tree rendered
// into the backing image and copied to the X window).
class PanelFrame {
 public:
  PanelFrame(std::shared_ptr<editor::Panel> panel, double scale) : panel_(std::move(panel)) {
    if (benchDisplay().empty()) return;
    host_ = XOpenDisplay(nullptr);
    if (!host_) return;
    const ui::Size size = panel_->frame().size;
    parent_ = XCreateSimpleWindow(host_, DefaultRootWindow(host_), 0, 0, unsigned(std::ceil(size.width * scale)),
                                  unsigned(std::ceil(size.height * scale)), 0, 0, 0);
    XMapWindow(host_, parent_);
    XSync(host_, False);
    window_ = ui::x11::EmbeddedWindow::create(parent_, panel_, scale);
    // Until the child window is shown and has drawn its first frame.
    for (int i = 0; window_ && window_->framesDrawn() == 0 && i < 500; ++i) {
      window_->processEvents();
      window_->update(true);
      XSync(window_->display(), False);
      if (window_->framesDrawn() == 0) usleep(2000);
    }
  }
  ~PanelFrame() {
    window_.reset();
    if (host_) {
      XDestroyWindow(host_, parent_);
      XCloseDisplay(host_);
    }
  }
  PanelFrame(const PanelFrame&) = delete;
  PanelFrame& operator=(const PanelFrame&) = delete;

  // False when no X server or window could be had (the benchmark then reports an error).
  bool ready() const { return window_ && window_->framesDrawn() > 0; }

  // One timer tick and one drawn frame.
  void operator()() {
    ui::RunLoop::main().setTime(ui::RunLoop::main().now() + panel_->refreshInterval());
    panel_->refresh();
    window_->update(true);
  }
  // Waits until the X server has shown what was sent, so frames do not queue up (outside the
  // timing: a host's UI thread does not wait for the server).
  void drain() const { XSync(window_->display(), False); }
  uint64_t framesDrawn() const { return window_->framesDrawn(); }

 private:
  std::shared_ptr<editor::Panel> panel_;
  Display* host_ = nullptr;
  Window parent_ = 0;
  std::unique_ptr<ui::x11::EmbeddedWindow> window_;
};

// The timed loop of a frame benchmark: before each frame (untimed) the X server catches up and
// `between` runs (an engine's audio for one refresh interval), then one frame is timed.
template <class Between>
void runFrames(benchmark::State& state, PanelFrame& frame, Between between) {
  if (!frame.ready()) {
    state.SkipWithError("no X server or window (Xvfb is in scripts/install-deps.sh)");
    return;
  }
  for (int i = 0; i < 30; ++i) {  // settled: animation running, kept pictures made
    between();
    frame();
    frame.drain();
  }
  const uint64_t before = frame.framesDrawn();
  for (auto _ : state) {
    state.PauseTiming();
    frame.drain();
    between();
    state.ResumeTiming();
    frame();
  }
  state.counters["drawn"] = double(frame.framesDrawn() - before) / double(state.iterations());
}

}  // namespace vorlano::bench
