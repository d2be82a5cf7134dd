/*
 * Puts a lambda-drawn view into a window as its whole content and returns the rendered pixels,
 * which the predicates then match against an opaque colour or count by alpha.
 */
#include "tests/platform_ui/ui_test_support.h"

#include <cstdlib>

namespace ui::test {

Snapshot renderDrawing(Size size, bool flipped, double scale, DrawView::Draw draw) {
  Window window(size, scale);
  window.setContentView(std::make_shared<DrawView>(Rect{0, 0, size.width, size.height}, flipped, std::move(draw)));
  return window.render();
}

// The tolerance covers the colour channels only: alpha must be exactly 255, so a half-covered edge
// pixel fails.
bool near(const Snapshot::Pixel& p, uint32_t rgb, int tol) {
  auto close = [tol](int a, int b) { return std::abs(a - b) <= tol; };
  return p.a == 255 && close(p.r, int((rgb >> 16) & 255)) && close(p.g, int((rgb >> 8) & 255)) &&
         close(p.b, int(rgb & 255));
}

// x1 and y1 are exclusive.
int inkInside(const Snapshot& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += s.at(x, y).a > 0;
  return n;
}

int inkOutside(const Snapshot& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (x < x0 || x >= x1 || y < y0 || y >= y1) n += s.at(x, y).a > 0;
  return n;
}

}  // namespace ui::test
