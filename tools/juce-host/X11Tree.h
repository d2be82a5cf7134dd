// The windows inside a top-level X window that another X client made. Each client's window IDs
// share the high bits (its resource base), so a plug-in editor that embedded itself through its
// own X connection shows up as windows whose base differs from the host's.
//
// Kept apart from JUCE's headers: Xlib's names clash with JUCE's.
#pragma once

#include <string>
#include <vector>

namespace vorlano::juce_host {

struct ForeignWindow {
  unsigned long id = 0;
  int width = 0, height = 0;
  bool mapped = false;
};

// Opens its own connection to $DISPLAY; false (with `error`) when it cannot look.
bool foreignWindows(unsigned long top, std::vector<ForeignWindow>& out, std::string& error);

// How many different colours the window shows now (at most `limit`; 0 when it cannot be read).
int windowColours(unsigned long window, int limit);

// A server with no window manager (a bare Xvfb) lacks the window-manager atoms JUCE sets on its
// windows; JUCE looks them up without creating them and then sets a property named None, which
// Xlib's default error handler answers by ending the process. Creating them first gives JUCE the
// display a desktop would (the connection that made them stays open, so the server keeps them).
// False (with `error`) when there is no display.
bool createWindowManagerAtoms(std::string& error);

// Xlib's default error handler ends the process at the first error; this one writes each error to
// stderr and counts it, so a run can report what it met.
void keepGoingOnXErrors();
int xErrorCount();

}  // namespace vorlano::juce_host
