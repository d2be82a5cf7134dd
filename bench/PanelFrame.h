// What the editor benchmarks share (a program using it names PkgConfig::VORLANO_UI_DEPS among its
// libraries, for cairo): a live component instance that can be made to sound, and one
// panel frame as a host's window shows it.
//
// A frame: the run loop's clock moves on by the panel's refresh interval, the panel refreshes (its
// timer work: parameters, status, animation), and the window's whole view and layer tree is drawn
// into a persistent image surface of the window's pixel size, the way the X11 window backend draws
// before it copies the picture to the screen. Converting the picture into a Snapshot (what
// ui::Window::render does for tests) is not part of a frame.
#pragma once

#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/editor/Panel.h"
#include "platform/audio_toolbox.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/window.h"

namespace vorlano::bench {

// An initialised instance at 48 kHz; render() runs one block, feeding an effect a loud 110 Hz
// sine (an instrument pulls no input).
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

// A panel in a window at a backing scale, drawn frame by frame into one persistent surface.
class PanelFrame {
 public:
  PanelFrame(std::shared_ptr<editor::Panel> panel, double scale) : panel_(std::move(panel)), window_(panel_->frame().size, scale) {
    window_.setContentView(panel_);
    const ui::Size px = window_.pixelSize();
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(px.width), int(px.height));
  }
  ~PanelFrame() { cairo_surface_destroy(surface_); }
  PanelFrame(const PanelFrame&) = delete;
  PanelFrame& operator=(const PanelFrame&) = delete;

  // One timer tick and one drawing of the window.
  void operator()() {
    tick();
    draw();
  }
  void tick() {
    ui::RunLoop::main().setTime(ui::RunLoop::main().now() + panel_->refreshInterval());
    panel_->refresh();
  }
  void draw() { window_.renderInto(surface_); }

  ui::Window& window() { return window_; }
  cairo_surface_t* surface() const { return surface_; }

 private:
  std::shared_ptr<editor::Panel> panel_;
  ui::Window window_;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace vorlano::bench
