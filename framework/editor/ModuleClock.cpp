#include "framework/editor/ModuleClock.h"

#include <thread>

#include "platform/dispatch.h"
#include "platform/ui/run_loop.h"

namespace vorlano::editor::moduleclock {

namespace {

constexpr int64_t kTickNs = 10 * NSEC_PER_MSEC;

struct Clock {
  bool hosted = false;
  int holders = 0;
  unsigned generation = 0;  // a new chain of ticks per start; older chains end themselves
  std::thread::id owner;
};

Clock& clock() {
  static Clock c;
  return c;
}

void schedule(unsigned generation) noexcept;

void tick(unsigned generation) {
  Clock& c = clock();
  if (c.holders == 0 || generation != c.generation) return;
  if (std::this_thread::get_id() == c.owner) ui::RunLoop::main().advanceByRealTime();
  schedule(generation);
}

void schedule(unsigned generation) noexcept {
  try {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, kTickNs), dispatch_get_main_queue(),
                   [generation] { tick(generation); });
  } catch (...) {
    // Out of memory: the editor stops moving; taking the clock again restarts it.
    clock().holders = 0;
  }
}

}  // namespace

void enableHosted() noexcept { clock().hosted = true; }

void take() noexcept {
  Clock& c = clock();
  if (!c.hosted || c.holders++ > 0) return;
  c.owner = std::this_thread::get_id();
  ui::RunLoop::main().restartRealTime();
  schedule(++c.generation);
}

void give() noexcept {
  Clock& c = clock();
  if (c.holders > 0) --c.holders;
}

bool running() noexcept { return clock().holders > 0; }

}  // namespace vorlano::editor::moduleclock
