/*
 * Plays the source side of an XDND drag against a target window that lives in the same thread but
 * on its own X connection. The source announces its types, moves point by point and waits for an
 * answer to each, then drops or leaves. Since no second thread serves the target, each wait
 * alternates between pumping it and answering what it sends back, including its requests for the
 * data.
 */
#include "tests/support/xdnd_source.h"

#include <poll.h>

#include <chrono>

#include "platform/ui/window.h"
#include "platform/ui/x11/xdnd.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vorlano::test {

namespace {

Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The flush matters because await pumps the target before it next reads this connection; an unsent
// message would not be there to handle.
void sendMessage(Display* d, ::Window to, Atom type, const long (&l)[5]) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = d;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = l[i];
  XSendEvent(d, to, False, NoEventMask, &e);
  XFlush(d);
}

}  // namespace

XdndSource::XdndSource(Display* display) : display_(display) {
  // The window is never mapped: it only owns the selection and receives the replies. The sync
  // makes it exist on the server before another connection refers to it.
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
  XSync(display_, False);
}

XdndSource::~XdndSource() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

// Tests `done` before the clock, so a condition already met returns true without pumping.
bool XdndSource::await(const std::function<bool()>& done, const std::function<void()>& pumpTarget,
                       const XdndDrag& drag, XdndOutcome& outcome) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);  // a hang guard only
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pumpTarget();
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == SelectionRequest) {
        const XSelectionRequestEvent& r = e.xselectionrequest;
        ++outcome.dataRequests;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        // No property means refusal, and stays so unless the target asked for an offered type and
        // named a property to fill.
        reply.xselection.property = 0;
        char* name = XGetAtomName(display_, r.target);
        bool offered = false;
        for (const auto& t : drag.types) offered = offered || (name != nullptr && t == name);
        if (name != nullptr) XFree(name);
        if (offered && r.property != 0) {
          // The data must be in place before the notification goes out, since the requestor reads
          // the property on receiving it.
          XChangeProperty(display_, r.requestor, r.property, r.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(drag.data.data()), int(drag.data.size()));
          reply.xselection.property = r.property;
        }
        XSendEvent(display_, r.requestor, False, NoEventMask, &reply);
        XFlush(display_);
      } else if (e.type == ClientMessage && e.xclient.message_type == atom(display_, "XdndStatus")) {
        outcome.statusAccepted.push_back((e.xclient.data.l[1] & 1) != 0);
      } else if (e.type == ClientMessage && e.xclient.message_type == atom(display_, "XdndFinished")) {
        outcome.finished = true;
        outcome.finishedAccepted = (e.xclient.data.l[1] & 1) != 0;
        outcome.finishedWithCopy = Atom(e.xclient.data.l[2]) == atom(display_, "XdndActionCopy");
      }
    }
    pollfd p{ConnectionNumber(display_), POLLIN, 0};
    // Sleeps until the source's connection has input, 5 ms at most; the target's connection is not
    // watched here, so the wait must stay short.
    poll(&p, 1, 5);
  }
  return true;
}

XdndOutcome XdndSource::play(unsigned long target, const XdndDrag& drag, const std::function<void()>& pumpTarget) {
  XdndOutcome outcome;
  const Atom selection = atom(display_, "XdndSelection");
  // Ownership comes before the first message, so that a target asking for data early finds an
  // owner.
  XSetSelectionOwner(display_, selection, window_, CurrentTime);
  std::vector<Atom> types;
  for (const auto& t : drag.types) types.push_back(atom(display_, t.c_str()));
  // The enter message has room for three types. Two types travel in slots 2 and 3 with the flag
  // bit clear; four go into the window's property instead, with the bit set and those slots zero.
  const bool listed = types.size() > 3;
  if (listed) {
    XChangeProperty(display_, window_, atom(display_, "XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
  }
  long enter[5] = {long(window_), (5L << 24) | (listed ? 1 : 0), 0, 0, 0};
  for (size_t i = 0; i < types.size() && i < 3 && !listed; ++i) enter[2 + i] = long(types[i]);
  sendMessage(display_, target, atom(display_, "XdndEnter"), enter);
  for (const auto& [x, y] : drag.rootPoints) {
    // Counting before sending ties the wait to a new answer: with two statuses recorded, it ends
    // at the third.
    const size_t answered = outcome.statusAccepted.size();
    // Root coordinates share one value: x 300, y 200 gives 300 * 65536 + 200 = 19661000. So y must
    // lie within 0 to 65535, or it would spill into x.
    const long position[5] = {long(window_), 0, (long(x) << 16) | long(y), CurrentTime,
                              long(atom(display_, "XdndActionCopy"))};
    sendMessage(display_, target, atom(display_, "XdndPosition"), position);
    if (!await([&] { return outcome.statusAccepted.size() > answered; }, pumpTarget, drag, outcome)) return outcome;
  }
  if (drag.drop) {
    const long dropMessage[5] = {long(window_), 0, CurrentTime, 0, 0};
    sendMessage(display_, target, atom(display_, "XdndDrop"), dropMessage);
    // A timeout is not reported separately; it shows in `finished` not having been set.
    await([&] { return outcome.finished; }, pumpTarget, drag, outcome);
  } else {
    const long leave[5] = {long(window_), 0, 0, 0, 0};
    sendMessage(display_, target, atom(display_, "XdndLeave"), leave);
    // No reply follows a leave, so the sync gets it to the server and a single pump lets the
    // target handle it.
    XSync(display_, False);
    pumpTarget();
  }
  return outcome;
}

XdndBench::XdndBench(const std::string& display, ui::Window& window, int left, int top) : left_(left), top_(top) {
  targetDisplay_ = XOpenDisplay(display.c_str());
  sourceDisplay_ = XOpenDisplay(display.c_str());
  if (targetDisplay_ == nullptr || sourceDisplay_ == nullptr) return;
  const double scale = window.backingScaleFactor();
  xwindow_ = XCreateSimpleWindow(targetDisplay_, DefaultRootWindow(targetDisplay_), left, top,
                                 unsigned(window.contentSize().width * scale),
                                 unsigned(window.contentSize().height * scale), 0, 0, 0);
  XMapWindow(targetDisplay_, xwindow_);
  XSync(targetDisplay_, False);
  target_ = std::make_unique<ui::x11::XdndTarget>(targetDisplay_, xwindow_, &window);
}

XdndBench::~XdndBench() {
  // The target goes first, as it was built on the connection closed next.
  target_.reset();
  if (targetDisplay_ != nullptr) XCloseDisplay(targetDisplay_);  // takes its window along
  if (sourceDisplay_ != nullptr) XCloseDisplay(sourceDisplay_);
}

void XdndBench::pump() {
  // The round trip brings in events the server already holds for this connection; False keeps them
  // queued for the loop.
  XSync(targetDisplay_, False);
  while (XPending(targetDisplay_) > 0) {
    XEvent e;
    XNextEvent(targetDisplay_, &e);
    target_->handleEvent(e);
  }
}

XdndOutcome XdndBench::play(const XdndDrag& drag) {
  XdndSource source(sourceDisplay_);
  return source.play(xwindow_, drag, [this] { pump(); });
}

}  // namespace vorlano::test
