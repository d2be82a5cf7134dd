/*
 * Opens a plug-in's editor inside an X11 window, then lets the caller watch it, copy its pixels
 * and close it. Opening runs from display to frame and view, then window, then attachment, with
 * scaling, sizing and mapping placed according to the chosen order. Pixel reads use the size
 * stored while opening. Closing runs backwards: the view goes before the window it is embedded in,
 * and the window before the connection.
 */
#include "tools/host/X11EditorWindow.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vorlano::host {

namespace {

// Refuses an empty or negative rectangle as well as a failed call, since X11 cannot create a
// window with a zero side. On failure w and h keep their values.
bool sizeOf(sb::IPlugView& view, int& w, int& h) {
  sb::ViewRect r{};
  if (view.getSize(&r) != sb::kResultOk || r.getWidth() <= 0 || r.getHeight() <= 0) return false;
  w = r.getWidth();
  h = r.getHeight();
  return true;
}

// Content scaling is an optional interface: a view without it is left as it is and opening goes
// on. The successful query hands over a reference, which the release() below gives back.
void setScale(sb::IPlugView& view, double scale) {
  void* obj = nullptr;
  if (view.queryInterface(sb::IPlugViewContentScaleSupport::iid, &obj) != sb::kResultOk || obj == nullptr) return;
  auto* s = static_cast<sb::IPlugViewContentScaleSupport*>(obj);
  s->setContentScaleFactor(float(scale));
  s->release();
}

}  // namespace

std::unique_ptr<X11EditorWindow> X11EditorWindow::open(sv::IEditController& controller, RunLoop* loop,
                                                       std::string& error, double scale, Order order) {
  std::unique_ptr<X11EditorWindow> w(new X11EditorWindow);
  w->display_ = XOpenDisplay(nullptr);
  if (w->display_ == nullptr) {
    error = "no X display";
    return nullptr;
  }
  w->frame_ = std::make_unique<PlugFrame>(loop);
  w->view_ = createEditorView(controller, *w->frame_, error);
  if (w->view_ == nullptr) return nullptr;
  if (order != Order::AttachFirst) {
    if (w->view_->isPlatformTypeSupported(sb::kPlatformTypeX11EmbedWindowID) != sb::kResultOk) {
      error = "the plug-in does not embed into X11 windows";
      return nullptr;
    }
    if (scale != 1) setScale(*w->view_, scale);
    if (!sizeOf(*w->view_, w->width_, w->height_)) {
      error = "the plug-in's editor has no size";
      return nullptr;
    }
  } else {
    // A placeholder size that lets the window exist before the view is asked; the resize after
    // attached() replaces it.
    w->width_ = 400;
    w->height_ = 300;
  }
  Display* d = w->display_;
  const int screen = DefaultScreen(d);
  XSetWindowAttributes a{};
  a.background_pixel = kBackground;
  a.event_mask = StructureNotifyMask | ExposureMask;
  w->window_ = XCreateWindow(d, RootWindow(d, screen), 0, 0, unsigned(w->width_), unsigned(w->height_), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
  XStoreName(d, w->window_, "vorlano-host");
  if (order == Order::Typical) XMapWindow(d, w->window_);
  // The plug-in may use its own X connection, and the server gives no order between connections.
  // Waiting here makes sure the window exists before its ID is handed over.
  XSync(d, False);
  void* parent = reinterpret_cast<void*>(uintptr_t(w->window_));
  if (w->view_->attached(parent, sb::kPlatformTypeX11EmbedWindowID) != sb::kResultOk) {
    error = "the plug-in's editor refused the host's window";
    w->view_->release();
    // With view_ null, the destructor's closeView() returns at once, so a refused view gets no
    // removed() call and no second release().
    w->view_ = nullptr;
    return nullptr;
  }
  if (order == Order::AttachFirst) {
    if (scale != 1) setScale(*w->view_, scale);
    if (!sizeOf(*w->view_, w->width_, w->height_)) {
      error = "the plug-in's editor has no size";
      return nullptr;
    }
    XResizeWindow(d, w->window_, unsigned(w->width_), unsigned(w->height_));
  }
  if (order != Order::Typical) XMapWindow(d, w->window_);
  XSync(d, False);
  return w;
}

X11EditorWindow::~X11EditorWindow() {
  closeView();
  if (display_ == nullptr) return;
  if (window_ != 0) XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

// Can be called early and again by the destructor, because the null check makes the second call do
// nothing. frame_ is still alive here, so the view can let go of it before being released.
void X11EditorWindow::closeView() {
  if (view_ == nullptr) return;
  view_->removed();
  view_->setFrame(nullptr);
  view_->release();
  view_ = nullptr;
}

// Asks the X server for the current direct children, so deeper descendants are not counted.
// Returns -1 when the query fails, which differs from 0 for an empty window.
int X11EditorWindow::children() const {
  ::Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(display_, window_, &root, &parent, &kids, &n)) return -1;
  if (kids != nullptr) XFree(kids);
  return int(n);
}

// Syncs first so this connection's pending requests are carried out before the pixels are read. An
// image that cannot be fetched gives an empty snapshot with width 0.
ui::Snapshot X11EditorWindow::grab() const {
  ui::Snapshot s;
  XSync(display_, False);
  XImage* img = XGetImage(display_, window_, 0, 0, unsigned(width_), unsigned(height_), AllPlanes, ZPixmap);
  if (img == nullptr) return s;
  s.width = width_;
  s.height = height_;
  s.rgba.resize(size_t(width_) * size_t(height_) * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      uint8_t* o = &s.rgba[(size_t(y) * size_t(width_) + size_t(x)) * 4];
      // The shifts fit a visual with 8 bits per colour laid out as 0xRRGGBB: the pixel 0x123456
      // becomes 0x12, 0x34, 0x56.
      o[0] = uint8_t((p & img->red_mask) >> 16);
      o[1] = uint8_t((p & img->green_mask) >> 8);
      o[2] = uint8_t(p & img->blue_mask);
      o[3] = 255;
    }
  }
  XDestroyImage(img);
  return s;
}

// Pumps and grabs at least once, even with a timeout of 0. A failed grab counts as not drawn yet,
// and so does a single pixel of exactly FF 00 FF anywhere in the window; the scan stops at the
// first one found.
bool X11EditorWindow::waitForFirstFrame(RunLoop& loop, int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    loop.pumpSockets();
    const ui::Snapshot s = grab();
    bool background = s.width == 0;
    for (size_t i = 0; !background && i + 3 < s.rgba.size(); i += 4)
      background = s.rgba[i] == 0xFF && s.rgba[i + 1] == 0 && s.rgba[i + 2] == 0xFF;
    if (!background) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace vorlano::host
