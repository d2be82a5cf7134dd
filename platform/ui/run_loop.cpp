/*
 * Keeps a clock that moves only when told to and fires the timers that come due on it. advance,
 * runFor, drain and advanceByRealTime all end in turn(), which drains the main dispatch queue,
 * fires the due timers and drains the queue again. Invalidating a timer merely clears a flag that
 * turn() checks before firing; prune() drops the timer from the list later.
 */
#include "platform/ui/run_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/dispatch.h"

namespace ui {

namespace {

constexpr double kMinInterval = 1e-4;

}  // namespace

std::shared_ptr<Timer> Timer::create(double interval, bool repeats, Block block) {
  // NaN and infinity also become the minimum, so the interval is always positive and turn() can
  // divide by it.
  if (!std::isfinite(interval) || interval < kMinInterval) interval = kMinInterval;
  return std::shared_ptr<Timer>(new Timer(interval, repeats, std::move(block)));
}

RunLoop& RunLoop::main() {
  static auto* loop = new RunLoop;
  return *loop;
}

double mediaTime() { return RunLoop::main().now(); }

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer) {
  // scheduled_ is never cleared again, so a timer can be added once in its life.
  if (!timer || !timer->valid_ || timer->scheduled_) return;
  timer->scheduled_ = true;
  timer->fireDate_ = now_ + timer->interval_;
  timer->order_ = nextOrder_++;
  timers_.push_back(timer);
}

void RunLoop::prune() {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->valid_; }),
                timers_.end());
}

void RunLoop::turn() {
  platformDrainMainQueue();
  prune();
  // Blocks may add timers, which can reallocate timers_, so the due ones are copied out first. A
  // timer added by a block waits for a later turn.
  std::vector<std::shared_ptr<Timer>> due;
  for (const auto& t : timers_)
    if (t->fireDate_ <= now_) due.push_back(t);
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->fireDate_ != b->fireDate_ ? a->fireDate_ < b->fireDate_ : a->order_ < b->order_;
  });
  for (const auto& t : due) {
    if (!t->valid_) continue;  // invalidated by an earlier timer of this turn
    if (t->repeats_) {
      // With interval 0.04, fire date 1000.04 and now 1000.13, missed is 2 and the date moves
      // three intervals to 1000.16.
      const double missed = std::floor((now_ - t->fireDate_) / t->interval_);
      t->fireDate_ += (missed + 1) * t->interval_;
      if (t->fireDate_ <= now_) t->fireDate_ = now_ + t->interval_;  // rounding at huge clocks
    } else {
      t->valid_ = false;
    }
    ++fires_;
    if (t->block_) {
      // The block may drop the last other reference to the timer; `due` keeps it alive.
      t->block_(*t);
    }
  }
  prune();
  platformDrainMainQueue();
}

void RunLoop::advance(double seconds) {
  if (std::isfinite(seconds) && seconds > 0) now_ += seconds;
  turn();
}

void RunLoop::runFor(double seconds) {
  const double end = now_ + (std::isfinite(seconds) && seconds > 0 ? seconds : 0);
  for (;;) {
    prune();
    double next = end;
    bool any = false;
    // next shrinks as the scan goes, so it ends as the earliest fire date not after end.
    for (const auto& t : timers_)
      if (t->fireDate_ <= next) {
        next = t->fireDate_;
        any = true;
      }
    if (!any) break;
    // An overdue timer has a date before now_; max keeps the clock from running backwards to it.
    now_ = std::max(now_, next);
    turn();
  }
  now_ = end;
  turn();
}

void RunLoop::drain() { turn(); }

namespace {

int64_t monotonicNanoseconds() {
  return int64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace

void RunLoop::advanceByRealTime() {
  const int64_t now = monotonicNanoseconds();
  // A negative mark means that no real time has been measured yet, so the first call adds nothing.
  const double seconds = realMark_ < 0 ? 0 : double(now - realMark_) * 1e-9;
  realMark_ = now;
  advance(seconds);
}

void RunLoop::restartRealTime() { realMark_ = monotonicNanoseconds(); }

void RunLoop::setTime(double seconds) {
  if (std::isfinite(seconds)) now_ = seconds;
}

void RunLoop::removeAllTimers() {
  for (auto& t : timers_) t->valid_ = false;
  timers_.clear();
}

size_t RunLoop::timerCount() const {
  return size_t(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->valid_; }));
}

}  // namespace ui
