#include "platform/system/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace vorlano::platform {

ChildProcess startChild(const std::vector<std::string>& argv) {
  ChildProcess child;
  if (argv.empty()) return child;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A host's sockets and files are none of the dialog's business.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (failed != 0) {
    close(pipeFds[0]);
    return child;
  }
  child.pid = pid;
  child.output = pipeFds[0];
  return child;
}

ChildResult finishChild(ChildProcess& child, size_t limit) {
  ChildResult result;
  if (child.output >= 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(child.output, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      const size_t room = limit - result.output.size();
      result.output.append(buffer, size_t(n) < room ? size_t(n) : room);
    }
    close(child.output);
    child.output = -1;
  }
  if (child.pid > 0) {
    int status = 0;
    pid_t done;
    do {
      done = waitpid(child.pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == child.pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    child.pid = -1;
  }
  return result;
}

bool isOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || program.empty() || program.find('/') != std::string_view::npos) return false;
  std::string_view dirs(path);
  while (true) {
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty()) {
      const std::string file = std::string(dir) + "/" + std::string(program);
      if (access(file.c_str(), X_OK) == 0) return true;
    }
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace vorlano::platform
