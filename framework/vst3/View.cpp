/*
 * Places the plug-in's editor in a window the host owns, either as a subview of a native parent or
 * through an X11 embedding. The view holds a reference on its Plug and on the host's frame, and
 * the frame supplies the run loop the embedding uses. Frame and parent may arrive in either order,
 * since both setFrame and attached hand the loop on. The size comes from the editor and the host's
 * scale factor, never from the host's own rectangle.
 */
#include "framework/vst3/View.h"

#include <cstdint>
#include <cstring>

#include "framework/vst3/MainQueuePump.h"
#include "framework/vst3/Plug.h"
#include "framework/vst3/X11Embed.h"
#include "platform/ui/view_registry.h"

namespace vorlano::vst3 {

namespace {

bool isNSView(const char* type) noexcept {
  return type != nullptr && std::strcmp(type, kPlatformTypeNSView) == 0;
}

bool isX11(const char* type) noexcept { return type != nullptr && std::strcmp(type, kPlatformTypeX11) == 0; }

constexpr double kMinScale = 0.5, kMaxScale = 4;

}  // namespace

View::View(Plug& plug, std::shared_ptr<ui::View> editor) noexcept
    : plug_(plug), editorView_(std::move(editor)) {
  // Keeps the Plug alive for as long as the view exists, even if the host drops its own references
  // first.
  plug_.addRef();
}

View::~View() {
  // The embedding goes before the editor it shows, and the Plug is released last, because that may
  // destroy it and the editor was made for its audio unit.
  x11_.reset();
  if (editorView_ != nullptr) editorView_->removeFromSuperview();
  editorView_.reset();
  mainqueue::offerRunLoop(this, nullptr);
  if (plugFrame_ != nullptr) plugFrame_->release();
  plug_.release();
}

sb::tresult PLUGIN_API View::queryInterface(const sb::TUID iid, void** obj) {
  if (obj == nullptr) return sb::kInvalidArgument;
  // FUnknown is answered with the IPlugView base, so repeated queries for it give the same
  // pointer.
  if (sameIid(iid, sb::FUnknown::iid) || sameIid(iid, sb::IPlugView::iid)) {
    addRef();
    *obj = static_cast<sb::IPlugView*>(this);
    return sb::kResultOk;
  }
  if (sameIid(iid, sb::IPlugViewContentScaleSupport::iid)) {
    addRef();
    *obj = static_cast<sb::IPlugViewContentScaleSupport*>(this);
    return sb::kResultOk;
  }
  *obj = nullptr;
  return sb::kNoInterface;
}

sb::uint32 PLUGIN_API View::addRef() { return sb::uint32(refCount_.fetch_add(1) + 1); }

sb::uint32 PLUGIN_API View::release() {
  // The decision rests on the value fetch_sub returned; reading refCount_ again could see another
  // thread's change. After the delete only the local is used.
  const sb::int32 left = refCount_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return sb::uint32(left);
}

sb::tresult PLUGIN_API View::isPlatformTypeSupported(sb::FIDString type) {
  return isNSView(type) || isX11(type) ? sb::kResultOk : sb::kResultFalse;
}

sb::tresult PLUGIN_API View::attached(void* parent, sb::FIDString type) {
  Plug::HostCall call(plug_);
  if (parent == nullptr || editorView_ == nullptr || !(isNSView(type) || isX11(type))) return sb::kResultFalse;
  try {
    x11_.reset();  // attached again without removed: the newest parent wins
    editorView_->setFrameOrigin({0, 0});
    if (isNSView(type)) {
      static_cast<ui::View*>(parent)->addSubview(editorView_);
      return sb::kResultOk;
    }
    // An earlier native attach may have left the editor in another parent.
    editorView_->removeFromSuperview();
    sb::Linux::IRunLoop* loop = mainqueue::runLoopOf(plugFrame_);
    x11_ = X11Embed::open(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)), editorView_, scale_, loop);
    if (loop != nullptr) loop->release();
  } catch (...) {
    // No exception may cross into the host, and a failed attach leaves no embedding behind.
    x11_.reset();
    return sb::kResultFalse;
  }
  return x11_ != nullptr ? sb::kResultOk : sb::kResultFalse;
}

sb::tresult PLUGIN_API View::removed() {
  Plug::HostCall call(plug_);
  // Also valid when nothing is attached. The editor itself is kept, so the host can attach the
  // view again.
  x11_.reset();
  if (editorView_ != nullptr) editorView_->removeFromSuperview();
  return sb::kResultOk;
}

sb::tresult PLUGIN_API View::onWheel(float) { return sb::kResultFalse; }
sb::tresult PLUGIN_API View::onKeyDown(sb::char16, sb::int16, sb::int16) { return sb::kResultFalse; }
sb::tresult PLUGIN_API View::onKeyUp(sb::char16, sb::int16, sb::int16) { return sb::kResultFalse; }

// Callers check editorView_ first. Fractions are cut off: a width of 333 at scale 1.25 gives 416.
void View::fillSize(sb::ViewRect& rect) const noexcept {
  rect.left = 0;
  rect.top = 0;
  const ui::Size size = editorView_->frame().size;
  rect.right = sb::int32(size.width * scale_);
  rect.bottom = sb::int32(size.height * scale_);
}

sb::tresult PLUGIN_API View::getSize(sb::ViewRect* size) {
  Plug::HostCall call(plug_);
  if (size == nullptr || editorView_ == nullptr) return sb::kInvalidArgument;
  fillSize(*size);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API View::onSize(sb::ViewRect*) {
  Plug::HostCall call(plug_);
  return sb::kResultOk;
}
sb::tresult PLUGIN_API View::onFocus(sb::TBool) {
  Plug::HostCall call(plug_);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API View::setFrame(sb::IPlugFrame* frame) {
  Plug::HostCall call(plug_);
  // The new reference is taken before the old one is dropped, so setting the same frame again
  // cannot destroy it in between.
  if (frame != nullptr) frame->addRef();
  if (plugFrame_ != nullptr) plugFrame_->release();
  plugFrame_ = frame;
  mainqueue::offerRunLoop(this, mainqueue::runLoopOf(frame));
  if (x11_ != nullptr) {
    sb::Linux::IRunLoop* loop = mainqueue::runLoopOf(frame);
    x11_->setRunLoop(loop);
    if (loop != nullptr) loop->release();
  }
  return sb::kResultOk;
}

sb::tresult PLUGIN_API View::canResize() { return sb::kResultFalse; }

sb::tresult PLUGIN_API View::checkSizeConstraint(sb::ViewRect* rect) {
  if (rect == nullptr || editorView_ == nullptr) return sb::kInvalidArgument;
  // Whatever size the host proposes is replaced by the fixed one, in line with canResize.
  fillSize(*rect);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API View::setContentScaleFactor(ScaleFactor factor) {
  Plug::HostCall call(plug_);
  // Written as a negation so that NaN is refused too.
  if (!(factor >= kMinScale && factor <= kMaxScale)) return sb::kResultFalse;
  if (double(factor) == scale_) return sb::kResultOk;
  // Stored even with no embedding open, so a later attached opens at this scale. It is set before
  // resizeView, during which the host may ask for the size again.
  scale_ = double(factor);
  if (x11_ != nullptr) {
    x11_->setScale(scale_);
    if (plugFrame_ != nullptr && editorView_ != nullptr) {
      sb::ViewRect rect{};
      fillSize(rect);
      plugFrame_->resizeView(this, &rect);
    }
  }
  return sb::kResultOk;
}

// ---- Plug::createView ------------------------------------------------------------------------------

sb::IPlugView* PLUGIN_API Plug::createView(sb::FIDString name) {
  HostCall call(*this);
  if (name == nullptr || audioUnit_ == nullptr || std::strcmp(name, sv::ViewType::kEditor) != 0) {
    return nullptr;
  }
  try {
    std::shared_ptr<ui::View> editor;
    // Without a registered factory the view is still created, but with no editor: attached and
    // getSize then refuse.
    if (const ui::ViewFactory make = ui::classFromString(std::string(config_.product) + "ViewFactory_vst3")) {
      editor = make(audioUnit_, ui::Size{0, 0});  // every panel has its own fixed size
    }
    return new View(*this, std::move(editor));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace vorlano::vst3
