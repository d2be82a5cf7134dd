// Window: a headless window that a test or a host stand-in owns. It holds one content view,
// delivers mouse, wheel and file-drag events to the views, answers the window questions views
// ask (occlusion, mouse location, backing scale) and renders the whole view and layer tree into
// a bitmap.
//
// Coordinates: window coordinates have their origin at the bottom-left corner of the content
// area and y growing upwards, in points; pointFromTopLeft converts from top-left points. The
// content view's frame is always the whole content area.
//
// Rendering happens only when asked (render, renderPNG, renderInto), at the backing scale (2 gives twice as
// many pixels per point); it clears every view's needs-display mark.
//
// Mouse: a mouse-down goes to the hit view (see view.h); while the button is held, drags and the
// mouse-up go to that view even outside it. An inactive window (setActive(false)) becomes active
// on a mouse-down, and the click reaches the view only when it accepts the first mouse.
//
// Owner: the caller (not shared). Destroying the window takes the content view out of it
// (viewWillMoveToWindow / viewDidMoveToWindow with no window). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/event.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/pasteboard.h"

struct _cairo_surface;

namespace ui {

class View;

enum OcclusionState : unsigned { kOcclusionStateVisible = 1u << 1 };

class Window {
 public:
  explicit Window(Size contentSize, double backingScaleFactor = 1);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // ---- content ----
  std::shared_ptr<View> contentView() const { return content_; }
  // Replaces the content view (a plain unflipped view at creation); null leaves an empty view.
  void setContentView(std::shared_ptr<View> view);
  Size contentSize() const { return size_; }
  void setContentSize(Size s);
  double backingScaleFactor() const { return scale_; }
  void setBackingScaleFactor(double s);  // positive and finite, else ignored

  // ---- state views ask about ----
  unsigned occlusionState() const { return visible_ ? kOcclusionStateVisible : 0u; }
  void setVisible(bool v) { visible_ = v; }  // false: minimised or fully covered
  bool isActive() const { return active_; }
  void setActive(bool a) { active_ = a; }
  Point mouseLocationOutsideOfEventStream() const { return mouse_; }
  void setMouseLocation(Point p) { mouse_ = p; }
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }

  Point pointFromTopLeft(Point topLeft) const { return {topLeft.x, size_.height - topLeft.y}; }

  // ---- events (window coordinates) ----
  void mouseDown(Point p, unsigned modifiers = 0, int clickCount = 1);
  void mouseDragged(Point p, unsigned modifiers = 0);
  void mouseUp(Point p, unsigned modifiers = 0);
  // deltaY > 0 scrolls up; precise: a trackpad (points) rather than a line-based wheel.
  void scrollWheel(Point p, double deltaY, bool precise, unsigned modifiers = 0, double deltaX = 0,
                   bool invertedFromDevice = false);
  void sendEvent(Event e);
  // The view holding the mouse between a mouse-down and its mouse-up, if any.
  View* mouseCaptureView() const;
  // The view a click at `p` would reach (null when none).
  View* hitTest(Point p) const;

  // ---- file drags: a drag session entering, moving over, leaving or dropped on the window ----
  // The destination is the nearest view at or above the hit view that registered a type the
  // pasteboard has. Leave sends exited and ended; drop sends perform (when the destination
  // answered an operation other than None) and ended, or exited and ended.
  DragOperation dragEnter(Point p, Pasteboard pasteboard);
  DragOperation dragMove(Point p);
  void dragLeave();
  bool dragDrop(Point p);

  // ---- inspection ----
  // The tool tip at a point: the frontmost view under it (by geometry) that has one there.
  std::optional<std::string> toolTipAt(Point p) const;
  // Every visible accessibility element, front to back in tree order (parents before children).
  std::vector<View*> accessibilityElements() const;
  bool needsDisplay() const;

  // ---- rendering ----
  Snapshot render();
  bool renderPNG(const std::string& path);
  // The bitmap size render() makes: the content size times the backing scale, rounded up.
  Size pixelSize() const;
  // Draws the whole tree (background first) into `target`, a cairo image surface of
  // pixelSize(); for window backends that show the same pixels elsewhere.
  void renderInto(_cairo_surface* target);

 private:
  View* dragDestinationAt(Point p, const Pasteboard& pb) const;
  void endDrag(bool exited);

  Size size_;
  double scale_;
  bool visible_ = true;
  bool active_ = true;
  Point mouse_{};
  Color background_ = Color::clear();
  std::shared_ptr<View> content_;
  std::weak_ptr<View> capture_;
  struct DragSession {
    std::unique_ptr<DraggingInfo> info;
    std::weak_ptr<View> destination;
    DragOperation operation = DragOperation::None;
  } drag_;
};

}  // namespace ui
