/*
 * Shows file panels and brings each answer back to the panel's completion. A panel that begins is
 * registered as showing, then is answered by a responder on a queued turn, by the desktop's
 * chooser on a helper thread, or by a direct call. Helper threads never touch the panel's state:
 * they post their answer to the main queue, where a generation check drops stale ones. Every
 * answer ends in finish, which closes the panel before running the completion.
 */
#include "platform/ui/open_panel.h"

#include <signal.h>

#include <list>
#include <mutex>
#include <thread>

#include "platform/dispatch.h"
#include "platform/ui/file_chooser.h"

namespace ui {

namespace {

struct PanelState {
  OpenPanel::Responder responder;
  bool usesSystemChooser = true;
  unsigned presented = 0;
  std::weak_ptr<OpenPanel> last;
  std::vector<std::shared_ptr<OpenPanel>> showing;  // open panels stay alive, as on screen
};

// Allocated once and never freed, so it can still be used while other statics are being destroyed.
PanelState& state() {
  static auto* s = new PanelState;
  return *s;
}

// The threads of the desktop's choosers. Joined when the program ends or this code is unloaded,
// after the dialogs still showing are closed: no thread may outlive the code it runs.
class ChooserThreads {
 public:
  ChooserThreads() { (void)dispatch_get_main_queue(); }  // built first, so it outlives this
  ~ChooserThreads() {
    std::list<Run> runs;
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
      runs.swap(runs_);
    }
    // The lock is already released here, because each thread needs it once more to finish and
    // joining under it would deadlock.
    for (Run& r : runs) {
      r.stop.requested.store(true);
      // The test for a positive id matters: kill with 0 would signal the whole process group. A
      // chooser with no child yet gets only the stop flag.
      if (const pid_t child = r.stop.child.load(); child > 0) kill(child, SIGTERM);
    }
    for (Run& r : runs) r.thread.join();
  }

  // Runs `request` on a new thread; `deliver` gets the answer on the main queue.
  void start(FileChooserRequest request, std::function<void(FileChooserAnswer)> deliver) {
    std::lock_guard lock(mutex_);
    if (ending_) return;
    prune();
    // List elements keep their address when others are added or erased, and also through the
    // destructor's swap, so the thread may hold this reference.
    Run& run = runs_.emplace_back();
    run.thread = std::thread([this, &run, request = std::move(request), deliver = std::move(deliver)]() mutable {
      FileChooserAnswer answer = runFileChooser(request, run.stop);
      std::lock_guard lock(mutex_);
      // Checked under the lock that sets the ending flag, so no answer is queued once shutdown has
      // begun.
      if (!ending_) dispatch_async(dispatch_get_main_queue(), [deliver = std::move(deliver), answer] { deliver(answer); });
      run.done = true;
    });
  }

 private:
  struct Run {
    std::thread thread;
    FileChooserStop stop;
    bool done = false;  // under mutex_
  };
  // Joins the threads that have answered (they are past their last use of the lock).
  void prune() {
    for (auto it = runs_.begin(); it != runs_.end();) {
      if (!it->done) {
        ++it;
        continue;
      }
      it->thread.join();
      it = runs_.erase(it);
    }
  }
  std::mutex mutex_;
  bool ending_ = false;
  std::list<Run> runs_;
};

ChooserThreads& chooserThreads() {
  static ChooserThreads threads;
  return threads;
}

// The audio label is used only when audio is the single type; a mixed list gets the general one.
std::string filterName(const std::vector<ContentType>& types) {
  return types.size() == 1 && types.front() == ContentType::audio() ? "Áudio" : "Arquivos";
}

}  // namespace

std::shared_ptr<OpenPanel> OpenPanel::openPanel() { return std::shared_ptr<OpenPanel>(new OpenPanel); }

void OpenPanel::begin(Completion completion) {
  if (open_) return;
  open_ = true;
  ++generation_;
  url_.reset();
  completion_ = std::move(completion);
  ++state().presented;
  state().last = weak_from_this();
  state().showing.push_back(shared_from_this());
  if (!state().responder && state().usesSystemChooser) {
    showInSystemChooser();
    return;
  }
  dispatch_async(dispatch_get_main_queue(), [self = shared_from_this()] {
    // Both conditions are tested again because the panel may have been answered, or the responder
    // removed, before this turn came.
    if (self->open_ && state().responder) self->respond(state().responder(*self));
  });
}

void OpenPanel::showInSystemChooser() {
  FileChooserRequest request;
  request.title = message_;
  request.acceptLabel = prompt_;
  for (const auto& t : types_)
    for (auto& p : t.filePatterns()) request.patterns.push_back(std::move(p));
  if (!request.patterns.empty()) request.filterName = filterName(types_);
  chooserThreads().start(std::move(request), [self = shared_from_this(), generation = generation_](
                                                 const FileChooserAnswer& answer) {
    // If showing 1 is answered through respond() and the panel begins again as 2, the chooser's
    // late answer for 1 fails the generation test and leaves 2 open.
    if (!self->open_ || self->generation_ != generation) return;  // answered meanwhile
    switch (answer.kind) {
      case FileChooserAnswer::Kind::Chosen:
        self->respond(answer.path);
        break;
      case FileChooserAnswer::Kind::Cancelled:
        self->respond(std::nullopt);
        break;
      case FileChooserAnswer::Kind::Unavailable:
        // Goes around respond(), which could report this only as a cancel.
        self->finish(Response::Unavailable, std::nullopt);
        break;
    }
  });
}

// An empty path counts as cancel. With no allowed types any other path is accepted; otherwise
// matching one type is enough.
void OpenPanel::respond(std::optional<std::string> chosen) {
  bool ok = chosen && !chosen->empty();
  if (ok && !types_.empty()) {
    bool conforms = false;
    for (const auto& t : types_) conforms = conforms || t.conformsFile(*chosen);
    ok = conforms;
  }
  finish(ok ? Response::OK : Response::Cancel, ok ? std::move(chosen) : std::nullopt);
}

void OpenPanel::finish(Response response, std::optional<std::string> chosen) {
  if (!open_) return;
  open_ = false;
  // The showing list may hold the last reference, so this one keeps the panel alive past the erase
  // and through the completion.
  const auto keep = shared_from_this();
  auto& showing = state().showing;
  std::erase(showing, keep);
  url_ = std::move(chosen);
  // Moved out before the call, with the panel already closed, so the completion can begin the same
  // panel again without its new completion being overwritten.
  Completion done = std::move(completion_);
  completion_ = nullptr;
  if (done) done(response);
}

void OpenPanel::setResponder(Responder r) { state().responder = std::move(r); }
void OpenPanel::setUsesSystemChooser(bool uses) { state().usesSystemChooser = uses; }
unsigned OpenPanel::presentedCount() { return state().presented; }
std::shared_ptr<OpenPanel> OpenPanel::lastPresented() { return state().last.lock(); }

}  // namespace ui
