// A plug-in's editor opened the way a host opens one, in a headless window of the platform's
// user-interface layer: createView("editor"), the host's frame, then attached() with a parent
// view of the window for the "NSView" platform type (a ui::View*, into which the plug-in adds its
// panel at the origin). The window has the editor's fixed size (getSize).
//
// The panel is the plug-in's own view, drawn and driven by the bundle's code; this program only
// hands it events through the window and renders the window. Views of a bundle must be let go
// before the bundle's module is closed.
//
// Owned by its caller; main thread only. The editor controller must outlive it.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "tools/host/libvst3host/HostObjects.h"

namespace vorlano::host {

class EditorWindow {
 public:
  // Null with `error` set when the plug-in gives no view, no size or refuses the parent. `loop`
  // (may be null) is offered through the frame; `scale` is the window's backing scale.
  static std::unique_ptr<EditorWindow> open(sv::IEditController& controller, RunLoop* loop, std::string& error,
                                            double scale = 1);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  sb::IPlugView& view() const noexcept { return *view_; }
  ui::Window& window() const noexcept { return *window_; }
  // The host's view the editor sits in; it fills the window.
  ui::View& parent() const noexcept { return *parent_; }
  // The plug-in's panel while it is attached, else null.
  std::shared_ptr<ui::View> editor() const;
  ui::Size size() const noexcept { return size_; }

  // removed() / attached() again.
  void detach();
  bool attach();
  // Moves the parent view, with the editor in it, into another window.
  void moveTo(ui::Window& other);

  ui::Snapshot render() { return window_->render(); }

 private:
  EditorWindow() = default;
  sb::IPlugView* view_ = nullptr;
  std::unique_ptr<PlugFrame> frame_;
  std::unique_ptr<ui::Window> window_;
  std::shared_ptr<ui::View> parent_;
  ui::Size size_{};
};

}  // namespace vorlano::host
