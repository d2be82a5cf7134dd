/*
 * The editor's root view, whose refresh timer and hold on the module clock both follow its
 * presence in a window. viewDidMoveToWindow sets up or ends the two together, and the destructor
 * releases whatever is still held.
 */
#include "framework/editor/Panel.h"

#include "framework/editor/Control.h"
#include "framework/editor/ModuleClock.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"
#include "platform/ui/workspace.h"
#include "resources/logo/simbolo_png.h"

namespace vorlano::editor {

bool windowVisible(const ui::Window* window) noexcept {
  return window != nullptr && (window->occlusionState() & ui::kOcclusionStateVisible) != 0;
}

Panel::Panel(AudioUnit au, ui::Size size, double refreshInterval)
    : ui::View({0, 0, size.width, size.height}), au_(au), interval_(refreshInterval) {}

Panel::~Panel() {
  if (timer_) timer_->invalidate();
  holdClock(false);
}

// The flag pairs takes with gives: moving from one window straight to another takes nothing more,
// and the destructor gives back only a hold that still stands.
void Panel::holdClock(bool hold) {
  if (hold == holdsClock_) return;
  holdsClock_ = hold;
  if (hold) {
    moduleclock::take();
  } else {
    moduleclock::give();
  }
}

void Panel::viewDidMoveToWindow() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  holdClock(window() != nullptr);
  if (window() == nullptr) return;
  // A strong capture would form a cycle, since the panel owns the timer and the timer owns this
  // callback, and the destructor would never run.
  std::weak_ptr<ui::View> weak = weak_from_this();
  timer_ = ui::Timer::create(interval_, true, [weak](ui::Timer& t) {
    const auto self = weak.lock();
    if (!self) {
      t.invalidate();
      return;
    }
    if (windowVisible(self->window())) static_cast<Panel&>(*self).refresh();
  });
  ui::RunLoop::main().addTimer(timer_);
}

void Panel::redrawControls() {
  // Looks at direct subviews only; a control nested inside another view is not reached.
  for (const auto& v : subviews())
    if (dynamic_cast<Control*>(v.get()) != nullptr) v->setNeedsDisplay(true);
}

double Panel::animationStep() {
  return clock_.step(ui::mediaTime(), ui::accessibilityDisplayShouldReduceMotion());
}

std::shared_ptr<ui::ImageView> Panel::addLogo(const ui::Rect& frame) {
  auto logo = makeLogoView(frame);
  addSubview(logo);
  return logo;
}

std::shared_ptr<ui::ImageView> makeLogoView(const ui::Rect& frame) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(ui::Image::fromPNG(kSimboloPNG, kSimboloPNGSize));
  view->setImageScaling(ui::ImageScaling::ProportionallyUpOrDown);
  view->setToolTip("VORLANO");
  view->setAccessibilityLabel("VORLANO");
  return view;
}

}  // namespace vorlano::editor
