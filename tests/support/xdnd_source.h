// The dragging side of the X drag-and-drop protocol, played through an X connection of its own as
// a file manager plays it: it owns the drag's selection and answers requests for its data, sends
// XdndEnter (its types in the message, or in XdndTypeList when there are more than three),
// XdndPosition for each point (waiting for the XdndStatus of each), then XdndDrop (waiting for
// XdndFinished) or XdndLeave. While it waits it lets the target side run (`pumpTarget`, which
// handles the target connection's pending events). Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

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

}  // namespace vorlano::test
