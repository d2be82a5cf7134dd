/*
 * Computes rectangle overlaps and unions, and composes and inverts affine transforms that map x to
 * a*x + c*y + tx and y to b*x + d*y + ty. Empty overlaps and transforms without an inverse give a
 * default value instead of an error.
 */
#include "platform/ui/geometry.h"

#include <algorithm>

namespace ui {

Rect Rect::intersection(const Rect& o) const {
  const double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
  const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
  // Rectangles that only touch, such as 0 to 10 and 10 to 20, do not overlap.
  if (!(x1 > x0 && y1 > y0)) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& o) const {
  // An empty rectangle is ignored, so its origin cannot stretch the result.
  if (o.isEmpty()) return *this;
  if (isEmpty()) return o;
  const double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  const double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Applies this transform first, then `t`: a shift of 5 followed by a scale of 2 gives tx 10.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
  return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
          c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

bool AffineTransform::isFinite() const {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
         std::isfinite(ty);
}

bool AffineTransform::isInvertible() const {
  const double det = determinant();
  return isFinite() && std::isfinite(det) && std::fabs(det) > 1e-300;
}

AffineTransform AffineTransform::inverted() const {
  if (!isInvertible()) return {};
  const double det = determinant();
  const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The shift is undone in the inverse's scale: a scale of 2 with tx 10 inverts to 0.5 and -5.
  return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

}  // namespace ui
