// An X server of the test's own: Xvfb started on a free display (it picks the number and tells it
// through -displayfd) and stopped by its process ID when the object goes, on every path out of a
// test. Main thread.
#pragma once

#include <string>

#include "platform/system/child_process.h"

namespace vorlano::test {

class Xvfb {
 public:
  // Waits (at most a few seconds) until the server is ready; display() is empty when it is not.
  // `screen` is the screen's WIDTHxHEIGHTxDEPTH.
  explicit Xvfb(const std::string& screen = "1024x768x24");
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N", for XOpenDisplay and DISPLAY.
  const std::string& display() const { return display_; }

 private:
  platform::ChildProcess server_;
  std::string display_;
};

}  // namespace vorlano::test
