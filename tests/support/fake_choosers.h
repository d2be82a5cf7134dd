// A desktop whose file choosers the test writes itself: while the object lives, PATH holds only a
// folder of the test's own (where zenity or kdialog may be put as small scripts), and no session
// bus can be found (so no portal is asked). Everything is restored when it goes. Main thread.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace vorlano::test {

class FakeChoosers {
 public:
  FakeChoosers() {
    std::string pattern = (std::filesystem::temp_directory_path() / "choosers-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir = pattern;
    for (const char* name : {"PATH", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}) {
      const char* v = getenv(name);
      saved_.push_back({name, v != nullptr ? std::optional<std::string>(v) : std::nullopt});
    }
    setenv("PATH", dir.c_str(), 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);  // holds no bus socket
  }
  ~FakeChoosers() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  FakeChoosers(const FakeChoosers&) = delete;
  FakeChoosers& operator=(const FakeChoosers&) = delete;

  // Puts a program `name` on PATH that runs `body` (POSIX shell) in the folder.
  void install(const std::string& name, const std::string& body) const {
    const auto file = dir / name;
    std::ofstream(file) << "#!/bin/sh\ncd '" << dir.string() << "' || exit 99\n" << body << "\n";
    chmod(file.c_str(), 0755);
  }

  std::filesystem::path dir;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs `drain` (a turn of the main queue) until `done` or ten seconds have passed (a hang guard);
// whether `done` came.
inline bool drainUntil(const std::function<bool()>& done, const std::function<void()>& drain) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace vorlano::test
