/*
 * Starts an X server as a child process, learns its display number from the child's output one
 * byte at a time, and sends that child SIGTERM on destruction.
 */
#include "tests/support/xvfb.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

namespace vorlano::test {

Xvfb::Xvfb(const std::string& screen) {
  server_ = platform::startChild({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", screen});
  if (server_.pid < 0) return;
  // The server writes its display number and a newline once it accepts connections.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{server_.output, POLLIN, 0};
    // Waiting in 100 ms slices lets the loop notice the deadline while the server stays silent.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(server_.output, &c, 1) != 1) break;
    if (c == '\n') {
      if (!number.empty()) display_ = ":" + number;
      break;
    }
    number.push_back(c);
  }
}

Xvfb::~Xvfb() {
  if (server_.pid > 0) kill(server_.pid, SIGTERM);
  platform::finishChild(server_, 0);
}

}  // namespace vorlano::test
