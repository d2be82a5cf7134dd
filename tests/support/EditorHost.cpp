/*
 * Plays the host's part for an editor test. Mouse and wheel events go in through the headless
 * window, and the edits they cause are read back from the handler, usually after pumping the run
 * loop. The accessors that dereference the instance or the editor need ok() to hold first.
 * Splitting the edits into gestures needs no host, only the recorded list.
 */
#include "tests/support/EditorHost.h"

#include <thread>

namespace vorlano::test {

using namespace std::chrono_literals;

EditorHost::EditorHost(Module& module, double scale, const std::function<void(vorlano::host::Instance&)>& prepare,
                       bool offerLoop)
    : context_(offerLoop ? &loop_ : nullptr) {
  instance_ = vorlano::host::Instance::createStarted(*module.factory(), &context_, &handler_, error_);
  if (!instance_) return;
  if (prepare) prepare(*instance_);
  editor_ = vorlano::host::EditorWindow::open(instance_->controller(), offerLoop ? &loop_ : nullptr, error_, scale);
}

EditorHost::~EditorHost() {
  // The editor was opened on the instance's controller, so it goes first. The pump sits between
  // the two resets so that leftover work runs while the instance still exists.
  editor_.reset();
  loop_.pump();  // whatever the editor left on the main queue
  instance_.reset();
}

void EditorHost::mouseDown(ui::Point p, unsigned modifiers, int clickCount) {
  window().mouseDown(toWindow(p), modifiers, clickCount);
}

void EditorHost::mouseDragged(ui::Point p, unsigned modifiers) { window().mouseDragged(toWindow(p), modifiers); }

void EditorHost::mouseUp(ui::Point p, unsigned modifiers) { window().mouseUp(toWindow(p), modifiers); }

void EditorHost::click(ui::Point p, unsigned modifiers, int clickCount) {
  mouseDown(p, modifiers, clickCount);
  mouseUp(p, modifiers);
}

void EditorHost::drag(ui::Point from, double up, unsigned modifiers, int steps) {
  mouseDown(from, modifiers);
  // Panel y grows downwards, hence the minus: with `up` 30 and 3 steps the moves land 10, 20 and
  // 30 points higher, the last one where the button is released.
  for (int i = 1; i <= steps; ++i) mouseDragged({from.x, from.y - up * i / steps}, modifiers);
  mouseUp({from.x, from.y - up}, modifiers);
}

void EditorHost::wheel(ui::Point p, double deltaY, bool precise) { window().scrollWheel(toWindow(p), deltaY, precise); }

ui::View* EditorHost::element(std::string_view label) const {
  for (ui::View* v : window().accessibilityElements())
    if (v->accessibilityLabel() == label) return v;
  return nullptr;
}

bool EditorHost::waitForEnds(int count) {
  return pumpUntil(
      [&] {
        // Counts the whole recording, not just new arrivals, so ends left from an earlier action
        // count too unless clearEdits() came first.
        int ends = 0;
        for (const HostEdit& e : handler_.edits()) ends += e.kind == HostEdit::End;
        return ends >= count;
      },
      5s);
}

bool EditorHost::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return loop_.pumpUntil(done, timeout);
}

void EditorHost::pumpFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // The timeout is a second longer than the duration, so the clock condition normally ends the
  // pump.
  loop_.pumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration + 1s);
}

std::vector<HostGesture> gesturesOf(const std::vector<HostEdit>& edits, std::string& problem) {
  std::vector<HostGesture> out;
  problem.clear();
  bool open = false;
  for (const HostEdit& e : edits) {
    const std::string at = " (parameter " + std::to_string(e.id) + ")";
    switch (e.kind) {
      case HostEdit::Begin:
        if (open) problem += "a begin inside a gesture" + at + "; ";
        // A begin inside a gesture still starts a new entry, and later performs are matched
        // against that one.
        out.push_back({e.id, {}});
        open = true;
        break;
      case HostEdit::Perform:
        if (!open || out.back().id != e.id) {
          problem += "a perform outside its gesture" + at + "; ";
        } else {
          out.back().performs.push_back(e.value);
        }
        break;
      case HostEdit::End:
        if (!open || out.back().id != e.id) problem += "an end without its begin" + at + "; ";
        // An end of the wrong parameter closes the gesture too: begin 1, end 2, end 1 reports two
        // bad ends and no gesture left open.
        open = false;
        break;
      case HostEdit::Restart:
        problem += "a restart request; ";
        break;
    }
  }
  if (open) problem += "a gesture left open; ";
  return out;
}

}  // namespace vorlano::test
