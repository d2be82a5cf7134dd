// EmbeddedWindow: a view tree shown in an X11 child window of another program's window (a host's
// editor window), on Xlib with cairo's X surface and no widget toolkit.
//
// It keeps a ui::Window (window.h) for the tree, so everything views ask a window (occlusion,
// mouse location, backing scale, capture, tool tips) works as in the headless window, and it
// draws the same pixels: each frame is rendered into an image surface with Window::renderInto and
// then copied to the X window in one request (double-buffered: the window only ever shows whole
// frames). The child window is made at the content view's size times the scale, at the parent's
// origin, and mapped at once; it shows when the parent does (an unmapped parent, or no window
// manager at all, needs nothing else). While it is unmapped, its parent is unmapped or it is fully
// covered, the ui::Window reports itself not visible (the panels then skip their refresh) and
// nothing is drawn; the next expose draws the whole frame.
//
// Its own connection. Each EmbeddedWindow opens its own connection to the display ($DISPLAY):
// the owner watches connectionFd() and calls processEvents() when it is readable, and calls
// update() after its clock moved; nothing else talks to the server. Every call belongs to the one
// thread that made the window (the host's UI thread): no call on this connection is made from
// elsewhere. X errors on this connection are caught while this object works (the host's error
// handler is put back and still gets errors of its own connections).
//
// Input, in the ui::Window's terms: the left button is the mouse (down with click counts — a
// press within 400 ms and 4 pixels of the previous one counts on — drags, up); while it is held
// the X server's implicit grab keeps sending the pointer to this window, so a drag that leaves
// the window goes on and a release outside ends it. Middle and right presses reach no view (the
// editors' controls answer the left button only) but do not disturb a drag. Wheel buttons 4 and 5
// are line steps up and down (6 and 7 sideways); where the server has the X input extension 2.1,
// devices with scroll valuators (touchpads, high-resolution wheels) scroll precisely instead,
// 10 points per wheel click, with no line step on top. Shift, Control and Alt (Mod1) arrive as the
// views' Shift, Command and Option. Pointer motion, entering and leaving keep the window's mouse
// location current (outside the window it is read from the server at each update). A drag is
// never left open: losing the pointer to another grab, the window (or the host's) being unmapped,
// or destroying the window mid-drag, sends the mouse-up at the last location. The cursor is the standard arrow; a view's tool tip shows in
// a small window of its own once the pointer rests 0.75 s.
//
// Files dragged from other programs: the window is a drop target of the X drag-and-drop protocol
// (XdndTarget, xdnd.h); its ClientMessage and SelectionNotify events go there, and drops reach the
// view under the pointer through the ui::Window's drag calls.
//
// Owned by its creator; not copyable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/window.h"

struct _XDisplay;
union _XEvent;

namespace ui {

class View;

namespace x11 {

class XdndTarget;

class EmbeddedWindow {
 public:
  // Null when no display can be opened, `parent` is not a window of it, or `content` is null.
  // `scale` is the backing scale (1 or 2 for the editors; positive and finite, else 1).
  static std::unique_ptr<EmbeddedWindow> create(unsigned long parent, std::shared_ptr<View> content, double scale);
  // Ends an open drag, takes the content view out of the window (it leaves its window as views
  // do), destroys the X windows and closes the connection.
  ~EmbeddedWindow();
  EmbeddedWindow(const EmbeddedWindow&) = delete;
  EmbeddedWindow& operator=(const EmbeddedWindow&) = delete;

  // ---- for the owner's run loop ----
  int connectionFd() const noexcept;
  // Handles every event waiting on the connection (also those an earlier call read into Xlib's
  // queue, which the descriptor no longer shows).
  void processEvents();
  // After the owner's clock moved: redraws when the tree asks for it or `changed` (timers fired:
  // layers may have changed), follows the pointer outside the window and shows or hides the tool
  // tip.
  void update(bool changed);

  // ---- geometry ----
  double scale() const noexcept { return window_->backingScaleFactor(); }
  // Resizes the child window to the content size times `scale` and redraws.
  void setScale(double scale);
  // The child window's size in pixels.
  Size pixelSize() const { return window_->pixelSize(); }

  // ---- for tests ----
  _XDisplay* display() const noexcept { return display_; }
  unsigned long windowId() const noexcept { return xwindow_; }
  ui::Window& window() const noexcept { return *window_; }

  // Frames drawn so far (tests and benchmarks).
  uint64_t framesDrawn() const noexcept { return frames_; }

 private:
  EmbeddedWindow() = default;
  struct Scrolling;
  void handle(_XEvent& e);
  void handleWaiting();
  void handleInput(const _XEvent& e);  // an input-extension event with its data read
  void onPress(unsigned button, int x, int y, unsigned state, unsigned long time);
  void onRelease(unsigned button, int x, int y, unsigned state);
  void onMotion(int x, int y, unsigned state);
  void draw();
  void makeSurfaces();
  void dropSurfaces();
  void endDrag();
  void hide();
  void hideToolTip();
  void showToolTip();
  void paintToolTipWindow();
  Point toWindow(int x, int y) const;

  _XDisplay* display_ = nullptr;
  unsigned long parent_ = 0;
  unsigned long xwindow_ = 0;
  unsigned long cursor_ = 0;
  void* visual_ = nullptr;  // the Visual the child window was made with
  int depth_ = 0;
  std::unique_ptr<ui::Window> window_;
  struct _cairo_surface* back_ = nullptr;   // the frame being rendered
  struct _cairo_surface* front_ = nullptr;  // the X window
  bool viewable_ = false;
  bool exposed_ = false;
  uint64_t frames_ = 0;

  // pointer
  bool inside_ = false;
  bool dragging_ = false;
  Point last_{};
  unsigned lastModifiers_ = 0;
  unsigned long lastPressTime_ = 0;
  int lastPressX_ = -1000, lastPressY_ = -1000, clicks_ = 0;

  // tool tip
  unsigned long tipWindow_ = 0;
  std::string tipText_;
  Size tipSize_{};  // points
  int64_t restSince_ = 0;  // monotonic ns when the pointer came to rest inside
  Point restAt_{};

  std::unique_ptr<XdndTarget> drops_;  // made after window_, gone before it
  std::unique_ptr<Scrolling> scrolling_;  // null without the input extension
};

}  // namespace x11
}  // namespace ui
