// The X drag-and-drop protocol between two connections of a test's X server.
//
// XdndSource is the dragging side, played as a file manager plays it: it owns the drag's selection and answers requests for its data, sends
// XdndEnter (its types in the message, or in XdndTypeList when there are more than three),
// XdndPosition for each point (waiting for the XdndStatus of each), then XdndDrop (waiting for
// XdndFinished) or XdndLeave. While it waits it lets the target side run (`pumpTarget`, which
// handles the target connection's pending events). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace ui {
class Window;
namespace x11 {
class XdndTarget;
}
}  // namespace ui

namespace vorlano::test {

struct XdndDrag {
  std::vector<std::string> types;  // MIME types, offered in this order
  std::string data;                // the bytes given for any type asked for
  std::vector<std::pair<int, int>> rootPoints;
  bool drop = true;  // else the drag leaves after its last position
};

struct XdndOutcome {
  std::vector<bool> statusAccepted;  // one per position answered
  bool finished = false;             // an XdndFinished came back
  bool finishedAccepted = false;
  bool finishedWithCopy = false;     // its action was XdndActionCopy
  int dataRequests = 0;              // SelectionRequests the target sent
};

class XdndSource {
 public:
  explicit XdndSource(_XDisplay* display);
  ~XdndSource();
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  XdndOutcome play(unsigned long targetWindow, const XdndDrag& drag, const std::function<void()>& pumpTarget);

 private:
  bool await(const std::function<bool()>& done, const std::function<void()>& pumpTarget, const XdndDrag& drag,
             XdndOutcome& outcome);
  _XDisplay* display_;
  unsigned long window_;
};

// The receiving side as a window backend sets it up: an X window mapped at (left, top) on the
// root, sized to `window`'s content in pixels, with an XdndTarget delivering to `window`, on a
// connection of its own; and a source on another connection to play drags against it. ok() is
// false when the server could not be reached.
class XdndBench {
 public:
  XdndBench(const std::string& display, ui::Window& window, int left, int top);
  ~XdndBench();
  XdndBench(const XdndBench&) = delete;
  XdndBench& operator=(const XdndBench&) = delete;

  bool ok() const { return target_ != nullptr; }
  XdndOutcome play(const XdndDrag& drag);
  // Root coordinates of a pixel of the window.
  std::pair<int, int> at(int x, int y) const { return {left_ + x, top_ + y}; }
  ui::x11::XdndTarget& target() const { return *target_; }
  _XDisplay* targetDisplay() const { return targetDisplay_; }
  unsigned long xwindow() const { return xwindow_; }
  // Hands every pending event of the target's connection to the target.
  void pump();

 private:
  _XDisplay* targetDisplay_ = nullptr;
  _XDisplay* sourceDisplay_ = nullptr;
  unsigned long xwindow_ = 0;
  int left_, top_;
  std::unique_ptr<ui::x11::XdndTarget> target_;
};

}  // namespace vorlano::test
