/*
 * Inspects X windows through short-lived connections of its own, and prepares the process and the
 * display for a client that meets X errors. The window walk tells clients apart by the high bits
 * of their IDs, and the colour count reads a window's pixels back. The error handler and its
 * counter are shared by the whole process.
 */
#include "X11Tree.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <set>

#include <X11/Xlib.h>
// The resource mask is a field of the connection record that only Xlib's internal header names.
#include <X11/Xlibint.h>
#undef min
#undef max
#include <X11/Xutil.h>

namespace vorlano::juce_host {

bool foreignWindows(unsigned long top, std::vector<ForeignWindow>& out, std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error = "no X display";
    return false;
  }
  const unsigned long mask = display->resource_mask;
  // With a mask of 0x1fffff, top 0x2600007 has base 0x2600000; a child 0x2800003 has base
  // 0x2800000 and so belongs to another client.
  const unsigned long base = top & ~mask;
  std::function<void(Window)> walk = [&](Window w) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that cannot be queried is skipped with its subtree, and the function still returns
    // true.
    if (XQueryTree(display, w, &root, &parent, &children, &count) == 0) return;
    for (unsigned int i = 0; i < count; ++i) {
      if ((children[i] & ~mask) != base) {
        XWindowAttributes a{};
        XGetWindowAttributes(display, children[i], &a);
        out.push_back({children[i], a.width, a.height, a.map_state == IsViewable});
      }
      // Descends into foreign windows too, so a parent comes before its children in `out`.
      walk(children[i]);
    }
    if (children != nullptr) XFree(children);
  };
  walk(top);
  XCloseDisplay(display);
  return true;
}

int windowColours(unsigned long window, int limit) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  XWindowAttributes a{};
  int count = 0;
  // IsViewable also requires every ancestor to be mapped; XGetImage on a window that is not
  // viewable raises a BadMatch error.
  if (XGetWindowAttributes(display, window, &a) != 0 && a.map_state == IsViewable) {
    if (XImage* image = XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap)) {
      std::set<unsigned long> seen;
      // Both loops stop once `limit` distinct pixel values are seen, so a result equal to `limit`
      // means "at least that many".
      for (int y = 0; y < a.height && int(seen.size()) < limit; ++y) {
        for (int x = 0; x < a.width && int(seen.size()) < limit; ++x) seen.insert(XGetPixel(image, x, y));
      }
      count = int(seen.size());
      XDestroyImage(image);
    }
  }
  XCloseDisplay(display);
  return count;
}

namespace {

std::atomic<int> xErrors{0};

int reportXError(Display* display, XErrorEvent* e) {
  char text[128] = {};
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d, resource 0x%lx)\n", text, int(e->request_code), e->resourceid);
  ++xErrors;
  // Xlib ignores this value; returning at all is what lets the process go on.
  return 0;
}

}  // namespace

// Xlib holds one error handler per process, so this also covers connections opened by other code,
// JUCE's included.
void keepGoingOnXErrors() { XSetErrorHandler(reportXError); }
int xErrorCount() { return xErrors.load(); }

bool createWindowManagerAtoms(std::string& error) {
  static const char* const names[] = {
      "_MOTIF_WM_HINTS", "_NET_ACTIVE_WINDOW", "_NET_FRAME_EXTENTS", "_NET_WM_ALLOWED_ACTIONS",
      "_NET_WM_ICON", "_NET_WM_PID", "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN",
      "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT",
      "_NET_WM_USER_TIME", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_COMBO",
      "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WORKAREA", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
      "KWM_WIN_DECORATION", "_WIN_HINTS", "WM_CHANGE_STATE", "WM_STATE", "WM_TAKE_FOCUS",
      "_XSETTINGS_SETTINGS", "WM_PROTOCOLS", "WM_DELETE_WINDOW",
  };
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    error = "no X display";
    return false;
  }
  // False is only_if_exists: a missing atom gets created, and an existing one just returns its ID.
  for (const char* name : names) XInternAtom(display, name, False);
  XSync(display, False);
  // Kept open to the end: a server whose last client leaves resets and forgets its atoms.
  return true;
}

}  // namespace vorlano::juce_host
