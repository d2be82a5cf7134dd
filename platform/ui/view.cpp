/*
 * Keeps the view tree and answers the questions that depend on it: where a point lies, which view
 * is hit and which window a view belongs to. Superviews own their subviews, while the links back
 * to superview and window are plain pointers that the tree operations here keep up to date.
 * Changes to geometry and tree leave a needs-display mark and draw nothing themselves. Coordinate
 * conversion and hit testing both build on transformToSuperview.
 */
#include "platform/ui/view.h"

#include <algorithm>

#include "platform/ui/layer.h"

namespace ui {

namespace {

// Lists parents before their children and holds a reference to each view.
void collectSubtree(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
  out.push_back(v);
  for (const auto& s : v->subviews()) collectSubtree(s, out);
}

}  // namespace

View::View(const Rect& frame) : frame_(isFinite(frame) ? frame : Rect{}) {}

View::~View() {
  // A subview may be held elsewhere and outlive this view, so its plain back pointer is cleared.
  for (auto& s : subviews_) s->superview_ = nullptr;
}

void View::setFrame(const Rect& r) {
  if (!isFinite(r) || r == frame_) return;
  frame_ = r;
  syncLayerGeometry();
  setNeedsDisplay(true);
}

void View::setCachesDrawing(bool c) {
  if (c == cachesDrawing()) return;
  drawingCache_ = c ? std::make_unique<PictureCache>() : nullptr;
}

void View::setBoundsOrigin(Point p) {
  if (!isFinite(p)) return;
  boundsOrigin_ = p;
  setNeedsDisplay(true);
}

void View::setHidden(bool h) {
  if (hidden_ == h) return;
  hidden_ = h;
  // The superview is marked because it is the area behind this view that gets covered or
  // uncovered.
  if (superview_) superview_->setNeedsDisplay(true);
}

bool View::isDescendantOf(const View* other) const {
  for (const View* v = this; v; v = v->superview_)
    if (v == other) return true;
  return false;
}

void View::addSubview(std::shared_ptr<View> view) {
  if (!view || isDescendantOf(view.get())) return;  // a view cannot hold itself or an ancestor
  // The window is not reset here, so a view moving between parents in one window gets no window
  // notices: setWindowRecursive below finds the same window and returns.
  if (View* old = view->superview_) {
    auto& subs = old->subviews_;
    subs.erase(std::remove(subs.begin(), subs.end(), view), subs.end());
    view->superview_ = nullptr;
  }
  view->superview_ = this;
  subviews_.push_back(view);
  view->setWindowRecursive(window_);
  setNeedsDisplay(true);
}

void View::removeFromSuperview() {
  View* parent = superview_;
  if (!parent) return;
  // The parent's list may hold the last reference; without this one the view could be destroyed in
  // the middle of its own method.
  const std::shared_ptr<View> keep = shared_from_this();
  auto& subs = parent->subviews_;
  subs.erase(std::remove(subs.begin(), subs.end(), keep), subs.end());
  superview_ = nullptr;
  setWindowRecursive(nullptr);
  parent->setNeedsDisplay(true);
}

void View::setWindowRecursive(Window* w) {
  if (window_ == w) return;
  std::vector<std::shared_ptr<View>> subtree;
  // The list is taken before any notice goes out, so a handler that changes the tree does not
  // disturb the loops. Views must be owned by a shared_ptr for shared_from_this to work.
  collectSubtree(shared_from_this(), subtree);
  // Three passes: while any view hears that it will move, the whole subtree still has its old
  // window, and by the first did-move notice all of it has the new one.
  for (auto& v : subtree) v->viewWillMoveToWindow(w);
  for (auto& v : subtree) v->window_ = w;
  for (auto& v : subtree) v->viewDidMoveToWindow();
}

AffineTransform View::transformToSuperview() const {
  // A view without a superview is treated as sitting in an unflipped space.
  const bool superFlipped = superview_ ? superview_->isFlipped() : false;
  if (isFlipped() == superFlipped)
    return AffineTransform::translation(frame_.x() - boundsOrigin_.x, frame_.y() - boundsOrigin_.y);
  // The view's top edge maps to the frame's maxY. For a flipped view at y 20 with height 50 in an
  // unflipped superview, y = 0 goes to 70 and y = 50 to 20.
  return {1, 0, 0, -1, frame_.x() - boundsOrigin_.x, frame_.maxY() + boundsOrigin_.y};
}

AffineTransform View::transformToWindow() const {
  AffineTransform t = transformToSuperview();
  for (const View* v = superview_; v; v = v->superview_) t = t.concat(v->transformToSuperview());
  return t;
}

Point View::convertPointFromView(Point p, const View* from) const {
  const Point inWindow = from ? from->convertToWindow(p) : p;
  return convertFromWindow(inWindow);
}

Point View::convertPointToView(Point p, const View* to) const {
  const Point inWindow = convertToWindow(p);
  return to ? to->convertFromWindow(inWindow) : inWindow;
}

void View::setNeedsDisplay(bool flag) {
  needsDisplay_ = flag;
  // Passing false also drops the dirty rectangle.
  dirty_ = flag ? bounds() : Rect{};
}

void View::setNeedsDisplayInRect(const Rect& r) {
  if (!isFinite(r)) return;
  // A first mark replaces the old rectangle, further ones grow it; parts outside the bounds are
  // cut off.
  dirty_ = needsDisplay_ ? dirty_.unionWith(r.intersection(bounds())) : r.intersection(bounds());
  needsDisplay_ = true;
}

void View::clearNeedsDisplay() {
  needsDisplay_ = false;
  dirty_ = {};
}

void View::setWantsLayer(bool wants) {
  wantsLayer_ = wants;
  if (wants && !layer_) {
    layer_ = Layer::make();
    syncLayerGeometry();
  }
}

void View::setLayer(std::shared_ptr<Layer> layer) {
  layer_ = std::move(layer);
  syncLayerGeometry();
}

void View::syncLayerGeometry() {
  if (!layer_) return;
  const Size s = frame_.size;
  layer_->setBounds({0, 0, s.width, s.height});
  const Point a = layer_->anchorPoint();
  // The position is where the anchor point lies, so it is scaled by the size: an anchor of (0.5,
  // 0.5) in a 100 by 40 view gives (50, 20), which keeps the layer over the whole view.
  layer_->setPosition({a.x * s.width, a.y * s.height});
}

View* View::hitTest(Point p) {
  if (hidden_) return nullptr;
  const Point local = transformToSuperview().inverted().apply(p);
  // A point outside the bounds ends the search, so subviews that stick out are not hit there, even
  // when clipping is off.
  if (!bounds().contains(local)) return nullptr;
  // A handler may change the tree; walk a copy.
  const auto subs = subviews_;
  // Walked backwards because later subviews lie on top.
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (View* v = (*it)->hitTest(local)) return v;
  return this;
}

void View::mouseDown(const Event& e) {
  if (superview_) superview_->mouseDown(e);
}
void View::mouseDragged(const Event& e) {
  if (superview_) superview_->mouseDragged(e);
}
void View::mouseUp(const Event& e) {
  if (superview_) superview_->mouseUp(e);
}
void View::scrollWheel(const Event& e) {
  if (superview_) superview_->scrollWheel(e);
}

int View::addToolTipRect(const Rect& r, ToolTipProvider provider) {
  // Tags start at 1, so 0 tells the caller that no rectangle was added.
  if (!isFinite(r) || !provider) return 0;
  const int tag = nextToolTipTag_++;
  toolTipRects_.push_back({tag, r, std::move(provider)});
  return tag;
}

void View::removeToolTip(int tag) {
  toolTipRects_.erase(std::remove_if(toolTipRects_.begin(), toolTipRects_.end(),
                                     [tag](const ToolTipRect& t) { return t.tag == tag; }),
                      toolTipRects_.end());
}

std::optional<std::string> View::toolTipAt(Point p) const {
  // Where rectangles overlap, the one added last answers. Its text is returned even if empty,
  // without falling back to the plain tool tip.
  for (auto it = toolTipRects_.rbegin(); it != toolTipRects_.rend(); ++it)
    if (it->rect.contains(p)) return it->provider(p);
  if (!toolTip_.empty() && bounds().contains(p)) return toolTip_;
  return std::nullopt;
}

}  // namespace ui
