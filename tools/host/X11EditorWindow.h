// A plug-in's editor opened the way a Linux host opens one: a top-level X11 window of the host's
// own (on its own connection to $DISPLAY), the view's frame offering the host's run loop, and
// attached() with the window's ID for the "X11EmbedWindowID" platform type. The plug-in makes its
// child window inside and registers its descriptor and timer on the run loop, so the editor
// moves only while the owner pumps that loop.
//
// Hosts call in different orders; Order picks one of them. The window's background is magenta
// (0xFF00FF), so pixels the plug-in has not drawn are easy to tell.
//
// Owned by its caller; main thread only. The controller and the run loop must outlive it.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "tools/host/libvst3host/HostObjects.h"

struct _XDisplay;

namespace vorlano::host {

class X11EditorWindow {
 public:
  enum class Order {
    Typical,          // isPlatformTypeSupported, scale, getSize, window mapped, attached
    AttachFirst,      // no type question; attached to an unmapped window of a guessed size, then
                      // scale, getSize, resize and map
    UnmappedParent,   // like Typical, but the window is mapped only after attached
  };
  static constexpr uint32_t kBackground = 0xFF00FF;

  // Null with `error` set when there is no display, no view, or the plug-in refuses.
  static std::unique_ptr<X11EditorWindow> open(sv::IEditController& controller, RunLoop* loop, std::string& error,
                                               double scale = 1, Order order = Order::Typical);
  // removed(), setFrame(null), release, then the window and the connection.
  ~X11EditorWindow();
  X11EditorWindow(const X11EditorWindow&) = delete;
  X11EditorWindow& operator=(const X11EditorWindow&) = delete;

  sb::IPlugView& view() const noexcept { return *view_; }
  PlugFrame& frame() const noexcept { return *frame_; }
  _XDisplay* display() const noexcept { return display_; }
  unsigned long windowId() const noexcept { return window_; }
  // The window's size in pixels (what getSize reported).
  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  // Windows inside the host's window (the plug-in's child while attached).
  int children() const;
  // The window's pixels as the X server shows them (alpha 255).
  ui::Snapshot grab() const;
  // Pumps only the sockets of `loop` (the plug-in's X connection; no timer, no main queue: the
  // editor's first frame stays) until the window shows no background pixel; false after
  // `timeoutMs`.
  bool waitForFirstFrame(RunLoop& loop, int timeoutMs = 5000) const;

  // removed() and the view released now (the window stays).
  void closeView();

 private:
  X11EditorWindow() = default;
  sb::IPlugView* view_ = nullptr;
  std::unique_ptr<PlugFrame> frame_;
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace vorlano::host
