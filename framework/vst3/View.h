// View: the bridge's IPlugView, one per createView("editor"). It holds a reference to its Plug (so
// the component outlives a host that releases the plug-in first), the host's frame, and the
// editor view that the product's view-factory class (found by name in the module's class registry,
// platform/ui/view_registry.h) made for the component instance, if the bundle has one. The editor
// has a fixed size; the host's parent for the "NSView" platform type is a ui::View.
//
// While the host's frame offers a run loop, the module's main queue is drained on it
// (MainQueuePump.h); without one, the view's calls are host calls like the plug-in's
// (Plug::HostCall). Either way editor gestures reach the host on its UI thread.
//
// Main thread only, apart from reference counting.
#pragma once

#include <atomic>
#include <memory>

#include "framework/vst3/Sdk.h"
#include "platform/ui/view.h"

namespace vorlano::vst3 {

class Plug;

// The platform type of the host views an editor can be placed in.
constexpr char kPlatformTypeNSView[] = "NSView";

class View final : public sb::IPlugView {
 public:
  // Takes a reference to `plug`; `editor` may be null.
  View(Plug& plug, std::shared_ptr<ui::View> editor) noexcept;

  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override;
  sb::uint32 PLUGIN_API release() override;

  sb::tresult PLUGIN_API isPlatformTypeSupported(sb::FIDString type) override;
  sb::tresult PLUGIN_API attached(void* parent, sb::FIDString type) override;
  sb::tresult PLUGIN_API removed() override;
  sb::tresult PLUGIN_API onWheel(float distance) override;
  sb::tresult PLUGIN_API onKeyDown(sb::char16 key, sb::int16 keyCode, sb::int16 modifiers) override;
  sb::tresult PLUGIN_API onKeyUp(sb::char16 key, sb::int16 keyCode, sb::int16 modifiers) override;
  sb::tresult PLUGIN_API getSize(sb::ViewRect* size) override;
  sb::tresult PLUGIN_API onSize(sb::ViewRect* newSize) override;
  sb::tresult PLUGIN_API onFocus(sb::TBool state) override;
  sb::tresult PLUGIN_API setFrame(sb::IPlugFrame* frame) override;
  sb::tresult PLUGIN_API canResize() override;
  sb::tresult PLUGIN_API checkSizeConstraint(sb::ViewRect* rect) override;

 private:
  ~View();
  void fillSize(sb::ViewRect& rect) const noexcept;

  std::atomic<sb::int32> refCount_{1};
  Plug& plug_;
  sb::IPlugFrame* plugFrame_ = nullptr;
  std::shared_ptr<ui::View> editorView_;
};

}  // namespace vorlano::vst3
