// The editor in a host's X11 window (the "X11EmbedWindowID" platform type): the platform's
// EmbeddedWindow (platform/ui/x11/embedded_window.h) made as a child of the host's window, and
// its place on the host's run loop (Linux::IRunLoop): the X connection's descriptor is watched
// there, and a short timer of the host moves the module's run loop by the real time that passed
// (the panel's refresh timer lives on it) and then redraws what changed. So every X call, every
// refresh and everything the editor sends the host happen on the host's UI thread.
//
// The run loop may come later than the window (a host that attaches before it sets the frame);
// until then the editor stands still. Handlers given to the host count their references, so a
// host that holds one past the editor's end calls into nothing.
//
// Owned by the bridge's View; the host's UI thread only.
#pragma once

#include <memory>

#include "framework/vst3/Sdk.h"
#include "platform/ui/geometry.h"

namespace ui {
class View;
namespace x11 {
class EmbeddedWindow;
}
}  // namespace ui

namespace vorlano::vst3 {

constexpr char kPlatformTypeX11[] = "X11EmbedWindowID";

// How often the host's timer moves the module's clock: finer than every panel's refresh interval
// (0.04 s, 1/30 s), so each refresh comes on time.
constexpr sb::Linux::TimerInterval kX11TickMilliseconds = 10;

class X11Embed {
 public:
  // Null when the window cannot be made (no display, no such parent). `loop` may be null.
  static std::unique_ptr<X11Embed> open(unsigned long parent, std::shared_ptr<ui::View> editor, double scale,
                                        sb::Linux::IRunLoop* loop);
  // Unregisters from the run loop, then closes the window (ending a drag still open).
  ~X11Embed();
  X11Embed(const X11Embed&) = delete;
  X11Embed& operator=(const X11Embed&) = delete;

  // Moves to another run loop (null: none), registering the descriptor and the timer there.
  void setRunLoop(sb::Linux::IRunLoop* loop);
  void setScale(double scale);
  ui::x11::EmbeddedWindow& window() const noexcept { return *window_; }

  // The host's calls: the descriptor is readable; after its timer moved the module's clock.
  void onEvents();
  void redraw();

 private:
  X11Embed() = default;
  struct Handler;
  std::unique_ptr<ui::x11::EmbeddedWindow> window_;
  sb::Linux::IRunLoop* loop_ = nullptr;  // reference held
  Handler* handler_ = nullptr;           // reference held
  unsigned long long fires_ = 0;
};

}  // namespace vorlano::vst3
