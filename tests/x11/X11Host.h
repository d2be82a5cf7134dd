// The host side of the X11 editor tests: a bundle's object started as a host starts one, its
// editor embedded into a top-level X11 window of the test's (tools/host/X11EditorWindow.h) on
// the test program's own Xvfb, and input injected through the X server with XTest, as a user's
// mouse would arrive. The host's run loop runs only while a test pumps it, on the test's thread.
//
// Main thread only. The module must outlive it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "tools/host/X11EditorWindow.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

struct _XDisplay;

namespace x11test {

namespace sb = Steinberg;
namespace sv = Steinberg::Vst;
using vorlano::host::HostEdit;
using vorlano::host::Module;
using vorlano::host::X11EditorWindow;

// The six bundles, by product name, in the build tree.
Module& bundle(const std::string& product);

class X11Host {
 public:
  explicit X11Host(Module& module, double scale = 1, X11EditorWindow::Order order = X11EditorWindow::Order::Typical,
                   const std::function<void(vorlano::host::Instance&)>& prepare = {});
  ~X11Host();
  X11Host(const X11Host&) = delete;
  X11Host& operator=(const X11Host&) = delete;

  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  vorlano::host::Instance* instance() const { return instance_.get(); }
  sv::IEditController& controller() const { return instance_->controller(); }
  X11EditorWindow& window() const { return *window_; }
  vorlano::host::RunLoop& loop() { return loop_; }
  vorlano::host::HandlerRecorder& handler() { return handler_; }
  // The host lets the plug-in go while its view lives on.
  void releasePlugin() { instance_.reset(); }
  // Closes the editor (removed, release) and the host's window.
  void closeWindow() { window_.reset(); }

  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  void pumpFor(std::chrono::milliseconds duration);
  // Pumps until `count` end-edits have arrived since the last clear.
  bool waitForEnds(size_t count);

 private:
  vorlano::host::RunLoop loop_;
  vorlano::host::HostApplication context_{&loop_};
  vorlano::host::HandlerRecorder handler_;
  std::unique_ptr<vorlano::host::Instance> instance_;
  std::unique_ptr<X11EditorWindow> window_;
  std::string error_;
};

// A second client of the server that moves the pointer and presses buttons and keys (XTest), in
// pixels of the root window (the hosts' windows sit at its origin).
class Pointer {
 public:
  Pointer();
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;
  bool ok() const { return display_ != nullptr; }
  void moveTo(int x, int y);
  void press(unsigned button = 1);
  void release(unsigned button = 1);
  void shift(bool down);
  void alt(bool down);

 private:
  void sync();
  void key(unsigned long keysym, bool down);
  _XDisplay* display_ = nullptr;
};

}  // namespace x11test
