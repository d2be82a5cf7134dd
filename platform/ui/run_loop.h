// The main run loop: repeating and one-shot timers on a clock that the program (a host stand-in,
// a test) moves forward, and the turn that runs the main dispatch queue.
//
// Clock. now() starts at 1000 s (a media clock never reads 0) and moves only through advance,
// runFor or setTime. mediaTime() is the same clock, the one animation code reads.
//
// Timers fire in order of their fire dates (then of creation). A repeating timer keeps its
// rhythm: after firing, its next fire date is the first multiple of its interval after now. An
// overdue timer fires once, however many intervals were missed (a stalled main thread does not
// replay ticks). A one-shot timer is invalidated after it fires. Intervals below 0.1 ms count
// as 0.1 ms. Every timer fires in all run-loop modes. The loop holds a timer until it is
// invalidated.
//
// Each turn (advance, advanceByRealTime, runFor's stops, drain) runs the waiting main-queue items
// (platformDrainMainQueue), then the due timers, then the main-queue items those sent.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Timer {
 public:
  using Block = std::function<void(Timer&)>;
  // A timer not yet on a run loop; add it with RunLoop::addTimer.
  static std::shared_ptr<Timer> create(double interval, bool repeats, Block block);

  void invalidate() { valid_ = false; }
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }
  bool repeats() const { return repeats_; }
  double fireDate() const { return fireDate_; }

 private:
  friend class RunLoop;
  Timer(double interval, bool repeats, Block block) : interval_(interval), repeats_(repeats), block_(std::move(block)) {}
  double interval_;
  bool repeats_;
  Block block_;
  bool valid_ = true;
  bool scheduled_ = false;
  double fireDate_ = 0;
  uint64_t order_ = 0;
};

class RunLoop {
 public:
  static RunLoop& main();

  // Schedules the timer to fire first at now() + interval. Adding an invalid or already
  // scheduled timer does nothing.
  void addTimer(const std::shared_ptr<Timer>& timer);

  double now() const { return now_; }
  // The main thread was away for `seconds`: the clock jumps, then one turn.
  void advance(double seconds);
  // The main thread ran freely for `seconds`: the clock stops at every timer's fire date on the
  // way, so a 0.04 s timer fires 25 times in one second.
  void runFor(double seconds);
  // One turn at the current time.
  void drain();
  // For a run loop that follows the wall clock (an editor inside a host): the clock moves by the
  // monotonic time that passed since the previous call or restartRealTime (nothing on a first
  // call with neither before it), then one turn; restartRealTime only sets the mark. Whoever calls it shares one mark, so two drivers of the
  // same loop never count the same time twice.
  void advanceByRealTime();
  void restartRealTime();
  // Timer fires so far: a window backend redraws after a turn that fired any.
  uint64_t fireCount() const { return fires_; }
  // Sets the clock (forwards or backwards) without a turn; for tests.
  void setTime(double seconds);
  // Invalidates and forgets every timer; for tests.
  void removeAllTimers();
  // The valid timers on the loop.
  size_t timerCount() const;

 private:
  RunLoop() = default;
  void turn();
  void prune();
  double now_ = 1000.0;
  uint64_t fires_ = 0;
  int64_t realMark_ = -1;  // nanoseconds of the monotonic clock at the last real-time advance
  uint64_t nextOrder_ = 0;
  std::vector<std::shared_ptr<Timer>> timers_;
};

// Seconds of the media clock (the main run loop's clock).
double mediaTime();

}  // namespace ui
