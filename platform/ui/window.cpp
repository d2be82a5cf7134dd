/*
 * Turns pointer, wheel and file-drag input into calls on a view tree, and draws that tree with
 * cairo. The mouse calls build an Event for sendEvent, which picks the view by hit test or,
 * between press and release, from the weak capture. A drag session opens with dragEnter, goes on
 * with dragMove and closes with dragLeave or dragDrop; its state stays in drag_ until endDrag
 * clears it. Rendering goes from render through renderInto to renderTree. The methods dereference
 * content_ unchecked, relying on setContentView to keep it non-null.
 */
#include "platform/ui/window.h"

#include <cairo.h>

#include <cmath>

#include "platform/ui/graphics_context.h"
#include "platform/ui/layer.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/view.h"

namespace ui {

namespace {

void renderTree(View& v, GraphicsContext& ctx) {
  // The mark is read before it is cleared because the cache below needs it: an unmarked view may
  // reuse its picture. Clearing before drawRect lets a mark set while drawing last until the next
  // frame.
  const bool marked = v.needsDisplay();
  v.clearNeedsDisplay();
  if (v.isHidden()) return;
  const size_t depth = ctx.saveDepth();
  ctx.save();
  ctx.concat(v.transformToSuperview());
  const Rect b = v.bounds();
  if (v.clipsToBounds()) ctx.clipToRect(b);
  size_t inner = ctx.saveDepth();
  ctx.save();
  // The cache is given just the bounds to draw, so a view that does not clip to them draws
  // directly.
  if (PictureCache* cache = v.drawingCache(); cache && v.clipsToBounds())
    cache->draw(ctx, b, !marked, [&](GraphicsContext& c) { v.drawRect(c, b); });
  else
    v.drawRect(ctx, b);
  ctx.restoreToDepth(inner);  // whatever state the view left behind
  if (const auto layer = v.layer()) {
    // For a flipped view with bounds from y 0 to 100, layer y 0 lands at 100, the view's bottom
    // edge, and layer y 30 at 70.
    ctx.save();
    // The backing layer's space: y up from the bottom of the view.
    ctx.concat(v.isFlipped() ? AffineTransform{1, 0, 0, -1, b.x(), b.maxY()} : AffineTransform::translation(b.x(), b.y()));
    layer->render(ctx);
    ctx.restoreToDepth(inner);
  }
  // A copy of the list, so the loop and the subviews in it survive a drawRect that changes the
  // tree.
  const auto subs = v.subviews();
  for (const auto& s : subs) renderTree(*s, ctx);
  ctx.restoreToDepth(depth);
}

// Searches subviews from last to first, as later ones are drawn on top. A front view without a tip
// does not end the search: siblings behind it are tried next, then the parent itself.
std::optional<std::string> toolTipSearch(const View& v, Point inSuper) {
  if (v.isHidden()) return std::nullopt;
  const Point local = v.transformToSuperview().inverted().apply(inSuper);
  if (!v.bounds().contains(local)) return std::nullopt;
  const auto& subs = v.subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (auto t = toolTipSearch(**it, local)) return t;
  return v.toolTipAt(local);
}

void collectElements(View& v, std::vector<View*>& out) {
  if (v.isHidden()) return;
  if (v.isAccessibilityElement()) out.push_back(&v);
  for (const auto& s : v.subviews()) collectElements(*s, out);
}

bool anyNeedsDisplay(const View& v) {
  if (v.needsDisplay()) return true;
  for (const auto& s : v.subviews())
    if (anyNeedsDisplay(*s)) return true;
  return false;
}

}  // namespace

Window::Window(Size contentSize, double scale)
    : size_(isFinite(contentSize) ? contentSize : Size{}), scale_(std::isfinite(scale) && scale > 0 ? scale : 1) {
  // Installs an empty view, so content_ is set from construction on.
  setContentView(nullptr);
}

Window::~Window() {
  // The drag ends while the destination is still in this window; the content view may outlive the
  // window through other owners, so its pointer back is cleared next.
  if (drag_.info) dragLeave();
  content_->setWindowRecursive(nullptr);
}

void Window::setContentView(std::shared_ptr<View> view) {
  if (content_) content_->setWindowRecursive(nullptr);
  content_ = view ? std::move(view) : std::make_shared<View>();
  content_->removeFromSuperview();
  content_->setFrame({0, 0, size_.width, size_.height});
  content_->setWindowRecursive(this);
}

void Window::setContentSize(Size s) {
  if (!isFinite(s)) return;
  size_ = s;
  content_->setFrame({0, 0, s.width, s.height});
}

void Window::setBackingScaleFactor(double s) {
  if (std::isfinite(s) && s > 0) scale_ = s;
}

View* Window::hitTest(Point p) const { return content_->hitTest(p); }

View* Window::mouseCaptureView() const {
  // A captured view that has died or moved to another window counts as no capture.
  const auto v = capture_.lock();
  return v && v->window() == this ? v.get() : nullptr;
}

namespace {

Event mouseEvent(EventType type, Point p, unsigned modifiers, int clickCount = 1) {
  Event e;
  e.type = type;
  e.locationInWindow = p;
  e.modifierFlags = modifiers;
  e.clickCount = clickCount;
  return e;
}

}  // namespace

void Window::mouseDown(Point p, unsigned modifiers, int clickCount) {
  sendEvent(mouseEvent(EventType::MouseDown, p, modifiers, clickCount));
}

void Window::mouseDragged(Point p, unsigned modifiers) { sendEvent(mouseEvent(EventType::MouseDragged, p, modifiers)); }

void Window::mouseUp(Point p, unsigned modifiers) { sendEvent(mouseEvent(EventType::MouseUp, p, modifiers)); }

void Window::scrollWheel(Point p, double deltaY, bool precise, unsigned modifiers, double deltaX, bool inverted) {
  Event e = mouseEvent(EventType::ScrollWheel, p, modifiers);
  e.scrollingDeltaX = deltaX;
  e.scrollingDeltaY = deltaY;
  e.hasPreciseScrollingDeltas = precise;
  e.isDirectionInvertedFromDevice = inverted;
  sendEvent(e);
}

void Window::sendEvent(Event e) {
  if (!isFinite(e.locationInWindow)) return;
  e.window = this;
  e.timestamp = mediaTime();
  mouse_ = e.locationInWindow;
  switch (e.type) {
    case EventType::MouseDown: {
      capture_.reset();
      View* hit = hitTest(e.locationInWindow);
      // The press activates the window even when it hits nothing; the earlier state decides
      // whether the hit view must accept a first mouse.
      const bool wasActive = active_;
      active_ = true;
      if (!hit || (!wasActive && !hit->acceptsFirstMouse(&e))) return;
      // Holds the view through its handler, which may remove it from the tree. The capture is set
      // first, so the handler can already see it.
      const auto keep = hit->shared_from_this();
      capture_ = keep;
      keep->mouseDown(e);
      break;
    }
    case EventType::MouseDragged:
      if (const auto v = capture_.lock(); v && v->window() == this) v->mouseDragged(e);
      break;
    case EventType::MouseUp: {
      const auto v = capture_.lock();
      // Released before the call, so mouseCaptureView answers null inside the mouseUp handler.
      capture_.reset();
      if (v && v->window() == this) v->mouseUp(e);
      break;
    }
    case EventType::ScrollWheel:
      if (View* hit = hitTest(e.locationInWindow)) {
        const auto keep = hit->shared_from_this();
        keep->scrollWheel(e);
      }
      break;
  }
}

View* Window::dragDestinationAt(Point p, const Pasteboard& pb) const {
  for (View* v = hitTest(p); v; v = v->superview())
    for (const auto t : v->registeredDraggedTypes())
      if (pb.hasType(t)) return v;
  return nullptr;
}

DragOperation Window::dragEnter(Point p, Pasteboard pasteboard) {
  if (drag_.info) dragLeave();
  drag_.info = std::make_unique<DraggingInfo>(std::move(pasteboard), p);
  drag_.destination.reset();
  drag_.operation = DragOperation::None;
  return dragMove(p);
}

DragOperation Window::dragMove(Point p) {
  if (!drag_.info) return DragOperation::None;
  drag_.info->setDraggingLocation(p);
  // The destination is looked up afresh on each move. The same one gets draggingUpdated; a change
  // sends draggingExited to the old view before draggingEntered to the new one.
  View* now = dragDestinationAt(p, drag_.info->draggingPasteboard());
  const auto before = drag_.destination.lock();
  if (now == before.get()) {
    if (before) drag_.operation = before->lastDragOperation_ = before->draggingUpdated(*drag_.info);
    return drag_.operation;
  }
  if (before) before->draggingExited(*drag_.info);
  drag_.destination.reset();
  drag_.operation = DragOperation::None;
  if (now) {
    const auto keep = now->shared_from_this();
    drag_.destination = keep;
    drag_.operation = keep->lastDragOperation_ = keep->draggingEntered(*drag_.info);
  }
  return drag_.operation;
}

void Window::endDrag(bool exited) {
  const auto dest = drag_.destination.lock();
  // The views receive *drag_.info, so the session is reset after these calls.
  if (dest && exited) dest->draggingExited(*drag_.info);
  if (dest) dest->draggingEnded(*drag_.info);
  drag_.info.reset();
  drag_.destination.reset();
  drag_.operation = DragOperation::None;
}

void Window::dragLeave() {
  if (drag_.info) endDrag(true);
}

bool Window::dragDrop(Point p) {
  if (!drag_.info) return false;
  // Brings destination and operation up to date for the drop point, which may differ from the last
  // move.
  dragMove(p);
  const auto dest = drag_.destination.lock();
  if (!dest || drag_.operation == DragOperation::None) {
    endDrag(true);
    return false;
  }
  const bool ok = dest->performDragOperation(*drag_.info);
  endDrag(false);
  return ok;
}

std::optional<std::string> Window::toolTipAt(Point p) const { return toolTipSearch(*content_, p); }

std::vector<View*> Window::accessibilityElements() const {
  std::vector<View*> out;
  collectElements(*content_, out);
  return out;
}

bool Window::needsDisplay() const { return anyNeedsDisplay(*content_); }

Size Window::pixelSize() const {
  // The small subtraction absorbs floating-point noise: 100 points at scale 1.1 give
  // 110.00000000000001, which would otherwise round up to 111. An empty window still gets one
  // pixel.
  return {std::max(1.0, std::ceil(size_.width * scale_ - 1e-9)), std::max(1.0, std::ceil(size_.height * scale_ - 1e-9))};
}

void Window::renderInto(_cairo_surface* target) {
  cairo_t* cr = cairo_create(target);
  // SOURCE replaces the old pixels, alpha included, so a translucent background does not build up
  // on a reused target.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background_.red, background_.green, background_.blue, background_.alpha);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Window coordinates: points, origin bottom left, y up.
  cairo_scale(cr, scale_, scale_);
  // With the two scales around it, this maps window y to scale × (height − y): at scale 2 and
  // height 100, y 30 lands on pixel row 140.
  cairo_translate(cr, 0, size_.height);
  cairo_scale(cr, 1, -1);
  {
    // The inner block ends this context before cairo_destroy releases the cr it draws with.
    GraphicsContext ctx(cr);
    const auto keep = content_;
    renderTree(*keep, ctx);
  }
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

Snapshot Window::render() {
  const Size px = pixelSize();
  const int w = int(px.width), h = int(px.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  Snapshot out;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return out;
  }
  renderInto(surface);
  if (auto img = Image::fromPixels(cairo_image_surface_get_data(surface), w, h,
                                   size_t(cairo_image_surface_get_stride(surface)),
                                   PixelLayout::ARGB32LEPremultiplied))
    out = img->snapshot();
  cairo_surface_destroy(surface);
  return out;
}

bool Window::renderPNG(const std::string& path) { return render().writePNG(path); }

}  // namespace ui
