// Panel: the root view of every editor, the base of `<Product>Panel_vst3`. It holds the
// component instance the editor controls (not owned; the host closes the editor before the
// plug-in) and the refresh timer, and offers the pieces every product's layout uses: the logo,
// the knob builder and the animation clock.
//
// Lifecycle. The product's constructor lays out its child views and ends by calling refresh()
// once, so the first frame shows the current values. The timer exists exactly while the panel is
// in a window: entering a window (or moving to another) replaces it, leaving stops it, and the
// destructor stops it again. While in a window the panel also holds the module's clock
// (ModuleClock.h), which moves the run loop when the panel lives in a bundle. On every fire,
// refresh() runs only while the window is visible (a minimised or fully covered editor costs
// nothing); a fire after the panel is gone only invalidates the timer.
//
// What a product's refresh() does: read every parameter and its status property, compare with
// the values it saw last (`_seen`), redraw the affected controls, and advance its animation with
// animationStep(). Controls never poll by themselves: this timer is the editor's only clock.
//
// Flipped (top-left origin). Made with std::make_shared (the timer holds it weakly). Main thread
// only, like the timer and the run loop it lives on.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "framework/editor/AnimationClock.h"
#include "framework/editor/Gesture.h"
#include "platform/audio_toolbox.h"
#include "platform/ui/color.h"
#include "platform/ui/controls.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/view.h"

namespace vorlano::editor {

constexpr double kRefreshInterval = 0.04;      // most editors
constexpr double kFastRefreshInterval = 1.0 / 30;  // the percussion and kalimba editors

class Panel : public ui::View {
 public:
  Panel(AudioUnit au, ui::Size size, double refreshInterval);
  ~Panel() override;

  AudioUnit au() const { return au_; }
  double refreshInterval() const { return interval_; }
  // The running timer, null while the panel is in no window.
  const std::shared_ptr<ui::Timer>& timer() const { return timer_; }

  // The product's timer work.
  virtual void refresh() = 0;

  bool isFlipped() const override { return true; }
  void viewDidMoveToWindow() override;

  // The animation time this tick adds: the media clock through the panel's AnimationClock, at
  // 8 % while the system asks to reduce motion.
  double animationStep();

  // The maker's logo (the embedded PNG) in an image view at `frame`, added as a subview.
  std::shared_ptr<ui::ImageView> addLogo(const ui::Rect& frame);

  // The knob builder: a K (a Knob) at `frame` bound to `param` with the label, the tint written
  // 0xRRGGBB and the radius, set up and added as a subview.
  template <class K>
  std::shared_ptr<K> knob(AudioUnitParameterID param, std::string label, uint32_t tint, double radius,
                          const ui::Rect& frame) {
    auto k = std::make_shared<K>(frame);
    k->setAu(au_);
    k->setParam(param);
    k->setLabel(std::move(label));
    k->setTint(ui::Color::rgb(tint));
    k->setRadius(radius);
    k->setup();
    addSubview(k);
    return k;
  }

  // The pill builder: a P (a Pill) at `frame` standing for `index` of `param`, with the label and
  // the tint written 0xRRGGBB, added as a subview.
  template <class P>
  std::shared_ptr<P> pill(AudioUnitParameterID param, int index, std::string label, uint32_t tint,
                          const ui::Rect& frame) {
    auto p = std::make_shared<P>(frame);
    p->setAu(au_);
    p->setParam(param);
    p->setIndex(index);
    p->setLabel(std::move(label));
    p->setTint(ui::Color::rgb(tint));
    addSubview(p);
    return p;
  }

  // Marks every control among the subviews (knobs, pills, buttons, randomisers) for display.
  void redrawControls();

 protected:
  AudioUnit au_;
  std::shared_ptr<ui::Timer> timer_;
  double interval_;
  AnimationClock clock_;

 private:
  void holdClock(bool hold);
  bool holdsClock_ = false;
};

// The logo view every panel shows: the embedded 192 × 192 PNG scaled proportionally up or down,
// tool tip and accessibility label "VORLANO".
std::shared_ptr<ui::ImageView> makeLogoView(const ui::Rect& frame);

// What refresh() does first: reads parameters 0 … N − 1 and stores them in `seen`; true when any
// differs from what `seen` held (exactly; a NaN always counts as a change).
template <class T, size_t N>
bool pollParameters(AudioUnit au, std::array<T, N>& seen) {
  bool changed = false;
  for (size_t i = 0; i < N; ++i) {
    const T now = T(readParameter(au, AudioUnitParameterID(i)));
    changed = changed || !(now == seen[i]) || std::isnan(double(now));
    seen[i] = now;
  }
  return changed;
}

// Whether a window shows its content: visible in its occlusion state. A null window does not.
bool windowVisible(const ui::Window* window) noexcept;

}  // namespace vorlano::editor
