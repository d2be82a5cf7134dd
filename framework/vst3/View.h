// View: the bridge's IPlugView, one per createView("editor"). It holds a reference to its Plug (so
// the component outlives a host that releases the plug-in first), the host's frame, and the
// editor view that the product's view-factory class (found by name in the module's class registry,
// platform/ui/view_registry.h) made for the component instance, if the bundle has one. The editor
// has a fixed size. Two platform types: "NSView", whose parent is a ui::View of the host (our
// headless window), and "X11EmbedWindowID", whose parent is the host's X11 window ID; there the
// editor lives in a child window of its own (X11Embed.h), destroyed by removed().
//
// Content scale (IPlugViewContentScaleSupport): the factor the host gives (1 or 2 for the
// panels' drawing; anything from 0.5 to 4 is taken) multiplies the size getSize and
// checkSizeConstraint report and the X11 window's pixels; a change while attached resizes the
// window and asks the frame to resize. Hosts call in any order: attached before setFrame (the
// editor starts moving once the frame's run loop is known), getSize before attached, scale
// before or after.
//
// While the host's frame offers a run loop, the module's main queue is drained on it
// (MainQueuePump.h); without one, the view's calls are host calls like the plug-in's
// (Plug::HostCall). Either way editor gestures reach the host on its UI thread. The X11 window's
// descriptor and refresh timer are registered on the frame's run loop too.
//
// Main thread only, apart from reference counting.
#pragma once

#include <atomic>
#include <memory>

#include "framework/vst3/Sdk.h"
#include "platform/ui/view.h"

namespace vorlano::vst3 {

class Plug;

class X11Embed;

// The platform types of the host views an editor can be placed in (X11EmbedWindowID: X11Embed.h).
constexpr char kPlatformTypeNSView[] = "NSView";

class View final : public sb::IPlugView, public sb::IPlugViewContentScaleSupport {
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
  sb::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

  // The X11 window while attached to one (tests reach the platform window through it).
  X11Embed* x11() const noexcept { return x11_.get(); }

 private:
  ~View();
  void fillSize(sb::ViewRect& rect) const noexcept;

  std::atomic<sb::int32> refCount_{1};
  Plug& plug_;
  sb::IPlugFrame* plugFrame_ = nullptr;
  std::shared_ptr<ui::View> editorView_;
  std::unique_ptr<X11Embed> x11_;
  double scale_ = 1;
};

}  // namespace vorlano::vst3
