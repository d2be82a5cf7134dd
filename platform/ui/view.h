// View: a rectangle of a window that draws itself and answers the mouse, the base of every
// editor control and panel.
//
// Geometry. frame is the view's rectangle in its superview's coordinates; bounds is the same
// rectangle in the view's own coordinates (origin (0, 0) unless moved with setBoundsOrigin). A
// view that answers isFlipped() true has its origin at the top left and y growing downwards;
// otherwise at the bottom left with y growing upwards (the window's content space is like an
// unflipped superview). Drawing and subviews are clipped to the bounds unless setClipsToBounds
// (false).
//
// Tree. A superview holds its subviews (std::shared_ptr), drawn and hit in order: later subviews
// lie on top. A view learns that it enters or leaves a window through viewWillMoveToWindow and
// viewDidMoveToWindow, sent to the whole subtree.
//
// Display. The window draws the whole tree when it renders: for each visible view its
// drawRect, then its layer tree (if layer-backed), then its subviews. setNeedsDisplay marks a
// view (the mark is cleared by the next render); tests read needsDisplay().
//
// Events. The window sends a mouse-down to the view that hitTest finds (topmost first, skipping
// hidden views and views whose hitTest answers null) and the drags and the mouse-up that follow
// to that same view. Scroll-wheel events go to the hit view. The default handlers pass events on
// to the superview, as the responder chain does. acceptsFirstMouse decides whether the click that
// activates an inactive window also reaches the view.
//
// Also here: tool tips (a plain one, or rectangles answered by a provider), accessibility
// (element flag, role, label, value, enabled, press/increment/decrement actions), an enabled
// flag (only read by the view itself and its accessibility), file drags (registered types and the
// destination calls), and layer backing.
//
// Ownership: shared (std::shared_ptr, make views with std::make_shared); subclasses take the
// frame in their constructor. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/event.h"
#include "platform/ui/geometry.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/picture_cache.h"

namespace ui {

class GraphicsContext;
class Layer;
class Window;

enum class AccessibilityRole { None, Group, Button, RadioButton, CheckBox, Slider, Image, StaticText };

struct AccessibilityValue {
  enum class Kind { None, Number, Text } kind = Kind::None;
  double number = 0;
  std::string text;

  static AccessibilityValue none() { return {}; }
  static AccessibilityValue of(double n) { return {Kind::Number, n, {}}; }
  static AccessibilityValue ofBool(bool b) { return {Kind::Number, b ? 1.0 : 0.0, {}}; }
  static AccessibilityValue of(std::string s) { return {Kind::Text, 0, std::move(s)}; }
};

class View : public std::enable_shared_from_this<View> {
 public:
  explicit View(const Rect& frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // ---- geometry ----
  Rect frame() const { return frame_; }
  void setFrame(const Rect& r);  // non-finite rectangles are ignored
  void setFrameOrigin(Point p) { setFrame({p, frame_.size}); }
  void setFrameSize(Size s) { setFrame({frame_.origin, s}); }
  Rect bounds() const { return {boundsOrigin_, frame_.size}; }
  void setBoundsOrigin(Point p);
  virtual bool isFlipped() const { return false; }
  bool clipsToBounds() const { return clips_; }
  void setClipsToBounds(bool c) { clips_ = c; }

  // ---- tree ----
  // Appends `view` on top of the other subviews, taking it from its old superview first.
  void addSubview(std::shared_ptr<View> view);
  void removeFromSuperview();
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  Window* window() const { return window_; }
  bool isDescendantOf(const View* other) const;
  virtual void viewWillMoveToWindow(Window* /*newWindow*/) {}
  virtual void viewDidMoveToWindow() {}
  bool isHidden() const { return hidden_; }
  void setHidden(bool h);

  // ---- coordinates ----
  // Own coordinates to the superview's (to the window's for the content view).
  AffineTransform transformToSuperview() const;
  // Own coordinates to window coordinates (to the root of the tree outside a window).
  AffineTransform transformToWindow() const;
  Point convertToWindow(Point p) const { return transformToWindow().apply(p); }
  Point convertFromWindow(Point p) const { return transformToWindow().inverted().apply(p); }
  // Between two views of one window; a null view means window coordinates.
  Point convertPointFromView(Point p, const View* from) const;
  Point convertPointToView(Point p, const View* to) const;

  // ---- display ----
  // Draws the view's content; `ctx` is in the view's coordinates, clipped to `dirtyRect` (the
  // bounds: the whole view is drawn on every render).
  virtual void drawRect(GraphicsContext& /*ctx*/, const Rect& /*dirtyRect*/) {}
  void setNeedsDisplay(bool flag = true);
  void setNeedsDisplayInRect(const Rect& r);
  bool needsDisplay() const { return needsDisplay_; }
  Rect dirtyRect() const { return dirty_; }
  void clearNeedsDisplay();
  // A view whose drawRect shows nothing but what it marks with setNeedsDisplay (and that clips
  // to its bounds) may let the window keep its drawing as a picture between renders
  // (picture_cache.h): drawRect then runs only after a mark or a move.
  void setCachesDrawing(bool c);
  bool cachesDrawing() const { return drawingCache_ != nullptr; }
  PictureCache* drawingCache() const { return drawingCache_.get(); }

  // ---- layers ----
  void setWantsLayer(bool wants);  // makes a plain backing layer when there is none
  bool wantsLayer() const { return wantsLayer_; }
  std::shared_ptr<Layer> layer() const { return layer_; }
  void setLayer(std::shared_ptr<Layer> layer);  // a layer-hosting view keeps the layer given

  // ---- events ----
  // The deepest visible view under `pointInSuperview` (the superview's coordinates), or null.
  virtual View* hitTest(Point pointInSuperview);
  virtual bool acceptsFirstMouse(const Event*) { return false; }
  // Stated by controls; the window here never moves.
  virtual bool mouseDownCanMoveWindow() const { return true; }
  virtual void mouseDown(const Event& e);
  virtual void mouseDragged(const Event& e);
  virtual void mouseUp(const Event& e);
  virtual void scrollWheel(const Event& e);

  // ---- enabled ----
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }

  // ---- tool tips ----
  void setToolTip(std::string text) { toolTip_ = std::move(text); }
  const std::string& toolTip() const { return toolTip_; }
  // The provider gets the point in the view's coordinates and answers the text.
  using ToolTipProvider = std::function<std::string(Point pointInView)>;
  int addToolTipRect(const Rect& r, ToolTipProvider provider);
  void removeToolTip(int tag);
  void removeAllToolTips() { toolTipRects_.clear(); }
  // The text for a point of the view: a rectangle's provider, else the plain tool tip.
  std::optional<std::string> toolTipAt(Point pointInView) const;

  // ---- accessibility ----
  virtual bool isAccessibilityElement() const { return accessibilityElement_; }
  void setAccessibilityElement(bool e) { accessibilityElement_ = e; }
  virtual AccessibilityRole accessibilityRole() const { return accessibilityRole_; }
  void setAccessibilityRole(AccessibilityRole r) { accessibilityRole_ = r; }
  virtual std::string accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string l) { accessibilityLabel_ = std::move(l); }
  virtual AccessibilityValue accessibilityValue() const { return AccessibilityValue::none(); }
  virtual bool isAccessibilityEnabled() const { return enabled_; }
  virtual bool accessibilityPerformPress() { return false; }
  virtual bool accessibilityPerformIncrement() { return false; }
  virtual bool accessibilityPerformDecrement() { return false; }

  // ---- file drags (this view as destination) ----
  void registerForDraggedTypes(std::vector<PasteboardType> types) { draggedTypes_ = std::move(types); }
  void unregisterDraggedTypes() { draggedTypes_.clear(); }
  const std::vector<PasteboardType>& registeredDraggedTypes() const { return draggedTypes_; }
  virtual DragOperation draggingEntered(DraggingInfo&) { return DragOperation::None; }
  // Default: whatever draggingEntered answered.
  virtual DragOperation draggingUpdated(DraggingInfo&) { return lastDragOperation_; }
  virtual void draggingExited(DraggingInfo&) {}
  virtual bool performDragOperation(DraggingInfo&) { return false; }
  virtual void draggingEnded(DraggingInfo&) {}

 private:
  friend class Window;
  void setWindowRecursive(Window* w);
  void syncLayerGeometry();

  Rect frame_;
  Point boundsOrigin_{};
  bool clips_ = true;
  bool hidden_ = false;
  bool enabled_ = true;
  bool needsDisplay_ = true;
  Rect dirty_{};
  View* superview_ = nullptr;
  Window* window_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  bool wantsLayer_ = false;
  std::shared_ptr<Layer> layer_;
  std::unique_ptr<PictureCache> drawingCache_;
  std::string toolTip_;
  struct ToolTipRect {
    int tag;
    Rect rect;
    ToolTipProvider provider;
  };
  std::vector<ToolTipRect> toolTipRects_;
  int nextToolTipTag_ = 1;
  bool accessibilityElement_ = false;
  AccessibilityRole accessibilityRole_ = AccessibilityRole::None;
  std::string accessibilityLabel_;
  std::vector<PasteboardType> draggedTypes_;
  DragOperation lastDragOperation_ = DragOperation::None;
};

}  // namespace ui
