// One serial queue: items ordered by due time, then by the order they were sent, run one at a time
// by whoever drains the queue (a host run loop for the main queue, or a worker thread the queue owns).
// Owned by dispatch.cpp: the main queue is a module-lifetime object, created queues are freed by
// dispatch_release. Every member may be called from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch.h"

struct dispatch_queue_s {
 public:
  explicit dispatch_queue_s(const char* label, bool isMain);
  ~dispatch_queue_s();
  dispatch_queue_s(const dispatch_queue_s&) = delete;
  dispatch_queue_s& operator=(const dispatch_queue_s&) = delete;

  bool isMain() const noexcept { return isMain_; }

  // Queues `block` to run not before `due` (a past time means now). FOREVER drops it.
  void send(dispatch_time_t due, dispatch_block_t block);

  // Runs the items that were waiting and due when the call began. 0 when called from inside one of
  // this queue's items (the queue is serial).
  size_t drainDue();

  dispatch_time_t nextDue();

  // Counted worker thread (see platformStartMainQueueThread).
  void startWorker();
  void stopWorker();

  // For created queues: lets the worker run everything still waiting, then ends it and frees the
  // queue (at once, or by the worker itself when called from one of the queue's items).
  void finishAndFree();

 private:
  struct Item {
    dispatch_time_t due;
    uint64_t seq;
    dispatch_block_t block;
  };
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> stop;
  };

  static bool later(const Item& a, const Item& b) noexcept;  // heap order: earliest on top
  void workerLoop(std::shared_ptr<std::atomic<bool>> stop);
  bool popEligible(dispatch_time_t now, uint64_t seqLimit, Item& out);

  const std::string label_;
  const bool isMain_;

  std::mutex mutex_;  // items_, nextSeq_, finishing_
  std::condition_variable changed_;
  std::vector<Item> items_;  // a heap: earliest (due, seq) first
  uint64_t nextSeq_ = 0;
  bool finishing_ = false;
  bool freeOnExit_ = false;

  std::mutex drainMutex_;  // one drain at a time

  std::mutex workerMutex_;  // workerCount_, worker_
  int workerCount_ = 0;
  Worker worker_;
};
