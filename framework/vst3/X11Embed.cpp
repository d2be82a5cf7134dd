#include "framework/vst3/X11Embed.h"

#include <atomic>

#include "platform/ui/run_loop.h"
#include "platform/ui/view.h"
#include "platform/ui/x11/embedded_window.h"

namespace vorlano::vst3 {

// One object answers both host interfaces. It outlives its X11Embed while the host holds it.
struct X11Embed::Handler final : sb::Linux::IEventHandler, sb::Linux::ITimerHandler {
  std::atomic<sb::int32> refs{1};
  X11Embed* owner = nullptr;  // null once the embed is gone

  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override {
    if (obj == nullptr) return sb::kInvalidArgument;
    if (sameIid(iid, sb::FUnknown::iid) || sameIid(iid, sb::Linux::IEventHandler::iid)) {
      *obj = static_cast<sb::Linux::IEventHandler*>(this);
    } else if (sameIid(iid, sb::Linux::ITimerHandler::iid)) {
      *obj = static_cast<sb::Linux::ITimerHandler*>(this);
    } else {
      *obj = nullptr;
      return sb::kNoInterface;
    }
    addRef();
    return sb::kResultOk;
  }
  sb::uint32 PLUGIN_API addRef() override { return sb::uint32(refs.fetch_add(1) + 1); }
  sb::uint32 PLUGIN_API release() override {
    const sb::int32 left = refs.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return sb::uint32(left);
  }
  void PLUGIN_API onFDIsSet(sb::Linux::FileDescriptor) override {
    if (owner != nullptr) owner->onEvents();
  }
  void PLUGIN_API onTimer() override {
    if (owner == nullptr) return;
    // The turn runs main-queue work that calls the host, and a host may close the editor right
    // there: this handler stays alive to the end of the call, and the window is drawn only if it
    // is still there.
    addRef();
    ui::RunLoop& loop = ui::RunLoop::main();
    loop.advanceByRealTime();
    if (owner != nullptr) owner->redraw();
    release();
  }
};

std::unique_ptr<X11Embed> X11Embed::open(unsigned long parent, std::shared_ptr<ui::View> editor, double scale,
                                         sb::Linux::IRunLoop* loop) {
  std::unique_ptr<X11Embed> e(new X11Embed);
  e->window_ = ui::x11::EmbeddedWindow::create(parent, std::move(editor), scale);
  if (e->window_ == nullptr) return nullptr;
  e->handler_ = new Handler;
  e->handler_->owner = e.get();
  e->fires_ = ui::RunLoop::main().fireCount();
  e->setRunLoop(loop);
  return e;
}

X11Embed::~X11Embed() {
  setRunLoop(nullptr);
  if (handler_ != nullptr) {
    handler_->owner = nullptr;
    handler_->release();
  }
  window_.reset();
}

void X11Embed::setRunLoop(sb::Linux::IRunLoop* loop) {
  if (loop == loop_) return;
  if (loop_ != nullptr) {
    loop_->unregisterEventHandler(handler_);
    loop_->unregisterTimer(handler_);
    loop_->release();
  }
  loop_ = loop;
  if (loop_ == nullptr) return;
  loop_->addRef();
  loop_->registerEventHandler(handler_, window_->connectionFd());
  loop_->registerTimer(handler_, kX11TickMilliseconds);
  onEvents();  // what arrived before anyone watched the descriptor
}

void X11Embed::setScale(double scale) { window_->setScale(scale); }

void X11Embed::onEvents() { window_->processEvents(); }

void X11Embed::redraw() {
  const unsigned long long fires = ui::RunLoop::main().fireCount();
  window_->update(fires != fires_);
  fires_ = fires;
}

}  // namespace vorlano::vst3
