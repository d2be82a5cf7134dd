// Bézier paths: the outlines that contexts fill, stroke and clip to and that shape layers show.
//
// A Path is a value (copy it freely) holding a list of elements: move, line, quadratic curve,
// cubic curve and close, in the coordinates of whatever space it is drawn in. Builders for
// rectangles, rounded rectangles, ovals and arcs append ordinary elements, so every path can be
// walked element by element (apply) the way glyph outlines are turned into title dots.
//
// Non-finite input never enters a path: an element with a NaN or infinite coordinate, and a shape
// with non-finite geometry, is dropped, so one bad value cannot break a whole drawing.
//
// Fill rule: non-zero winding everywhere. Stroke settings travel separately (StrokeStyle).
// Any thread, one path per thread.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

enum class PathElementType { MoveTo, LineTo, QuadTo, CurveTo, Close };

// points used: MoveTo and LineTo [0]; QuadTo [0] control, [1] end; CurveTo [0], [1] controls,
// [2] end; Close none.
struct PathElement {
  PathElementType type;
  Point points[3];
};

enum class ArcDirection {
  Increasing,  // from the start angle up to the end angle (clockwise on screen in a flipped view)
  Decreasing,  // from the start angle down to the end angle
};

class Path {
 public:
  Path() = default;

  void moveTo(Point p);
  // Without a current point, lineTo and the curves begin a subpath at their end point.
  void lineTo(Point p);
  void quadTo(Point control, Point end);
  void curveTo(Point control1, Point control2, Point end);
  // Closes the current subpath; the current point returns to the subpath's start.
  void close();

  // Closed subpaths. A rectangle runs from its origin along x first. A rounded rectangle's radii
  // are limited to half its width and height; radius 0 gives a plain rectangle. Empty or
  // negative sizes add nothing.
  void addRect(const Rect& r);
  void addRoundedRect(const Rect& r, double radiusX, double radiusY);
  void addRoundedRect(const Rect& r, double radius) { addRoundedRect(r, radius, radius); }
  void addOval(const Rect& r);
  void addCircle(Point center, double radius) { addOval({center.x - radius, center.y - radius, 2 * radius, 2 * radius}); }
  // An arc of the circle about `center` from angle `start` to `end` (radians; angle 0 points
  // along +x, π/2 along +y). With a current point, a line joins it to the arc's start; without
  // one, the arc begins a subpath. The sweep is taken in the given direction, going round once
  // more when the end lies behind the start, and never exceeds one full turn.
  void addArc(Point center, double radius, double start, double end, ArcDirection dir = ArcDirection::Increasing);
  void addPath(const Path& other);
  void addPath(const Path& other, const AffineTransform& t);

  Path transformed(const AffineTransform& t) const;
  bool isEmpty() const { return elements_.empty(); }
  const std::vector<PathElement>& elements() const { return elements_; }
  // The current point (where the next element starts), if any.
  std::optional<Point> currentPoint() const;
  // The bounding box of every point, control points included; empty for an empty path.
  Rect controlPointBounds() const;

  // Calls f(const PathElement&) for each element in order.
  template <class F>
  void apply(F&& f) const {
    for (const auto& e : elements_) f(e);
  }

 private:
  void push(PathElementType type, Point p0 = {}, Point p1 = {}, Point p2 = {});
  std::vector<PathElement> elements_;
  bool open_ = false;      // a subpath is started and not closed
  Point start_{}, last_{};
  bool hasLast_ = false;
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
  double width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  double miterLimit = 10;
  std::vector<double> dash;  // on, off, on, … lengths; empty for a solid line
  double dashPhase = 0;

  // Butt caps and miter joins.
  static StrokeStyle plain(double width) { return {width, LineCap::Butt, LineJoin::Miter, 10, {}, 0}; }
  // Round caps and round joins.
  static StrokeStyle rounded(double width) { return {width, LineCap::Round, LineJoin::Round, 10, {}, 0}; }
};

}  // namespace ui
