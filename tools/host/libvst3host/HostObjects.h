// The host side of the VST 3 interfaces a minimal host hands to a plug-in: a component handler
// that records what the plug-in tells the host, a memory stream for states, parameter changes and
// an event list for one processing call, a run loop that a test or tool pumps itself, and a host
// application context that may offer that run loop.
//
// Every object here is owned by the C++ scope that made it (usually the stack) and never deletes
// itself: reference counts are kept only so that tests can see a plug-in give back what it took.
// ParameterChanges and EventList have fixed room and do not allocate once built, so they can be
// used on a processing path. HandlerRecorder may be called from any thread; the others belong to
// the thread that uses them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst3/Sdk.h"

namespace vorlano::host {

namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

// Reference counting for host objects that live in a C++ scope.
class ScopedCount {
 public:
  sb::uint32 add() noexcept { return sb::uint32(++count_); }
  sb::uint32 drop() noexcept { return sb::uint32(--count_); }
  // References the plug-in holds now (0 once it gave back all it took).
  int held() const noexcept { return count_.load(); }

 private:
  std::atomic<int> count_{0};
};

// What the plug-in told the host, in order, and on which thread.
struct HostEdit {
  enum Kind { Begin, Perform, End, Restart } kind;
  sv::ParamID id = 0;
  double value = 0;  // Perform: normalised value; Restart: the flags
  std::thread::id thread{};  // the thread the plug-in called from
};

class HandlerRecorder final : public sv::IComponentHandler {
 public:
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return count_.add(); }
  sb::uint32 PLUGIN_API release() override { return count_.drop(); }
  sb::tresult PLUGIN_API beginEdit(sv::ParamID id) override;
  sb::tresult PLUGIN_API performEdit(sv::ParamID id, sv::ParamValue value) override;
  sb::tresult PLUGIN_API endEdit(sv::ParamID id) override;
  sb::tresult PLUGIN_API restartComponent(sb::int32 flags) override;

  std::vector<HostEdit> edits() const;
  void clear();
  // Waits until `done(edits)` holds or the time runs out; returns whether it held.
  bool waitFor(const std::function<bool(const std::vector<HostEdit>&)>& done,
               std::chrono::milliseconds timeout) const;
  int held() const noexcept { return count_.held(); }

 private:
  void record(HostEdit edit);
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<HostEdit> edits_;
  ScopedCount count_;
};

// A byte stream over memory. `readChunk` > 0 makes every read deliver at most that many bytes, as
// some hosts' streams do.
class MemoryStream final : public sb::IBStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return count_.add(); }
  sb::uint32 PLUGIN_API release() override { return count_.drop(); }
  sb::tresult PLUGIN_API read(void* buffer, sb::int32 numBytes, sb::int32* numBytesRead) override;
  sb::tresult PLUGIN_API write(void* buffer, sb::int32 numBytes, sb::int32* numBytesWritten) override;
  sb::tresult PLUGIN_API seek(sb::int64 pos, sb::int32 mode, sb::int64* result) override;
  sb::tresult PLUGIN_API tell(sb::int64* pos) override;

  const std::vector<uint8_t>& bytes() const noexcept { return bytes_; }
  size_t position() const noexcept { return pos_; }
  void rewind() noexcept { pos_ = 0; }
  size_t readChunk = 0;

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  ScopedCount count_;
};

// The points of one parameter in one block.
class ParamQueue final : public sv::IParamValueQueue {
 public:
  static constexpr int kCapacity = 64;
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return 1; }
  sb::uint32 PLUGIN_API release() override { return 1; }
  sv::ParamID PLUGIN_API getParameterId() override { return id_; }
  sb::int32 PLUGIN_API getPointCount() override { return count_; }
  sb::tresult PLUGIN_API getPoint(sb::int32 index, sb::int32& sampleOffset,
                                  sv::ParamValue& value) override;
  sb::tresult PLUGIN_API addPoint(sb::int32 sampleOffset, sv::ParamValue value,
                                  sb::int32& index) override;

  void reset(sv::ParamID id) noexcept {
    id_ = id;
    count_ = 0;
  }

 private:
  sv::ParamID id_ = 0;
  sb::int32 count_ = 0;
  sb::int32 offsets_[kCapacity] = {};
  sv::ParamValue values_[kCapacity] = {};
};

class ParameterChanges final : public sv::IParameterChanges {
 public:
  static constexpr int kCapacity = 256;
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return 1; }
  sb::uint32 PLUGIN_API release() override { return 1; }
  sb::int32 PLUGIN_API getParameterCount() override { return count_; }
  sv::IParamValueQueue* PLUGIN_API getParameterData(sb::int32 index) override;
  sv::IParamValueQueue* PLUGIN_API addParameterData(const sv::ParamID& id, sb::int32& index) override;

  // Adds one point to the parameter's queue (made on first use); false when there is no room.
  bool add(sv::ParamID id, sb::int32 offset, sv::ParamValue value) noexcept;
  void clear() noexcept { count_ = 0; }

 private:
  ParamQueue queues_[kCapacity];
  sb::int32 count_ = 0;
};

class EventList final : public sv::IEventList {
 public:
  static constexpr int kCapacity = 1024;
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return 1; }
  sb::uint32 PLUGIN_API release() override { return 1; }
  sb::int32 PLUGIN_API getEventCount() override { return count_; }
  sb::tresult PLUGIN_API getEvent(sb::int32 index, sv::Event& e) override;
  sb::tresult PLUGIN_API addEvent(sv::Event& e) override;

  bool noteOn(sb::int32 offset, int channel, int pitch, float velocity) noexcept;
  bool noteOff(sb::int32 offset, int channel, int pitch) noexcept;
  void clear() noexcept { count_ = 0; }

 private:
  sv::Event events_[kCapacity] = {};
  sb::int32 count_ = 0;
};

// A run loop the owner drives with pump(): registered descriptors that are readable get their
// handler called, and every timer whose interval has passed fires.
class RunLoop final : public sb::Linux::IRunLoop {
 public:
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return count_.add(); }
  sb::uint32 PLUGIN_API release() override { return count_.drop(); }
  sb::tresult PLUGIN_API registerEventHandler(sb::Linux::IEventHandler* handler,
                                              sb::Linux::FileDescriptor fd) override;
  sb::tresult PLUGIN_API unregisterEventHandler(sb::Linux::IEventHandler* handler) override;
  sb::tresult PLUGIN_API registerTimer(sb::Linux::ITimerHandler* handler,
                                       sb::Linux::TimerInterval milliseconds) override;
  sb::tresult PLUGIN_API unregisterTimer(sb::Linux::ITimerHandler* handler) override;

  // Runs what is due now; returns how many handler calls it made.
  int pump();
  // Only the handlers of readable sockets (a plug-in's connection to the window system), no
  // timer and no other descriptor: the plug-in answers its window's events while its clock and
  // its main queue stand still.
  int pumpSockets();
  // Pumps until `done()` holds or the time runs out; returns whether it held.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  size_t eventHandlers() const noexcept { return fds_.size(); }
  size_t timers() const noexcept { return timers_.size(); }
  int held() const noexcept { return count_.held(); }

 private:
  int pumpReadable(bool socketsOnly);
  struct Fd {
    sb::Linux::IEventHandler* handler;
    int fd;
  };
  struct Timer {
    sb::Linux::ITimerHandler* handler;
    std::chrono::milliseconds interval;
    std::chrono::steady_clock::time_point next;
  };
  std::vector<Fd> fds_;
  std::vector<Timer> timers_;
  ScopedCount count_;
};

// The host context handed to initialize. With a run loop it answers for that interface too, as
// some Linux hosts do.
class HostApplication final : public sv::IHostApplication {
 public:
  explicit HostApplication(RunLoop* loop = nullptr) : loop_(loop) {}
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return count_.add(); }
  sb::uint32 PLUGIN_API release() override { return count_.drop(); }
  sb::tresult PLUGIN_API getName(sv::String128 name) override;
  sb::tresult PLUGIN_API createInstance(sb::TUID cid, sb::TUID iid, void** obj) override;
  int held() const noexcept { return count_.held(); }

 private:
  RunLoop* loop_;
  ScopedCount count_;
};

// A plug-in frame for views; with a run loop it offers that too, as Linux hosts do.
class PlugFrame final : public sb::IPlugFrame {
 public:
  explicit PlugFrame(RunLoop* loop = nullptr) : loop_(loop) {}
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return count_.add(); }
  sb::uint32 PLUGIN_API release() override { return count_.drop(); }
  sb::tresult PLUGIN_API resizeView(sb::IPlugView*, sb::ViewRect*) override { return sb::kResultFalse; }
  int held() const noexcept { return count_.held(); }

 private:
  RunLoop* loop_;
  ScopedCount count_;
};

// The controller's "editor" view with `frame` set as its frame; null with `error` set when the
// plug-in has none.
sb::IPlugView* createEditorView(sv::IEditController& controller, PlugFrame& frame, std::string& error);

// UTF-16 text of a String128 as UTF-8.
std::string utf8(const sv::TChar* text);

}  // namespace vorlano::host
