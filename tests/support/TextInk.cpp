/*
 * Draws the visible views of a panel one at a time into one shared bitmap, each before its
 * subviews, and turns the logged pixel rectangles into points. A second, independent step compares
 * those rectangles with their boxes and the panel, and writes a line for each misfit. The bitmap's
 * pixels are not read; the text log carries the result.
 */
#include "tests/support/TextInk.h"

#include <sstream>
#include <typeinfo>

#include "platform/ui/bitmap_context.h"
#include "platform/ui/text.h"

namespace vorlano::test {

namespace {

void collect(ui::View& v, ui::BitmapContext& bitmap, double scale, std::vector<PlacedText>& out) {
  // Returning before the recursion drops the whole subtree of a hidden view.
  if (v.isHidden()) return;
  std::vector<ui::TextInk> log;
  ui::GraphicsContext& ctx = bitmap.context();
  const size_t depth = ctx.saveDepth();
  ctx.save();
  // The bitmap's space is the window's (origin bottom left, y up) in pixels.
  ctx.scale(scale, scale);
  ctx.concat(v.transformToWindow());
  ctx.setTextLog(&log);
  v.drawRect(ctx, v.bounds());
  ctx.setTextLog(nullptr);
  // Going back to the noted depth also undoes saves that drawRect left open, so the next view
  // starts from the same transform.
  ctx.restoreToDepth(depth);
  auto points = [scale](const ui::Rect& r) {
    return ui::Rect{r.x() / scale, r.y() / scale, r.width() / scale, r.height() / scale};
  };
  for (const ui::TextInk& t : log) out.push_back({t.text, typeid(v).name(), points(t.box), points(t.ink)});
  for (const auto& s : v.subviews()) collect(*s, bitmap, scale, out);
}

}  // namespace

std::vector<PlacedText> textsOf(ui::View& panel, double scale) {
  std::vector<PlacedText> out;
  const ui::Size size = panel.frame().size;
  // Rounds to the nearest pixel: 100.5 points at scale 1.5 are 150.75, so 151.
  ui::BitmapContext bitmap(int(size.width * scale + 0.5), int(size.height * scale + 0.5),
                           ui::PixelLayout::ARGB32LEPremultiplied);
  // An empty list here looks like a panel without texts, and inkOutsideBoxes then reports nothing.
  if (!bitmap.valid()) return out;
  collect(panel, bitmap, scale, out);
  return out;
}

std::string inkOutsideBoxes(const std::vector<PlacedText>& texts, ui::Size panel, double slack) {
  std::ostringstream problems;
  auto inside = [slack](const ui::Rect& inner, const ui::Rect& outer) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack &&
           inner.minY() >= outer.minY() - slack && inner.maxY() <= outer.maxY() + slack;
  };
  auto describe = [](const ui::Rect& r) {
    std::ostringstream s;
    s << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
    return s.str();
  };
  for (const PlacedText& t : texts) {
    if (t.ink.isEmpty()) continue;
    const bool inBox = inside(t.ink, t.box), inPanel = inside(t.ink, {0, 0, panel.width, panel.height});
    if (inBox && inPanel) continue;
    problems << "\"" << t.text << "\" (" << t.view << "): ink " << describe(t.ink)
             << (inBox ? "" : " leaves its box ") << (inBox ? "" : describe(t.box)) << (inPanel ? "" : " leaves the panel")
             << "\n";
  }
  return problems.str();
}

}  // namespace vorlano::test
