// Points, sizes, rectangles and affine transforms in points (1/72 inch), the geometry every view,
// layer and drawing call of the user-interface layer takes.
//
// Plain values; any thread. Rectangles keep an origin and a size and never normalise a negative
// size. Which way y grows depends on the space a value lives in (a flipped view's y grows
// downwards, an unflipped view's and a window's upwards); these types do not know.
#pragma once

#include <cmath>

namespace ui {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  Point operator*(double k) const { return {x * k, y * k}; }
};

struct Size {
  double width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  friend bool operator==(const Rect&, const Rect&) = default;

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  Point center() const { return {midX(), midY()}; }
  bool isEmpty() const { return !(size.width > 0 && size.height > 0); }

  // Half-open: the minimum edges belong to the rectangle, the maximum edges do not.
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  // Smaller by dx on the left and right and dy on the top and bottom (larger when negative).
  Rect insetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
  }
  Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  // The overlap; an empty rectangle at the origin when there is none.
  Rect intersection(const Rect& o) const;
  // The smallest rectangle holding both; an empty operand does not count.
  Rect unionWith(const Rect& o) const;
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static AffineTransform rotation(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This transform applied first, then `then`.
  AffineTransform concat(const AffineTransform& then) const;
  // `first` applied before this transform (the way a context's current transform grows).
  AffineTransform prepend(const AffineTransform& first) const { return first.concat(*this); }
  AffineTransform translated(double dx, double dy) const { return prepend(translation(dx, dy)); }
  AffineTransform scaled(double sx, double sy) const { return prepend(scaling(sx, sy)); }
  AffineTransform rotated(double radians) const { return prepend(rotation(radians)); }
  double determinant() const { return a * d - b * c; }
  bool isFinite() const;
  bool isInvertible() const;
  // The inverse; identity when not invertible.
  AffineTransform inverted() const;
  bool isIdentity() const { return *this == AffineTransform{}; }
};

inline bool isFinite(double v) { return std::isfinite(v); }
inline bool isFinite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool isFinite(Size s) { return std::isfinite(s.width) && std::isfinite(s.height); }
inline bool isFinite(const Rect& r) { return isFinite(r.origin) && isFinite(r.size); }

constexpr double kPi = 3.14159265358979323846;
constexpr double degrees(double deg) { return deg * kPi / 180.0; }

}  // namespace ui
