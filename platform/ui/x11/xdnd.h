// XdndTarget: the drop side of the X drag-and-drop protocol (XDND, version 5) for one X window,
// so that files dragged from a file manager reach the views of a ui::Window shown in it.
//
// The X window is marked XdndAware at construction. The owner of the X connection passes every
// ClientMessage and SelectionNotify event for that window to handleEvent(), which answers
// whether the event belonged to a drag. (A source finds the window by its XdndAware mark under
// the pointer, or through an XdndProxy property that leads to it.) Only text/uri-list drags are taken up: the list is read
// from the source (once per drag, at the first position), its local file:// URIs become the
// drag's file URLs, and the ui::Window delivers the drag to the view under the pointer
// (Window::dragEnter / dragMove / dragLeave / dragDrop, which find the destination view that
// registered for file URLs). Every XdndPosition is answered with one XdndStatus (accepted, with
// the copy action, when the view under the pointer takes the drag; the answer waits for the
// list while it is on its way), every XdndDrop with one XdndFinished (accepted only when the
// view performed the drop). A drag without a uri-list, or whose list names no local file, is
// refused at every step; so is any drag while no ui::Window is set.
//
// Positions arrive in root-window pixels; they are translated to the X window and divided by the
// ui::Window's backing scale (pixels per point), the X window's origin being the content's
// top-left corner.
//
// Threads: only the thread that owns the X connection (the UI thread) calls it; it calls into the
// views from handleEvent(). It never flushes more than its own replies and makes a round trip to
// the server only to translate a position and to read a property.
// Destroy it before the ui::Window it delivers to; a drag still in progress then ends as if the
// pointer left. Not copyable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/pasteboard.h"

// Xlib's own names, declared the way <X11/Xlib.h> does so that callers need not include it here
// (its macros clash with ordinary names such as None).
struct _XDisplay;
typedef struct _XDisplay Display;
union _XEvent;
typedef union _XEvent XEvent;

namespace ui {

class Window;

namespace x11 {

class XdndTarget {
 public:
  // `window` is the X window (an XID) on `display`; `target` may be null (drags are then refused
  // until setTarget gives one).
  XdndTarget(Display* display, unsigned long window, ui::Window* target);
  ~XdndTarget();
  XdndTarget(const XdndTarget&) = delete;
  XdndTarget& operator=(const XdndTarget&) = delete;

  // Takes the XDND client messages sent to the window and the reply to its request for the
  // dragged uri-list; true when the event was one of them (the caller then drops it).
  bool handleEvent(const XEvent& event);

  // Changes the ui::Window that receives drags; a drag in progress leaves the old one.
  void setTarget(ui::Window* target);
  bool dragInProgress() const { return source_ != 0; }

  static constexpr int kVersion = 5;

 private:
  enum class Data { Absent, Requested, Ready };

  void onEnter(const XEvent& e);
  void onPosition(const XEvent& e);
  void onLeave(const XEvent& e);
  void onDrop(const XEvent& e);
  void onSelection(const XEvent& e);
  void requestData(unsigned long time);
  void answerPosition();
  void finishDrop();
  void sendStatus(bool accept);
  void sendFinished(bool accepted);
  void sendToSource(unsigned long type, long l1, long l2);
  Point pointOf(int rootX, int rootY) const;
  void reset();

  Display* display_;
  unsigned long window_;
  unsigned long root_ = 0;
  ui::Window* target_;
  struct Atoms {
    unsigned long aware, enter, position, status, leave, drop, finished, selection, typeList, actionCopy, uriList,
        property;
  } atoms_{};

  // The drag in progress (source_ == 0 when none).
  unsigned long source_ = 0;
  bool offersURIList_ = false;
  Data data_ = Data::Absent;
  Pasteboard pasteboard_;
  bool entered_ = false;  // the ui::Window has seen dragEnter
  bool statusOwed_ = false;
  bool dropOwed_ = false;
  Point position_{};  // window points of the last position
};

}  // namespace x11
}  // namespace ui
