/*
 * Opens a plug-in's editor inside a host view and takes it down again in order. open() sets up
 * frame, view, window and parent before attach(), and each early return destroys the half-built
 * object, whose destructor accepts a null view.
 */
#include "tools/host/EditorWindow.h"

namespace vorlano::host {

std::unique_ptr<EditorWindow> EditorWindow::open(sv::IEditController& controller, RunLoop* loop,
                                                 std::string& error, double scale) {
  std::unique_ptr<EditorWindow> w(new EditorWindow);
  w->frame_ = std::make_unique<PlugFrame>(loop);
  w->view_ = createEditorView(controller, *w->frame_, error);
  if (w->view_ == nullptr) return nullptr;
  sb::ViewRect rect{};
  if (w->view_->getSize(&rect) != sb::kResultOk || rect.getWidth() <= 0 || rect.getHeight() <= 0) {
    error = "the plug-in's editor has no size";
    return nullptr;
  }
  w->size_ = {double(rect.getWidth()), double(rect.getHeight())};
  w->window_ = std::make_unique<ui::Window>(w->size_, scale);
  w->parent_ = std::make_shared<ui::View>(ui::Rect{{0, 0}, w->size_});
  w->window_->contentView()->addSubview(w->parent_);
  if (!w->attach()) {
    error = "the plug-in's editor refused the host's view";
    return nullptr;
  }
  return w;
}

EditorWindow::~EditorWindow() {
  if (view_ == nullptr) return;
  // The view lets go of its parent and frame while both still exist, since the members are
  // destroyed only after this body.
  view_->removed();
  view_->setFrame(nullptr);
  view_->release();
}

std::shared_ptr<ui::View> EditorWindow::editor() const {
  const auto& subs = parent_->subviews();
  return subs.empty() ? nullptr : subs.front();
}

void EditorWindow::detach() { view_->removed(); }

bool EditorWindow::attach() { return view_->attached(parent_.get(), "NSView") == sb::kResultOk; }

// Only the parent moves: window() and render() stay with the first window.
void EditorWindow::moveTo(ui::Window& other) { other.contentView()->addSubview(parent_); }

}  // namespace vorlano::host
