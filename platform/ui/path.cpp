/*
 * Records outlines as a flat list of elements while tracking the current point, the start of the
 * subpath and whether that subpath is open. The shape builders, arcs and copies of other paths all
 * go through moveTo, lineTo, quadTo, curveTo and close, so the finiteness checks and subpath
 * bookkeeping of each element sit there. As a result the first element of a path, and the first
 * after a Close, is a MoveTo.
 */
#include "platform/ui/path.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Control-point distance of a cubic that approximates a quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

}  // namespace

void Path::push(PathElementType type, Point p0, Point p1, Point p2) {
  elements_.push_back({type, {p0, p1, p2}});
}

void Path::moveTo(Point p) {
  if (!isFinite(p)) return;
  push(PathElementType::MoveTo, p);
  start_ = last_ = p;
  hasLast_ = open_ = true;
}

void Path::lineTo(Point p) {
  if (!isFinite(p)) return;
  if (!hasLast_) return moveTo(p);
  // After a close the current point remains but no subpath is open, so the start is written out as
  // a MoveTo. Closing a shape begun at (0, 0) and then adding a line to (5, 5) records MoveTo (0,
  // 0), LineTo (5, 5).
  if (!open_) moveTo(last_);
  push(PathElementType::LineTo, p);
  last_ = p;
}

void Path::quadTo(Point control, Point end) {
  if (!isFinite(control) || !isFinite(end)) return;
  if (!hasLast_) return moveTo(end);
  if (!open_) moveTo(last_);
  push(PathElementType::QuadTo, control, end);
  last_ = end;
}

void Path::curveTo(Point c1, Point c2, Point end) {
  if (!isFinite(c1) || !isFinite(c2) || !isFinite(end)) return;
  if (!hasLast_) return moveTo(end);
  if (!open_) moveTo(last_);
  push(PathElementType::CurveTo, c1, c2, end);
  last_ = end;
}

// Does nothing on an empty path or a second time in a row. hasLast_ stays set, so a later segment
// continues from the closed subpath's start.
void Path::close() {
  if (!open_) return;
  push(PathElementType::Close);
  open_ = false;
  last_ = start_;
}

void Path::addRect(const Rect& r) {
  if (!isFinite(r) || r.isEmpty()) return;
  moveTo({r.minX(), r.minY()});
  lineTo({r.maxX(), r.minY()});
  lineTo({r.maxX(), r.maxY()});
  lineTo({r.minX(), r.maxY()});
  close();
}

void Path::addRoundedRect(const Rect& r, double rx, double ry) {
  if (!isFinite(r) || r.isEmpty() || !std::isfinite(rx) || !std::isfinite(ry)) return;
  // Each radius is limited on its own axis: a 100 by 20 rectangle with both radii 30 gets rx 30
  // and ry 10, so its corners are elliptical. Negative radii become 0.
  rx = std::clamp(rx, 0.0, r.width() / 2);
  ry = std::clamp(ry, 0.0, r.height() / 2);
  if (rx <= 0 || ry <= 0) return addRect(r);
  const double kx = rx * kKappa, ky = ry * kKappa;
  const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  moveTo({x0 + rx, y0});
  lineTo({x1 - rx, y0});
  curveTo({x1 - rx + kx, y0}, {x1, y0 + ry - ky}, {x1, y0 + ry});
  lineTo({x1, y1 - ry});
  curveTo({x1, y1 - ry + ky}, {x1 - rx + kx, y1}, {x1 - rx, y1});
  lineTo({x0 + rx, y1});
  curveTo({x0 + rx - kx, y1}, {x0, y1 - ry + ky}, {x0, y1 - ry});
  lineTo({x0, y0 + ry});
  curveTo({x0, y0 + ry - ky}, {x0 + rx - kx, y0}, {x0 + rx, y0});
  close();
}

void Path::addOval(const Rect& r) {
  if (!isFinite(r) || r.isEmpty()) return;
  const double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
  const double kx = rx * kKappa, ky = ry * kKappa;
  moveTo({cx + rx, cy});
  curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  close();
}

void Path::addArc(Point c, double radius, double start, double end, ArcDirection dir) {
  if (!isFinite(c) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end) || radius < 0) return;
  constexpr double kTurn = 2 * kPi;
  double sweep = end - start;
  if (dir == ArcDirection::Increasing) {
    // fmod keeps the sign of the sweep, so adding a turn gives a value above 0 and up to 2π. Going
    // from 0 to -π/2 becomes 3π/2, and an end exactly one turn behind gives a full circle.
    if (sweep < 0) sweep = std::fmod(sweep, kTurn) + kTurn;
    sweep = std::min(sweep, kTurn);
  } else {
    if (sweep > 0) sweep = std::fmod(sweep, kTurn) - kTurn;
    sweep = std::max(sweep, -kTurn);
  }
  const Point p0{c.x + radius * std::cos(start), c.y + radius * std::sin(start)};
  if (hasLast_ && open_) lineTo(p0);
  else moveTo(p0);
  // Pieces of at most a quarter turn, each one cubic.
  const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  const double step = sweep / pieces;
  // A quarter turn gives 4/3 · tan(π/8), about 0.5523, which matches kKappa. A decreasing arc has
  // a negative step and so a negative k, which points the control points the other way without a
  // separate case.
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double a = start;
  for (int i = 0; i < pieces; ++i) {
    const double b = a + step;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    curveTo({c.x + radius * (ca - k * sa), c.y + radius * (sa + k * ca)},
            {c.x + radius * (cb + k * sb), c.y + radius * (sb - k * cb)}, {c.x + radius * cb, c.y + radius * sb});
    a = b;
  }
}

void Path::addPath(const Path& other) { addPath(other, AffineTransform{}); }

void Path::addPath(const Path& other, const AffineTransform& t) {
  if (!t.isFinite()) return;
  // Replaying through the builders keeps this path's current point up to date and checks the
  // transformed coordinates again, since a finite point can overflow under a transform.
  for (const auto& e : other.elements_) {
    switch (e.type) {
      case PathElementType::MoveTo: moveTo(t.apply(e.points[0])); break;
      case PathElementType::LineTo: lineTo(t.apply(e.points[0])); break;
      case PathElementType::QuadTo: quadTo(t.apply(e.points[0]), t.apply(e.points[1])); break;
      case PathElementType::CurveTo:
        curveTo(t.apply(e.points[0]), t.apply(e.points[1]), t.apply(e.points[2]));
        break;
      case PathElementType::Close: close(); break;
    }
  }
}

Path Path::transformed(const AffineTransform& t) const {
  Path p;
  p.addPath(*this, t);
  return p;
}

std::optional<Point> Path::currentPoint() const {
  if (!hasLast_) return std::nullopt;
  return last_;
}

Rect Path::controlPointBounds() const {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const auto& e : elements_) {
    // Only the points a type uses may count; the filler points of a Close or LineTo would stretch
    // the box.
    const int n = e.type == PathElementType::Close     ? 0
                  : e.type == PathElementType::QuadTo  ? 2
                  : e.type == PathElementType::CurveTo ? 3
                                                       : 1;
    for (int i = 0; i < n; ++i) {
      const Point p = e.points[i];
      if (!any) {
        x0 = x1 = p.x;
        y0 = y1 = p.y;
        any = true;
      }
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
  }
  return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

}  // namespace ui
