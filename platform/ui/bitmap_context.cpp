#include "platform/ui/bitmap_context.h"

#include <cairo.h>

#include "platform/ui/pixels.h"

namespace ui {

namespace {

constexpr int kMaxSide = 32767;  // the drawing engine's limit

}  // namespace

BitmapContext::BitmapContext(int width, int height, PixelLayout layout, void* pixels, size_t bytesPerRow)
    : layout_(layout) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  const size_t minRow = size_t(width) * 4;
  if (!pixels) {
    bytesPerRow = minRow;
    owned_.assign(minRow * size_t(height), 0);
    pixels = owned_.data();
  }
  if (bytesPerRow < minRow || bytesPerRow % 4 != 0 || bytesPerRow > size_t(1) << 30) return;
  width_ = width;
  height_ = height;
  pixels_ = static_cast<uint8_t*>(pixels);
  bytesPerRow_ = bytesPerRow;

  if (layout == PixelLayout::RGBA8Premultiplied) {
    work_.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
      pixels::toEngine(pixels_ + size_t(y) * bytesPerRow_, layout, &work_[size_t(y) * size_t(width)], width);
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(work_.data()),
                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
  } else {
    surface_ = cairo_image_surface_create_for_data(
        pixels_, layout == PixelLayout::XRGB32LE ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height,
        int(bytesPerRow_));
  }
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    return;
  }
  cr_ = cairo_create(surface_);
  // Origin bottom left, y up.
  cairo_translate(cr_, 0, height);
  cairo_scale(cr_, 1, -1);
  ctx_ = std::make_unique<GraphicsContext>(cr_);
}

BitmapContext::~BitmapContext() {
  flush();
  ctx_.reset();
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void BitmapContext::flush() {
  if (!surface_) return;
  cairo_surface_flush(surface_);
  if (layout_ != PixelLayout::RGBA8Premultiplied) return;
  for (int y = 0; y < height_; ++y)
    pixels::fromEngine(&work_[size_t(y) * size_t(width_)], pixels_ + size_t(y) * bytesPerRow_, layout_, width_);
}

void* BitmapContext::data() {
  flush();
  return pixels_;
}

std::shared_ptr<Image> BitmapContext::makeImage() {
  if (!surface_) return nullptr;
  cairo_surface_flush(surface_);
  if (layout_ == PixelLayout::RGBA8Premultiplied)
    return Image::fromPixels(work_.data(), width_, height_, size_t(width_) * 4, PixelLayout::ARGB32LEPremultiplied);
  return Image::fromPixels(pixels_, width_, height_, bytesPerRow_, layout_);
}

}  // namespace ui
