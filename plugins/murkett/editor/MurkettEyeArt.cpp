#include "plugins/murkett/editor/MurkettEyeArt.h"

#include <algorithm>

#include "platform/ui/bitmap_context.h"

namespace murkett::editor {

namespace {

// The largest eye is 58 points (extent 132 × 109); anything far beyond is a broken size.
constexpr int kMaxExtent = 1024;

template <size_t N>
ui::Path polyline(const std::array<ui::Point, N>& points, bool closed) {
  ui::Path p;
  p.moveTo(points[0]);
  for (size_t i = 1; i < N; ++i) p.lineTo(points[i]);
  if (closed) p.close();
  return p;
}

}  // namespace

void eyeAt(ui::GraphicsContext& ctx, ui::Point centre, const EyeLook& look) {
  const EyeShapes s = eyeShapes(centre, look);
  ui::StrokeStyle lash = ui::StrokeStyle::plain(s.lashWidth);
  lash.cap = ui::LineCap::Round;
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

std::shared_ptr<const ui::Image> drawEyeImage(const EyeLook& look, std::vector<uint32_t>& scratch) {
  const EyeExtent e = eyeExtent(look.size);
  if (e.w <= 0 || e.h <= 0 || e.w > kMaxExtent || e.h > kMaxExtent) return nullptr;
  const size_t width = size_t(4 * e.w), height = size_t(4 * e.h);
  if (scratch.size() < width * height) scratch.resize(width * height);
  std::fill_n(scratch.begin(), width * height, 0u);
  // Premultiplied pixels in the drawing engine's own word order, so nothing is converted.
  ui::BitmapContext bitmap(int(width), int(height), ui::PixelLayout::ARGB32LEPremultiplied, scratch.data(),
                           width * 4);
  if (!bitmap.valid()) return nullptr;
  ui::GraphicsContext& ctx = bitmap.context();
  // A 2W × 2H point canvas at double resolution with its origin at the top left.
  ctx.translate(0, 4 * e.h);
  ctx.scale(2, -2);
  eyeAt(ctx, {double(e.w), double(e.h)}, look);
  return bitmap.makeImage();
}

void EyeImageStore::begin() {
  drawn_ = 0;
  for (Entry& e : byEcho_) {
    if (!e.used) e.image.reset();
    e.used = false;
  }
}

std::shared_ptr<const ui::Image> EyeImageStore::imageFor(const EyeLook& look) {
  if (look.echo < 0) return drawEyeImage(look, scratch_);
  if (size_t(look.echo) >= byEcho_.size()) byEcho_.resize(size_t(look.echo) + 1);
  Entry& e = byEcho_[size_t(look.echo)];
  e.used = true;
  if (e.image && e.look == look) return e.image;
  e.look = look;
  e.image = drawEyeImage(look, scratch_);
  ++drawn_;
  return e.image;
}

}  // namespace murkett::editor
