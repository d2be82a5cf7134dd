// The host side of an editor test: a plug-in object of a bundle started as a host starts one,
// its editor opened into a headless window (tools/host/EditorWindow.h), mouse and wheel events
// sent through that window in the panel's own top-left points, and the begin, perform and end
// edits the host receives, recorded by the handler.
//
// The host's run loop is offered to the plug-in through the context and the view's frame, so
// the bundle's main-queue work (the listener that turns gestures into host edits, the module's
// clock that runs the panel's timer) happens only while a test pumps, on the test's thread.
// Without it, that work happens inside the test's own calls into the plug-in.
//
// Also here: splitting recorded edits into gestures, and reading the accessibility elements of
// the panel (a test reaches the plug-in's views only through the host's view tree).
//
// Owned by the test; main thread only. The module must outlive it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/host/EditorWindow.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace vorlano::test {

using vorlano::host::HostEdit;
using vorlano::host::Module;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

class EditorHost {
 public:
  // Starts an object of the module's first class and opens its editor; `prepare` runs between
  // the start and createView (settings the first frame should show). Without `offerLoop` neither
  // the context nor the frame offers the run loop, as in a host that has none. Check ok() after.
  explicit EditorHost(Module& module, double scale = 1,
                      const std::function<void(vorlano::host::Instance&)>& prepare = {}, bool offerLoop = true);
  ~EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  bool ok() const { return editor_ != nullptr; }
  const std::string& error() const { return error_; }
  vorlano::host::Instance& instance() const { return *instance_; }
  sv::IEditController& controller() const { return instance_->controller(); }
  vorlano::host::EditorWindow& editor() const { return *editor_; }
  ui::Window& window() const { return editor_->window(); }
  // The plug-in's panel (null while detached).
  std::shared_ptr<ui::View> panel() const { return editor_->editor(); }

  // ---- events, at points of the panel measured from its top left ----
  void mouseDown(ui::Point p, unsigned modifiers = 0, int clickCount = 1);
  void mouseDragged(ui::Point p, unsigned modifiers = 0);
  void mouseUp(ui::Point p, unsigned modifiers = 0);
  void click(ui::Point p, unsigned modifiers = 0, int clickCount = 1);
  // Mouse down at `from`, `steps` equal moves to `up` points higher (negative: lower), mouse up.
  void drag(ui::Point from, double up, unsigned modifiers = 0, int steps = 3);
  void wheel(ui::Point p, double deltaY, bool precise);

  // The first accessibility element of the window with this label, or null.
  ui::View* element(std::string_view label) const;
  std::string accessibilityText(const ui::View& v) const { return v.accessibilityValue().text; }

  // ---- what the host received ----
  std::vector<HostEdit> edits() const { return handler_.edits(); }
  void clearEdits() { handler_.clear(); }
  // Pumps until `count` end-edits arrived since the last clear; false after 5 s.
  bool waitForEnds(int count);
  // Pumps until `done()` holds; false when `timeout` passed first.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  void pumpFor(std::chrono::milliseconds duration);

 private:
  ui::Point toWindow(ui::Point topLeft) const { return window().pointFromTopLeft(topLeft); }

  vorlano::host::RunLoop loop_;
  vorlano::host::HostApplication context_;
  vorlano::host::HandlerRecorder handler_;
  std::unique_ptr<vorlano::host::Instance> instance_;
  std::unique_ptr<vorlano::host::EditorWindow> editor_;
  std::string error_;
};

// One gesture as the host saw it: a begin, the performs, the end of one parameter.
struct HostGesture {
  sv::ParamID id = 0;
  std::vector<double> performs;
};

// The recorded edits as gestures. Anything else — a perform outside a gesture, a begin inside
// one, an end of another parameter, a gesture left open, a restart — is described in `problem`
// (empty when the edits are only well-formed gestures).
std::vector<HostGesture> gesturesOf(const std::vector<HostEdit>& edits, std::string& problem);

}  // namespace vorlano::test
