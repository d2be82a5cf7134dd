#include "platform/ui/open_panel.h"

#include "platform/dispatch.h"

namespace ui {

namespace {

struct PanelState {
  OpenPanel::Responder responder;
  unsigned presented = 0;
  std::weak_ptr<OpenPanel> last;
  std::vector<std::shared_ptr<OpenPanel>> showing;  // open panels stay alive, as on screen
};

PanelState& state() {
  static auto* s = new PanelState;
  return *s;
}

}  // namespace

std::shared_ptr<OpenPanel> OpenPanel::openPanel() { return std::shared_ptr<OpenPanel>(new OpenPanel); }

void OpenPanel::begin(Completion completion) {
  if (open_) return;
  open_ = true;
  url_.reset();
  completion_ = std::move(completion);
  ++state().presented;
  state().last = weak_from_this();
  state().showing.push_back(shared_from_this());
  dispatch_async(dispatch_get_main_queue(), [self = shared_from_this()] {
    if (self->open_ && state().responder) self->respond(state().responder(*self));
  });
}

void OpenPanel::respond(std::optional<std::string> chosen) {
  if (!open_) return;
  open_ = false;
  const auto keep = shared_from_this();
  auto& showing = state().showing;
  std::erase(showing, keep);
  bool ok = chosen && !chosen->empty();
  if (ok && !types_.empty()) {
    bool conforms = false;
    for (const auto& t : types_) conforms = conforms || t.conformsFile(*chosen);
    ok = conforms;
  }
  if (ok) url_ = std::move(chosen);
  Completion done = std::move(completion_);
  completion_ = nullptr;
  if (done) done(ok ? Response::OK : Response::Cancel);
}

void OpenPanel::setResponder(Responder r) { state().responder = std::move(r); }
unsigned OpenPanel::presentedCount() { return state().presented; }
std::shared_ptr<OpenPanel> OpenPanel::lastPresented() { return state().last.lock(); }

}  // namespace ui
