/*
 * Plays both sides of an editor test: X11Host starts the plug-in and embeds its editor on a run
 * loop of its own, and Pointer injects input over a second X connection. The editor handles that
 * input only while a test pumps the loop, so tests inject, pump and then read the recorded edits.
 * A failed setup leaves ok() false.
 */
#include "tests/x11/X11Host.h"

#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/bundle_fixture.h"

namespace x11test {

Module& bundle(const std::string& product) {
  return vorlano::test::bundleModule(std::string(VORLANO_VST3_DIR) + "/" + product + ".vst3");
}

X11Host::X11Host(Module& module, double scale, X11EditorWindow::Order order,
                 const std::function<void(vorlano::host::Instance&)>& prepare) {
  instance_ = vorlano::host::Instance::createStarted(*module.factory(), &context_, &handler_, error_);
  if (!instance_) return;
  if (prepare) prepare(*instance_);
  window_ = X11EditorWindow::open(instance_->controller(), &loop_, error_, scale, order);
}

X11Host::~X11Host() {
  // The view goes first and the plug-in last, so that work still queued by the editor runs while
  // the instance exists.
  window_.reset();
  loop_.pump();  // whatever the editor left on the main queue
  instance_.reset();
}

bool X11Host::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return loop_.pumpUntil(done, timeout);
}

void X11Host::pumpFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // The condition ends the wait; the extra second is only a backstop.
  loop_.pumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration + std::chrono::seconds(1));
}

bool X11Host::waitForEnds(size_t count) {
  return pumpUntil([&] {
    size_t ends = 0;
    for (const HostEdit& e : handler_.edits()) ends += e.kind == HostEdit::End;
    return ends >= count;
  });
}

// Without a display or XTest, display_ stays null; the input methods don't check it, so test ok()
// first.
Pointer::Pointer() {
  display_ = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (display_ != nullptr && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

Pointer::~Pointer() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

// Waits until the server has processed the request, which could otherwise sit in Xlib's buffer
// while the host is pumped.
void Pointer::sync() { XSync(display_, False); }

void Pointer::moveTo(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, 0);
  sync();
}

void Pointer::press(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, 0);
  sync();
}

void Pointer::release(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, 0);
  sync();
}

void Pointer::shift(bool down) { key(XK_Shift_L, down); }

void Pointer::alt(bool down) { key(XK_Alt_L, down); }

void Pointer::key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, 0);
  sync();
}

}  // namespace x11test
