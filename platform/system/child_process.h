// Starting another program and reading what it prints: the file chooser's dialog programs (and
// the X server the tests run).
//
// The program is found on PATH when its name has no slash; the arguments go to it as they are,
// never through a shell. Its standard input and error are /dev/null, its standard output a pipe
// the caller reads; no other descriptor of this process reaches it. Plain functions; any thread.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlano::platform {

struct ChildProcess {
  pid_t pid = -1;   // -1 when the program could not be started
  int output = -1;  // the read end of its standard output (close it when done)
};

ChildProcess startChild(const std::vector<std::string>& argv);

// Reads the child's output to its end (keeping at most `limit` bytes), closes it and waits for the
// child. The exit status, or nothing when the child was killed by a signal or its status cannot be
// had (a process that ignores SIGCHLD has its children reaped by the system).
struct ChildResult {
  std::optional<int> status;
  std::string output;
};
ChildResult finishChild(ChildProcess& child, size_t limit);

// Whether `program` (a name without a slash) is an executable file in a PATH directory.
bool isOnPath(std::string_view program);

}  // namespace vorlano::platform
