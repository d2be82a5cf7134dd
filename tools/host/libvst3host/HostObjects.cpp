/*
 * Implements the objects a host passes to a VST 3 plug-in, together with the helpers that fill,
 * drive and inspect them. Calls from the plug-in are stored in the object that receives them:
 * edits in a locked list, state bytes in a growing vector, points and events in fixed arrays,
 * handlers in the run loop's lists. The owner then reads those back, or pumps the run loop, which
 * is the step that calls the registered handlers. The application context and the view frame pass
 * queries for the run loop interface on to a shared loop when they were given one.
 */
#include "tools/host/libvst3host/HostObjects.h"

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "framework/vst3/ValueText.h"

namespace vorlano::host {

namespace {

using vorlano::vst3::sameIid;

// queryInterface for an object that answers FUnknown and one interface.
template <class I>
sb::tresult answer(I* self, const sb::TUID iid, void** obj) {
  // Success adds a reference that the plug-in must release; an unknown interface clears the
  // output, so no stale pointer is left in it.
  if (obj == nullptr) return sb::kInvalidArgument;
  if (sameIid(iid, sb::FUnknown::iid) || sameIid(iid, I::iid)) {
    self->addRef();
    *obj = self;
    return sb::kResultOk;
  }
  *obj = nullptr;
  return sb::kNoInterface;
}

}  // namespace

// The limit is the 128 units of a String128, which keeps the read inside the array.
std::string utf8(const sv::TChar* text) {
  return vorlano::vst3::utf16ToUtf8(vorlano::vst3::boundedText(text, 128));
}

// ---- HandlerRecorder -----------------------------------------------------------------------------

sb::tresult PLUGIN_API HandlerRecorder::queryInterface(const sb::TUID iid, void** obj) {
  return answer<sv::IComponentHandler>(this, iid, obj);
}

// Stamps the thread here, because this still runs on the plug-in's calling thread. The lock ends
// before the notification, so a woken waiter does not run straight into a held mutex.
void HandlerRecorder::record(HostEdit edit) {
  edit.thread = std::this_thread::get_id();
  {
    std::lock_guard lock(mutex_);
    edits_.push_back(edit);
  }
  changed_.notify_all();
}

sb::tresult PLUGIN_API HandlerRecorder::beginEdit(sv::ParamID id) {
  record({HostEdit::Begin, id, 0});
  return sb::kResultOk;
}
sb::tresult PLUGIN_API HandlerRecorder::performEdit(sv::ParamID id, sv::ParamValue value) {
  record({HostEdit::Perform, id, value});
  return sb::kResultOk;
}
sb::tresult PLUGIN_API HandlerRecorder::endEdit(sv::ParamID id) {
  record({HostEdit::End, id, 0});
  return sb::kResultOk;
}
sb::tresult PLUGIN_API HandlerRecorder::restartComponent(sb::int32 flags) {
  // There is no parameter for a restart, so the ID is 0 and the flags travel in the value field.
  record({HostEdit::Restart, 0, double(flags)});
  return sb::kResultOk;
}

// Returns a copy taken under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<HostEdit> HandlerRecorder::edits() const {
  std::lock_guard lock(mutex_);
  return edits_;
}

void HandlerRecorder::clear() {
  std::lock_guard lock(mutex_);
  edits_.clear();
}

// The condition is tested at once and again after each recorded edit, with mutex_ held. It must
// therefore look only at the list it is given: calling edits() or clear() on this recorder from
// inside it would lock the same mutex twice.
bool HandlerRecorder::waitFor(const std::function<bool(const std::vector<HostEdit>&)>& done,
                              std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return done(edits_); });
}

// ---- MemoryStream ----------------------------------------------------------------------------------

sb::tresult PLUGIN_API MemoryStream::queryInterface(const sb::TUID iid, void** obj) {
  return answer<sb::IBStream>(this, iid, obj);
}

sb::tresult PLUGIN_API MemoryStream::read(void* buffer, sb::int32 numBytes, sb::int32* numBytesRead) {
  if (buffer == nullptr || numBytes < 0) return sb::kInvalidArgument;
  // The inner min stops the unsigned subtraction from wrapping after a seek past the end. With 10
  // bytes and the position at 8, a request for 4 gives 2; with readChunk 1 it gives 1. At the end
  // the call still succeeds with 0 bytes, so callers must look at numBytesRead.
  size_t n = std::min(size_t(numBytes), bytes_.size() - std::min(pos_, bytes_.size()));
  if (readChunk > 0) n = std::min(n, readChunk);
  if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, n);
  pos_ += n;
  if (numBytesRead != nullptr) *numBytesRead = sb::int32(n);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API MemoryStream::write(void* buffer, sb::int32 numBytes,
                                           sb::int32* numBytesWritten) {
  if (buffer == nullptr || numBytes < 0) return sb::kInvalidArgument;
  // Overwrites in place and grows only when the write passes the end. After a seek beyond the end
  // the gap is filled with zeros: 4 bytes, position 6 and a write of 2 give 8 bytes, with bytes 4
  // and 5 zero.
  if (pos_ + size_t(numBytes) > bytes_.size()) bytes_.resize(pos_ + size_t(numBytes));
  std::memcpy(bytes_.data() + pos_, buffer, size_t(numBytes));
  pos_ += size_t(numBytes);
  if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
  return sb::kResultOk;
}

// Modes other than current and end count from the start. A target before 0 is refused and the
// position stays; a target past the end is accepted, and read() and write() handle it.
sb::tresult PLUGIN_API MemoryStream::seek(sb::int64 pos, sb::int32 mode, sb::int64* result) {
  sb::int64 base = 0;
  if (mode == sb::IBStream::kIBSeekCur) base = sb::int64(pos_);
  if (mode == sb::IBStream::kIBSeekEnd) base = sb::int64(bytes_.size());
  const sb::int64 target = base + pos;
  if (target < 0) return sb::kInvalidArgument;
  pos_ = size_t(target);
  if (result != nullptr) *result = target;
  return sb::kResultOk;
}

sb::tresult PLUGIN_API MemoryStream::tell(sb::int64* pos) {
  if (pos == nullptr) return sb::kInvalidArgument;
  *pos = sb::int64(pos_);
  return sb::kResultOk;
}

// ---- parameter changes and events ------------------------------------------------------------------------

sb::tresult PLUGIN_API ParamQueue::queryInterface(const sb::TUID iid, void** obj) {
  return answer<sv::IParamValueQueue>(this, iid, obj);
}

sb::tresult PLUGIN_API ParamQueue::getPoint(sb::int32 index, sb::int32& sampleOffset,
                                            sv::ParamValue& value) {
  if (index < 0 || index >= count_) return sb::kInvalidArgument;
  sampleOffset = offsets_[index];
  value = values_[index];
  return sb::kResultOk;
}

// Points are kept in the order they are added, without sorting or merging equal offsets, so the
// caller must add them in time order. A full queue returns kResultFalse and leaves index alone.
sb::tresult PLUGIN_API ParamQueue::addPoint(sb::int32 sampleOffset, sv::ParamValue value,
                                            sb::int32& index) {
  if (count_ >= kCapacity) return sb::kResultFalse;
  offsets_[count_] = sampleOffset;
  values_[count_] = value;
  index = count_++;
  return sb::kResultOk;
}

sb::tresult PLUGIN_API ParameterChanges::queryInterface(const sb::TUID iid, void** obj) {
  return answer<sv::IParameterChanges>(this, iid, obj);
}

// The pointer leads into this object's own array: the caller does not own it, and the slot is
// reused after clear().
sv::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(sb::int32 index) {
  return index >= 0 && index < count_ ? &queues_[index] : nullptr;
}

// One parameter has at most one queue: a repeated ID gets the existing queue with its points
// intact. Null means that all slots are taken by other parameters.
sv::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const sv::ParamID& id,
                                                                    sb::int32& index) {
  for (sb::int32 i = 0; i < count_; ++i) {
    if (queues_[i].getParameterId() == id) {
      index = i;
      return &queues_[i];
    }
  }
  if (count_ >= kCapacity) return nullptr;
  // clear() resets only the number of queues, so a reused slot still holds its former ID and
  // points until this reset.
  queues_[count_].reset(id);
  index = count_;
  return &queues_[count_++];
}

// index serves twice, first for the queue's place and then for the point's, and both are dropped.
// If the queue is full the point is not stored and the result is false.
bool ParameterChanges::add(sv::ParamID id, sb::int32 offset, sv::ParamValue value) noexcept {
  sb::int32 index = 0;
  sv::IParamValueQueue* queue = addParameterData(id, index);
  return queue != nullptr && queue->addPoint(offset, value, index) == sb::kResultOk;
}

sb::tresult PLUGIN_API EventList::queryInterface(const sb::TUID iid, void** obj) {
  return answer<sv::IEventList>(this, iid, obj);
}

sb::tresult PLUGIN_API EventList::getEvent(sb::int32 index, sv::Event& e) {
  if (index < 0 || index >= count_) return sb::kInvalidArgument;
  e = events_[index];
  return sb::kResultOk;
}

// Stores a copy of the event structure at the end, in call order and not sorted by offset. A full
// list drops the event and returns kResultFalse.
sb::tresult PLUGIN_API EventList::addEvent(sv::Event& e) {
  if (count_ >= kCapacity) return sb::kResultFalse;
  events_[count_++] = e;
  return sb::kResultOk;
}

bool EventList::noteOn(sb::int32 offset, int channel, int pitch, float velocity) noexcept {
  sv::Event e{};
  e.sampleOffset = offset;
  e.type = sv::Event::kNoteOnEvent;
  e.noteOn.channel = sb::int16(channel);
  e.noteOn.pitch = sb::int16(pitch);
  e.noteOn.velocity = velocity;
  // In VST 3 a note ID of -1 means that none is given, so a note-off is matched to its note by
  // channel and pitch.
  e.noteOn.noteId = -1;
  return addEvent(e) == sb::kResultOk;
}

bool EventList::noteOff(sb::int32 offset, int channel, int pitch) noexcept {
  sv::Event e{};
  e.sampleOffset = offset;
  e.type = sv::Event::kNoteOffEvent;
  e.noteOff.channel = sb::int16(channel);
  e.noteOff.pitch = sb::int16(pitch);
  e.noteOff.noteId = -1;
  return addEvent(e) == sb::kResultOk;
}

// ---- RunLoop -------------------------------------------------------------------------------------------

sb::tresult PLUGIN_API RunLoop::queryInterface(const sb::TUID iid, void** obj) {
  return answer<sb::Linux::IRunLoop>(this, iid, obj);
}

// The handler is kept as a plain pointer with no reference added, so it must stay alive until it
// is unregistered. One handler may be registered for several descriptors.
sb::tresult PLUGIN_API RunLoop::registerEventHandler(sb::Linux::IEventHandler* handler,
                                                     sb::Linux::FileDescriptor fd) {
  if (handler == nullptr || fd < 0) return sb::kInvalidArgument;
  fds_.push_back({handler, fd});
  return sb::kResultOk;
}

// Removes the handler from every descriptor it was registered for, and returns kResultFalse when
// there was none.
sb::tresult PLUGIN_API RunLoop::unregisterEventHandler(sb::Linux::IEventHandler* handler) {
  const auto before = fds_.size();
  std::erase_if(fds_, [handler](const Fd& f) { return f.handler == handler; });
  return fds_.size() != before ? sb::kResultOk : sb::kResultFalse;
}

sb::tresult PLUGIN_API RunLoop::registerTimer(sb::Linux::ITimerHandler* handler,
                                              sb::Linux::TimerInterval milliseconds) {
  if (handler == nullptr) return sb::kInvalidArgument;
  // An interval of 0 is raised to 1 ms. The first call comes one full interval after registration,
  // not at the next pump.
  const auto interval = std::chrono::milliseconds(std::max<sb::Linux::TimerInterval>(milliseconds, 1));
  timers_.push_back({handler, interval, std::chrono::steady_clock::now() + interval});
  return sb::kResultOk;
}

sb::tresult PLUGIN_API RunLoop::unregisterTimer(sb::Linux::ITimerHandler* handler) {
  const auto before = timers_.size();
  std::erase_if(timers_, [handler](const Timer& t) { return t.handler == handler; });
  return timers_.size() != before ? sb::kResultOk : sb::kResultFalse;
}

namespace {

// A descriptor that fstat cannot examine counts as no socket, so a sockets-only pump passes over
// it.
bool isSocket(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

int RunLoop::pumpReadable(bool socketsOnly) {
  int calls = 0;
  // Handlers may unregister themselves while called: work on copies.
  const std::vector<Fd> fds = fds_;
  for (const Fd& f : fds) {
    if (socketsOnly && !isSocket(f.fd)) continue;
    // A timeout of 0 only looks and does not wait. Each descriptor is polled just before its own
    // call, so data already consumed by an earlier handler is not reported again.
    pollfd p{f.fd, POLLIN, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0) {
      f.handler->onFDIsSet(f.fd);
      ++calls;
    }
  }
  return calls;
}

int RunLoop::pumpSockets() { return pumpReadable(true); }

// Descriptors are served before timers. The due handlers are gathered first, because onTimer() may
// register or unregister timers and so change timers_ during the walk.
int RunLoop::pump() {
  int calls = pumpReadable(false);
  const auto now = std::chrono::steady_clock::now();
  std::vector<sb::Linux::ITimerHandler*> due;
  for (Timer& t : timers_) {
    if (t.next <= now) {
      due.push_back(t.handler);
      // The next time counts from now, so missed ticks are dropped: a 10 ms timer pumped 35 ms
      // late fires once and is due again 10 ms later.
      t.next = now + t.interval;
    }
  }
  for (auto* handler : due) {
    handler->onTimer();
    ++calls;
  }
  return calls;
}

// The condition is tested before the clock, so one that already holds returns true without
// pumping, even with a timeout of 0. The deadline is checked between pumps and does not cut a
// running handler short.
bool RunLoop::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// ---- host context and frame -------------------------------------------------------------------------------

sb::tresult PLUGIN_API HostApplication::queryInterface(const sb::TUID iid, void** obj) {
  // The reference for the run loop is counted on the loop itself, so it shows in the loop's held()
  // and not in this object's.
  if (obj != nullptr && loop_ != nullptr && sameIid(iid, sb::Linux::IRunLoop::iid)) {
    return loop_->queryInterface(iid, obj);
  }
  return answer<sv::IHostApplication>(this, iid, obj);
}

sb::tresult PLUGIN_API HostApplication::getName(sv::String128 name) {
  vorlano::vst3::copyUtf8ToUtf16("vorlano-host", name, 128);
  return sb::kResultOk;
}

// Offers no host-made objects; the output is cleared so that a plug-in testing only the pointer
// sees null.
sb::tresult PLUGIN_API HostApplication::createInstance(sb::TUID, sb::TUID, void** obj) {
  if (obj != nullptr) *obj = nullptr;
  return sb::kNotImplemented;
}

sb::tresult PLUGIN_API PlugFrame::queryInterface(const sb::TUID iid, void** obj) {
  if (obj != nullptr && loop_ != nullptr && sameIid(iid, sb::Linux::IRunLoop::iid)) {
    return loop_->queryInterface(iid, obj);
  }
  return answer<sb::IPlugFrame>(this, iid, obj);
}

// The caller owns the returned view and must release it. The frame is set before the view is
// handed back, so the view can reach the run loop through it by the time attached() is called. The
// frame must stay alive until the view is given another frame or null.
sb::IPlugView* createEditorView(sv::IEditController& controller, PlugFrame& frame, std::string& error) {
  sb::IPlugView* view = controller.createView(sv::ViewType::kEditor);
  if (view == nullptr) {
    error = "the plug-in has no editor view";
    return nullptr;
  }
  view->setFrame(&frame);
  return view;
}

}  // namespace vorlano::host
