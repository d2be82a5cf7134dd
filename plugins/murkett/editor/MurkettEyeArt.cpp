#include "plugins/murkett/editor/MurkettEyeArt.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/bitmap_context.h"
#include "plugins/murkett/editor/ParallelDraw.h"

namespace murkett::editor {

namespace {

// The largest eye is 58 points (extent 132 × 109); anything far beyond is a broken size.
constexpr int kMaxExtent = 1024;
// Transparent points kept around the drawing.
constexpr double kInkMargin = 2;
// A rebuild draws on helper threads only when it has at least this many pictures to draw, and
// gives each thread at least this many.
constexpr size_t kPicturesPerThread = 6;
constexpr unsigned kMaxHelpers = 3;

template <size_t N>
ui::Path polyline(const std::array<ui::Point, N>& points, bool closed) {
  ui::Path p;
  p.moveTo(points[0]);
  for (size_t i = 1; i < N; ++i) p.lineTo(points[i]);
  if (closed) p.close();
  return p;
}

}  // namespace

void drawEyeShapes(ui::GraphicsContext& ctx, const EyeShapes& s) {
  ui::StrokeStyle lash = ui::StrokeStyle::plain(s.lashWidth);
  lash.cap = ui::LineCap::Round;
  lash.miterLimit = kLashMiterLimit;
  for (const EyeShapes::Lash& l : s.lashes) ctx.stroke(polyline(l.points, false), l.colour, lash);

  const ui::Path outline = polyline(s.outline, true);
  ctx.fill(outline, s.fill);
  ui::StrokeStyle rim = ui::StrokeStyle::plain(s.rimWidth);
  rim.join = ui::LineJoin::Round;
  ctx.stroke(outline, s.rim, rim);

  for (const EyeShapes::Disc& d : s.iris) ctx.fill(polyline(d.points, true), d.colour);
  if (s.highlight) {
    ui::Path line;
    line.moveTo(s.highlightFrom);
    line.lineTo(s.highlightTo);
    ui::StrokeStyle glint = ui::StrokeStyle::plain(s.highlightWidth);
    glint.cap = ui::LineCap::Round;
    ctx.stroke(line, ui::Color::white(), glint);
  }
}

void eyeAt(ui::GraphicsContext& ctx, ui::Point centre, const EyeLook& look) {
  drawEyeShapes(ctx, eyeShapes(centre, look));
}

EyePicture drawEyePicture(const EyeLook& look, std::vector<uint32_t>& scratch) {
  EyePicture out;
  out.extent = eyeExtent(look.size);
  const EyeExtent e = out.extent;
  if (e.w <= 0 || e.h <= 0 || e.w > kMaxExtent || e.h > kMaxExtent) return out;
  const EyeShapes shapes = eyeShapes({double(e.w), double(e.h)}, look);
  // The touched part of the canvas in whole canvas pixels (two per point), with a margin of
  // transparent pixels so that filtering at its edges sees what the whole canvas would.
  const ui::Rect ink = eyeInkBounds(shapes, kInkMargin);
  const int px0 = std::clamp(int(std::floor(2 * ink.minX())), 0, 4 * e.w);
  const int py0 = std::clamp(int(std::floor(2 * ink.minY())), 0, 4 * e.h);
  const int px1 = std::clamp(int(std::ceil(2 * ink.maxX())), px0, 4 * e.w);
  const int py1 = std::clamp(int(std::ceil(2 * ink.maxY())), py0, 4 * e.h);
  const size_t width = size_t(px1 - px0), height = size_t(py1 - py0);
  if (width == 0 || height == 0) return out;
  if (scratch.size() < width * height) scratch.resize(width * height);
  std::fill_n(scratch.begin(), width * height, 0u);
  // Premultiplied pixels in the drawing engine's own word order, so nothing is converted.
  ui::BitmapContext bitmap(int(width), int(height), ui::PixelLayout::ARGB32LEPremultiplied, scratch.data(),
                           width * 4);
  if (!bitmap.valid()) return out;
  ui::GraphicsContext& ctx = bitmap.context();
  // The canvas at double resolution with its origin at the top left, seen through the box.
  ctx.translate(0, double(height));
  ctx.scale(2, -2);
  ctx.translate(-px0 / 2.0, -py0 / 2.0);
  drawEyeShapes(ctx, shapes);
  out.image = bitmap.makeImage();
  out.box = {px0 / 2.0, py0 / 2.0, width / 2.0, height / 2.0};
  return out;
}

std::vector<const EyePicture*> EyeImageStore::picturesFor(const std::vector<EyeLook>& looks) {
  // What has to be drawn is worked out, and drawn, beside the store; the store takes the new
  // pictures only once every one of them is there, so a failure leaves it as it was.
  size_t top = byEcho_.size();
  for (const EyeLook& look : looks) top = std::max(top, size_t(std::max(look.echo, 0)) + 1);
  std::vector<bool> asked(top, false);
  std::vector<Entry> todo;
  std::vector<size_t> todoEcho;
  for (const EyeLook& look : looks) {
    const size_t echo = size_t(std::max(look.echo, 0));
    if (asked[echo]) continue;
    asked[echo] = true;
    if (echo < byEcho_.size() && byEcho_[echo].picture.image && byEcho_[echo].look == look) continue;
    todo.push_back({look, {}});
    todoEcho.push_back(echo);
  }
  drawAll(todo);

  byEcho_.resize(top);
  for (size_t i = 0; i < todo.size(); ++i) byEcho_[todoEcho[i]] = std::move(todo[i]);
  for (size_t i = 0; i < byEcho_.size(); ++i)
    if (!asked[i]) byEcho_[i].picture = {};
  drawn_ = int(todo.size());

  std::vector<const EyePicture*> out;
  out.reserve(looks.size());
  for (const EyeLook& look : looks) out.push_back(&byEcho_[size_t(std::max(look.echo, 0))].picture);
  return out;
}

void EyeImageStore::drawAll(std::vector<Entry>& todo) {
  scratch_.resize(std::max<size_t>(scratch_.size(), helpersFor(todo.size(), kMaxHelpers, kPicturesPerThread) + 1));
  drawInParallel(todo.size(), kMaxHelpers, kPicturesPerThread, [&](size_t i, unsigned worker) {
    todo[i].picture = drawEyePicture(todo[i].look, scratch_[worker]);
  });
}

}  // namespace murkett::editor
