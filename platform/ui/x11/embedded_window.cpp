/*
 * Shows a Window inside a host's X window and feeds it input, over a display connection of its
 * own. After create, the owner calls processEvents when connectionFd is readable and update on its
 * ticks; both end in handleWaiting, which passes queued events to handle and draws when something
 * is exposed or marked. A frame is rendered into back_ and then copied to front_. Three members
 * carry the state between events: viewable_ gates drawing, dragging_ marks a press whose release
 * is still owed to the views, and restSince_ times the tool tip, with 0 meaning no wait is
 * running.
 */
#include "platform/ui/x11/embedded_window.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/event.h"
#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/view.h"
#include "platform/ui/x11/xdnd.h"

// Xlib last: its macros (None, Bool, Status, ...) would clash with the declarations above.
#include <cairo-xlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XInput2.h>

namespace ui::x11 {

namespace {

constexpr unsigned long kDoubleClickMs = 400;
constexpr int kDoubleClickPixels = 4;
constexpr int64_t kToolTipDelayNs = 750'000'000;
constexpr double kToolTipMovePixels = 3;
constexpr double kPointsPerClick = 10;

int64_t monotonicNs() {
  return int64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// Catches the errors of one connection while it is installed; errors of other connections (the
// host's own) go on to the handler that was there before. Nests.
class ErrorTrap {
 public:
  // The outermost trap installs the handler and picks the watched connection; inner ones just note
  // the error count, so failed() tells about errors since their own start.
  explicit ErrorTrap(Display* d) {
    if (depth_++ == 0) {
      watched_ = d;
      previous_ = XSetErrorHandler(&ErrorTrap::handler);
    }
    before_ = errors_;
  }
  ~ErrorTrap() {
    if (--depth_ == 0) {
      XSetErrorHandler(previous_);
      watched_ = nullptr;
    }
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // X errors arrive asynchronously, so this is conclusive only after a round trip such as XSync.
  bool failed() const { return errors_ != before_; }

 private:
  // Returning lets the program go on after an error, whereas Xlib's default handler ends the
  // process.
  static int handler(Display* d, XErrorEvent* e) {
    if (d == watched_) {
      ++errors_;
      return 0;
    }
    return previous_ != nullptr ? previous_(d, e) : 0;
  }
  static inline int depth_ = 0;
  static inline Display* watched_ = nullptr;
  static inline XErrorHandler previous_ = nullptr;
  static inline unsigned long errors_ = 0;
  unsigned long before_ = 0;
};

unsigned modifiersOf(unsigned state) {
  unsigned m = 0;
  if (state & ShiftMask) m |= kModifierShift;
  // Control stands in for the Command modifier and Mod1 for Option; lock and button bits are
  // dropped.
  if (state & ControlMask) m |= kModifierCommand;
  if (state & Mod1Mask) m |= kModifierOption;
  return m;
}

constexpr double kToolTipFontSize = 12;
constexpr double kToolTipPad = 5;  // points around the text

// The tool tip's look, in points (the cairo context is scaled to pixels).
void paintToolTip(cairo_t* cr, const std::string& text, double scale, double w, double h) {
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgb(cr, 1, 0.976, 0.8);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
  cairo_set_line_width(cr, 1 / scale);
  // Half a pixel in from the edge centres the one-pixel line on a pixel row: at scale 2 the line
  // is 0.5 points wide and starts 0.25 points in, so it stays sharp.
  cairo_rectangle(cr, 0.5 / scale, 0.5 / scale, w - 1 / scale, h - 1 / scale);
  cairo_stroke(cr);
  GraphicsContext ctx(cr);
  TextAttributes attrs;
  attrs.font = Font::system(kToolTipFontSize);
  attrs.color = Color::rgb(0x111111);
  attrs.lineBreak = LineBreak::Clip;
  drawString(ctx, text, {kToolTipPad, kToolTipPad, w - 2 * kToolTipPad, h - 2 * kToolTipPad}, attrs);
}

}  // namespace

// Smooth scrolling through the X input extension (2.1 and later): the window takes its button and
// motion events in that extension's form (the server then sends no core ones), and the scroll
// valuators of a device that has them (a touchpad, a wheel with high resolution) turn into
// precise scroll deltas; the wheel presses the server emulates for such a device are dropped,
// so nothing scrolls twice. Presses from devices without scroll valuators stay line steps.
struct EmbeddedWindow::Scrolling {
  int opcode = 0;
  struct Axis {
    int number;
    bool vertical;
    double increment;  // valuator units of one wheel click
    double last = 0;
    // False until a position has been seen; the first value then serves as a baseline and scrolls
    // nothing.
    bool known = false;
  };
  struct Device {
    int id;
    std::vector<Axis> axes;
  };
  Display* display = nullptr;
  std::vector<Device> devices;

  // Null when the server has no XI 2.1 (the core events serve then).
  static std::unique_ptr<Scrolling> select(Display* d, ::Window w) {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error)) return nullptr;
    // These carry the version wanted into the call and the version the server offers back out.
    int major = 2, minor = 1;
    if (XIQueryVersion(d, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1)) return nullptr;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_ButtonPress);
    XISetMask(bits, XI_ButtonRelease);
    XISetMask(bits, XI_Motion);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    if (XISelectEvents(d, w, &mask, 1) != Success) return nullptr;
    auto s = std::make_unique<Scrolling>();
    s->opcode = opcode;
    s->display = d;
    return s;
  }

  // Looks a device up once and remembers it, even when the query fails or finds no scroll axes.
  // The reference points into the vector, so a later call that adds a device may invalidate it.
  Device& device(int id) {
    for (Device& dev : devices)
      if (dev.id == id) return dev;
    Device dev{id, {}};
    int n = 0;
    if (XIDeviceInfo* info = XIQueryDevice(display, id, &n)) {
      for (int c = 0; c < info->num_classes; ++c) {
        if (info->classes[c]->type != XIScrollClass) continue;
        const auto* sc = reinterpret_cast<const XIScrollClassInfo*>(info->classes[c]);
        // Axes with a zero increment are left out because motion divides by it.
        if (sc->increment != 0) dev.axes.push_back({sc->number, sc->scroll_type == XIScrollTypeVertical, sc->increment});
      }
      // A second pass, since a valuator's class may be listed before the scroll class that refers
      // to it. The current value becomes the baseline, so the first motion already yields a
      // correct difference.
      for (int c = 0; c < info->num_classes; ++c) {
        if (info->classes[c]->type != XIValuatorClass) continue;
        const auto* vc = reinterpret_cast<const XIValuatorClassInfo*>(info->classes[c]);
        for (Axis& a : dev.axes)
          if (a.number == vc->number) {
            a.last = vc->value;
            a.known = true;
          }
      }
      XIFreeDeviceInfo(info);
    }
    devices.push_back(std::move(dev));
    return devices.back();
  }

  bool smooth(int id) { return !device(id).axes.empty(); }

  // The valuators may have moved while the pointer was elsewhere.
  void forgetPositions() {
    for (Device& dev : devices)
      for (Axis& a : dev.axes) a.known = false;
  }

  // The scroll a motion carries, in wheel clicks (positive: down, right, as the valuators grow).
  std::pair<double, double> motion(const XIDeviceEvent& e) {
    double dx = 0, dy = 0;
    Device& dev = device(e.sourceid);
    if (dev.axes.empty()) return {0, 0};
    const double* values = e.valuators.values;
    // The values are packed: one for each set mask bit, in bit order. With bits 0, 1 and 3 set,
    // valuator 3 is values[2], so k advances on set bits alone.
    for (int i = 0, k = 0; i < e.valuators.mask_len * 8; ++i) {
      if (!XIMaskIsSet(e.valuators.mask, i)) continue;
      const double v = values[k++];
      for (Axis& a : dev.axes) {
        if (a.number != i) continue;
        // With an increment of 15, a move from 30 to 45 is one click and a move to 37.5 is half a
        // click.
        if (a.known) (a.vertical ? dy : dx) += (v - a.last) / a.increment;
        a.last = v;
        a.known = true;
      }
    }
    return {dx, dy};
  }
};

std::unique_ptr<EmbeddedWindow> EmbeddedWindow::create(unsigned long parent, std::shared_ptr<View> content,
                                                       double scale) {
  if (parent == 0 || content == nullptr) return nullptr;
  if (!(std::isfinite(scale) && scale > 0)) scale = 1;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return nullptr;
  std::unique_ptr<EmbeddedWindow> w(new EmbeddedWindow);
  w->display_ = d;
  w->parent_ = parent;
  // Declared after w, so on an early return it is gone before w's destructor closes the connection
  // under a trap of its own.
  ErrorTrap trap(d);
  XWindowAttributes pa{};
  // A stale or foreign id makes the server report an error, which the trap catches; an InputOnly
  // parent cannot hold a visible child.
  if (XGetWindowAttributes(d, parent, &pa) == 0 || trap.failed() || pa.c_class != InputOutput) return nullptr;
  w->visual_ = pa.visual;
  w->depth_ = pa.depth;
  // Takes its size from the content, which itself joins the window further down, once the X window
  // is known to exist. A failed create therefore leaves the content view untouched.
  w->window_ = std::make_unique<ui::Window>(content->frame().size, scale);
  w->window_->setVisible(false);  // until the server shows the window
  const Size px = w->window_->pixelSize();

  w->cursor_ = XCreateFontCursor(d, XC_left_ptr);
  XSetWindowAttributes a{};
  a.background_pixmap = None;  // no clearing before an expose: every frame is whole
  a.border_pixel = 0;
  a.colormap = pa.colormap;
  a.cursor = w->cursor_;
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                 LeaveWindowMask | StructureNotifyMask | VisibilityChangeMask;
  w->xwindow_ = XCreateWindow(d, parent, 0, 0, unsigned(px.width), unsigned(px.height), 0, pa.depth, InputOutput,
                              pa.visual, CWBackPixmap | CWBorderPixel | CWColormap | CWCursor | CWEventMask, &a);
  // Hosts that embed through the XEmbed protocol read this: version 0, mapped.
  const long xembedInfo[2] = {0, 1};
  const Atom xembed = XInternAtom(d, "_XEMBED_INFO", False);
  XChangeProperty(d, w->xwindow_, xembed, xembed, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(xembedInfo), 2);
  XMapWindow(d, w->xwindow_);
  // The host hiding its window (unmapping it) shows here; other programs' masks are untouched.
  XSelectInput(d, parent, StructureNotifyMask);
  // Forces the server to answer the requests so far, so that their errors are counted before the
  // check.
  XSync(d, False);
  if (trap.failed()) return nullptr;
  w->scrolling_ = Scrolling::select(d, w->xwindow_);
  XSync(d, False);
  // Without the extension the core button and motion events serve.
  if (trap.failed()) w->scrolling_.reset();
  w->window_->setContentView(std::move(content));
  // The drop target keeps working with this raw window pointer, so it has to go before window_
  // does.
  w->drops_ = std::make_unique<XdndTarget>(d, w->xwindow_, w->window_.get());
  w->makeSurfaces();
  return w;
}

// The order matters: the drag and the tool tip end while window and connection exist, the drop
// target goes before the window it reports to, the surfaces before the X window they draw on, and
// the connection last. A half-built object from create passes through here too.
EmbeddedWindow::~EmbeddedWindow() {
  if (display_ == nullptr) return;
  {
    ErrorTrap trap(display_);
    endDrag();
    hideToolTip();
    drops_.reset();   // a drag in progress leaves the window
    window_.reset();  // the content view leaves its window (its timer stops)
    dropSurfaces();
    if (xwindow_ != 0) XDestroyWindow(display_, xwindow_);
    if (cursor_ != 0) XFreeCursor(display_, cursor_);
    XSync(display_, False);
    XCloseDisplay(display_);
  }
}

int EmbeddedWindow::connectionFd() const noexcept { return ConnectionNumber(display_); }

void EmbeddedWindow::makeSurfaces() {
  // Called again after a change of scale, as both surfaces have a fixed pixel size.
  dropSurfaces();
  const Size px = window_->pixelSize();
  back_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(px.width), int(px.height));
  front_ = cairo_xlib_surface_create(display_, xwindow_, static_cast<Visual*>(visual_), int(px.width), int(px.height));
}

void EmbeddedWindow::dropSurfaces() {
  if (back_ != nullptr) cairo_surface_destroy(back_);
  if (front_ != nullptr) {
    // Finishing cuts the surface off from the X window even if cairo still holds a reference to it
    // elsewhere.
    cairo_surface_finish(front_);
    cairo_surface_destroy(front_);
  }
  back_ = front_ = nullptr;
}

void EmbeddedWindow::setScale(double scale) {
  // The negated test also turns away NaN. An unchanged scale returns early and spares new surfaces
  // and a redraw.
  if (!(std::isfinite(scale) && scale > 0) || scale == window_->backingScaleFactor()) return;
  ErrorTrap trap(display_);
  window_->setBackingScaleFactor(scale);
  const Size px = window_->pixelSize();
  XResizeWindow(display_, xwindow_, unsigned(px.width), unsigned(px.height));
  makeSurfaces();
  // The tip was laid out in pixels of the old scale, and repainting it would compute a size its
  // window does not have.
  hideToolTip();
  if (viewable_) draw();
  handleWaiting();
}

Point EmbeddedWindow::toWindow(int x, int y) const {
  const double s = window_->backingScaleFactor();
  // At scale 2 and a content height of 100 points, pixel (40, 60) is (20, 30) from the top left
  // and so (20, 70) in window coordinates.
  return window_->pointFromTopLeft({double(x) / s, double(y) / s});
}

void EmbeddedWindow::draw() {
  if (back_ == nullptr || front_ == nullptr) return;
  // The picture is completed in memory before the copy, so no half-drawn frame shows.
  window_->renderInto(back_);
  detail::copySurface(back_, front_);
  XFlush(display_);
  exposed_ = false;
  ++frames_;
}

void EmbeddedWindow::processEvents() {
  ErrorTrap trap(display_);
  handleWaiting();
}

void EmbeddedWindow::handleWaiting() {
  for (;;) {
    // XPending also flushes requests and reads from the connection, unlike the QueuedAlready check
    // below, which looks just at events already in memory.
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      handle(e);
    }
    // Clicks show at once, not at the next tick.
    if (viewable_ && (exposed_ || window_->needsDisplay())) draw();
    // A round trip (drawing, a drop's property, the pointer query) may have read events into
    // Xlib's queue: the descriptor would not wake the owner for them.
    if (XEventsQueued(display_, QueuedAlready) == 0) return;
  }
}

void EmbeddedWindow::update(bool changed) {
  ErrorTrap trap(display_);
  // While the pointer is outside, no motion events report it, so its position is asked for here.
  // Views that follow the mouse beyond the window then see it move.
  if (changed && viewable_ && !inside_) {
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (XQueryPointer(display_, xwindow_, &root, &child, &rx, &ry, &x, &y, &mask)) window_->setMouseLocation(toWindow(x, y));
  }
  if (inside_ && !dragging_ && tipWindow_ == 0 && restSince_ != 0 && monotonicNs() - restSince_ >= kToolTipDelayNs) {
    // Cleared before the lookup, so a spot without a tip is not searched again on later ticks
    // until the pointer moves.
    restSince_ = 0;
    showToolTip();
  }
  if (viewable_ && (changed || exposed_ || window_->needsDisplay())) draw();
  handleWaiting();
}

void EmbeddedWindow::endDrag() {
  if (!dragging_) return;
  // Cleared before the call, so an endDrag reached from within the mouseUp handler does nothing.
  // The last known position is used because some callers, such as hide, have none of their own.
  dragging_ = false;
  window_->mouseUp(last_, lastModifiers_);
}

void EmbeddedWindow::handleInput(const XEvent& e) {
  const XGenericEventCookie& cookie = e.xcookie;
  const auto& d = *static_cast<const XIDeviceEvent*>(cookie.data);
  if (d.event != xwindow_) return;
  // The extension reports fractional pixels; the shared handlers take whole ones, as core events
  // do.
  const int x = int(std::lround(d.event_x)), y = int(std::lround(d.event_y));
  const unsigned state = unsigned(d.mods.effective);
  switch (cookie.evtype) {
    case XI_ButtonPress:
      if (d.detail >= 4 && d.detail <= 7 && (d.flags & XIPointerEmulated) && scrolling_->smooth(d.sourceid)) break;
      onPress(unsigned(d.detail), x, y, state, d.time);
      break;
    case XI_ButtonRelease:
      onRelease(unsigned(d.detail), x, y, state);
      break;
    case XI_Motion: {
      onMotion(x, y, state);
      // Runs on each motion, with or without scrolling, to keep the baselines current. Valuators
      // grow downwards while a positive deltaY scrolls up, hence the minus signs below: one click
      // down becomes a deltaY of -10.
      const auto [dx, dy] = scrolling_->motion(d);
      // A click of a wheel is worth kPointsPerClick points of a precise device.
      if (dx != 0 || dy != 0)
        window_->scrollWheel(toWindow(x, y), -dy * kPointsPerClick, true, modifiersOf(state), -dx * kPointsPerClick);
      break;
    }
    default:
      break;
  }
}

void EmbeddedWindow::handle(XEvent& e) {
  // Tested first because a generic event has no window field, so the comparisons of xany.window
  // below would read something else.
  if (e.type == GenericEvent && scrolling_ != nullptr && e.xcookie.extension == scrolling_->opcode) {
    // The event's data exists between this call and XFreeEventData, so handleInput must not keep
    // pointers into it.
    if (XGetEventData(display_, &e.xcookie)) {
      handleInput(e);
      XFreeEventData(display_, &e.xcookie);
    }
    return;
  }
  if (e.type == ClientMessage || e.type == SelectionNotify) {
    if (drops_ != nullptr) (void)drops_->handleEvent(e);
    return;
  }
  if (e.xany.window == tipWindow_ && tipWindow_ != 0) {
    if (e.type == Expose && e.xexpose.count == 0) paintToolTipWindow();
    return;
  }
  // The parent was selected for structure events; its unmapping hides this window without an
  // UnmapNotify of its own.
  if (e.xany.window == parent_ && e.xany.window != xwindow_) {
    if (e.type == UnmapNotify && e.xunmap.window == parent_) hide();
    return;
  }
  if (e.xany.window != xwindow_) return;
  switch (e.type) {
    case Expose:
      // The count tells how many exposes are still to follow. Waiting for the last one draws once
      // for the whole series.
      if (e.xexpose.count == 0) {
        exposed_ = true;
        viewable_ = true;
        window_->setVisible(true);
      }
      break;
    case VisibilityNotify:
      viewable_ = e.xvisibility.state != VisibilityFullyObscured;
      window_->setVisible(viewable_);
      // A window coming back into view is redrawn whole.
      if (viewable_) exposed_ = true;
      break;
    case UnmapNotify:
      hide();
      break;
    case ButtonPress:
      onPress(e.xbutton.button, e.xbutton.x, e.xbutton.y, e.xbutton.state, e.xbutton.time);
      break;
    case ButtonRelease:
      onRelease(e.xbutton.button, e.xbutton.x, e.xbutton.y, e.xbutton.state);
      break;
    case MotionNotify: {
      // Only the newest position of a burst matters.
      XEvent next;
      while (XCheckTypedWindowEvent(display_, xwindow_, MotionNotify, &next)) e = next;
      onMotion(e.xmotion.x, e.xmotion.y, e.xmotion.state);
      break;
    }
    case EnterNotify:
      // The wheel may have turned over another window; measuring from the old position would make
      // the content jump.
      if (scrolling_ != nullptr) scrolling_->forgetPositions();
      inside_ = true;
      window_->setMouseLocation(toWindow(e.xcrossing.x, e.xcrossing.y));
      restAt_ = toWindow(e.xcrossing.x, e.xcrossing.y);
      restSince_ = monotonicNs();
      break;
    case LeaveNotify:
      // The pointer taken by another program's grab mid-drag: no release will come.
      if (e.xcrossing.mode == NotifyGrab) endDrag();
      inside_ = false;
      window_->setMouseLocation(toWindow(e.xcrossing.x, e.xcrossing.y));
      restSince_ = 0;
      hideToolTip();
      break;
    default:
      break;
  }
}

void EmbeddedWindow::onPress(unsigned button, int x, int y, unsigned state, unsigned long time) {
  hideToolTip();
  restSince_ = 0;
  const Point p = toWindow(x, y);
  const unsigned mods = modifiersOf(state);
  window_->setMouseLocation(p);
  if (button == Button1) {
    // The chain compares with the press just before: presses at 1000, 1300 and 1650 ms in one
    // place count 1, 2, 3, while one at 2100 starts again at 1.
    const bool again = clicks_ > 0 && time - lastPressTime_ <= kDoubleClickMs &&
                       std::abs(x - lastPressX_) <= kDoubleClickPixels && std::abs(y - lastPressY_) <= kDoubleClickPixels;
    clicks_ = again ? clicks_ + 1 : 1;
    lastPressTime_ = time;
    lastPressX_ = x;
    lastPressY_ = y;
    // A second press without a release in between closes the earlier drag first, so the views get
    // a mouse-up for each mouse-down.
    if (dragging_) endDrag();
    dragging_ = true;
    last_ = p;
    lastModifiers_ = mods;
    window_->mouseDown(p, mods, clicks_);
  } else if (button == Button4 || button == Button5) {
    // Buttons 4 and 5 are the wheel's up and down steps, sent as line steps and not as precise
    // points.
    window_->scrollWheel(p, button == Button4 ? 1 : -1, false, mods);
  } else if (button == 6 || button == 7) {
    // Buttons 6 and 7 are the sideways steps, left and right; Xlib has no names for them.
    window_->scrollWheel(p, 0, false, mods, button == 6 ? 1 : -1);
  }
}

void EmbeddedWindow::onRelease(unsigned button, int x, int y, unsigned state) {
  // Releases of other buttons, and one whose drag was already ended by hide or a grab, are
  // dropped.
  if (button != Button1 || !dragging_) return;
  last_ = toWindow(x, y);
  lastModifiers_ = modifiersOf(state);
  endDrag();
}

void EmbeddedWindow::onMotion(int x, int y, unsigned state) {
  const Point p = toWindow(x, y);
  window_->setMouseLocation(p);
  if (dragging_) {
    last_ = p;
    lastModifiers_ = modifiersOf(state);
    window_->mouseDragged(p, lastModifiers_);
  } else if (std::hypot(p.x - restAt_.x, p.y - restAt_.y) >= kToolTipMovePixels / window_->backingScaleFactor() ||
             restSince_ == 0) {
    hideToolTip();
    restAt_ = p;
    restSince_ = tipWindow_ == 0 ? monotonicNs() : 0;
  }
}

void EmbeddedWindow::hide() {
  viewable_ = false;
  window_->setVisible(false);
  // An unmapped window gets no release, so the drag is finished here.
  endDrag();
  hideToolTip();
}

void EmbeddedWindow::hideToolTip() {
  if (tipWindow_ == 0) return;
  XDestroyWindow(display_, tipWindow_);
  // Sends the request at once; otherwise the tip could stay on screen until something else flushes
  // the connection.
  XFlush(display_);
  tipWindow_ = 0;
}

void EmbeddedWindow::showToolTip() {
  const std::optional<std::string> text = window_->toolTipAt(restAt_);
  if (!text || text->empty()) return;
  const double scale = window_->backingScaleFactor();
  const Size points = measureString(*text, Font::system(kToolTipFontSize));
  // Rounded up to whole points here and to whole pixels below: text 50.3 points wide gives 61
  // points with its padding, and 92 pixels at scale 1.5.
  const Size size = {std::ceil(points.width + 2 * kToolTipPad), std::ceil(points.height + 2 * kToolTipPad)};
  const int w = int(std::ceil(size.width * scale)), h = int(std::ceil(size.height * scale));

  // Below and right of the pointer, kept on the screen.
  const Point top = {restAt_.x, window_->contentSize().height - restAt_.y};
  const int screen = DefaultScreen(display_);
  const ::Window root = RootWindow(display_, screen);
  int rx = 0, ry = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display_, xwindow_, root, int(top.x * scale), int(top.y * scale), &rx, &ry, &child)) return;
  // On a screen 1920 wide, a tip of 200 pixels starts at 1720 at most. One wider than the screen
  // starts at 0.
  rx = std::min(rx + int(12 * scale), std::max(0, DisplayWidth(display_, screen) - w));
  ry += int(20 * scale);
  // Moves the tip above the pointer. At scale 1, with the pointer at 1070, a height of 24 and a
  // screen of 1080, 1090 becomes 1038, so the tip ends 8 pixels above the pointer.
  if (ry + h > DisplayHeight(display_, screen)) ry -= h + int(28 * scale);

  XSetWindowAttributes a{};
  // Keeps the window manager from placing or framing the tip.
  a.override_redirect = True;
  a.background_pixel = WhitePixel(display_, screen);
  a.event_mask = ExposureMask;
  tipWindow_ = XCreateWindow(display_, root, rx, ry, unsigned(w), unsigned(h), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
  // Kept for later exposes, which repaint this text without asking the views again.
  tipText_ = *text;
  tipSize_ = size;
  XMapRaised(display_, tipWindow_);
  paintToolTipWindow();
}

void EmbeddedWindow::paintToolTipWindow() {
  if (tipWindow_ == 0) return;
  const double scale = window_->backingScaleFactor();
  // The same rounding as in showToolTip, so the image matches the tip's window; setScale hides the
  // tip before the scale could differ.
  const int w = int(std::ceil(tipSize_.width * scale)), h = int(std::ceil(tipSize_.height * scale));
  // Drawn in memory and copied, like the frames: text drawn straight onto an X surface would tie
  // glyph caches of the process-wide fonts to this connection, and they would outlive it.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(image);
  paintToolTip(cr, tipText_, scale, tipSize_.width, tipSize_.height);
  cairo_destroy(cr);
  cairo_surface_t* s = cairo_xlib_surface_create(display_, tipWindow_, DefaultVisual(display_, DefaultScreen(display_)), w, h);
  detail::copySurface(image, s);
  // Detaches cairo from the tip's window, which hideToolTip may destroy at any time.
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  cairo_surface_destroy(image);
  XFlush(display_);
}

}  // namespace ui::x11
