// Images: immutable bitmaps that contexts draw, image views show and layers take as contents.
//
// An Image owns a copy of its pixels (premultiplied, 8 bits per component, sRGB). It is made from
// PNG bytes, a PNG file or a pixel buffer in one of the byte layouts below, and is shared through
// std::shared_ptr (the creators return null when the input is unusable). Its size in points equals
// its size in pixels.
//
// Snapshot is the other direction: straight (not premultiplied) RGBA bytes that a test can probe
// or write as a PNG.
//
// Main thread only (cairo surfaces are not shared between threads here), apart from the
// images sharingPixels makes for helper threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

struct _cairo_surface;

namespace ui {

// Byte layouts of caller-owned pixel buffers (one row after another, top row first).
enum class PixelLayout {
  // 32-bit little-endian words 0xXXRRGGBB: bytes B, G, R, X; the top byte is ignored (opaque).
  XRGB32LE,
  // 32-bit little-endian words 0xAARRGGBB with premultiplied colour: bytes B, G, R, A.
  ARGB32LEPremultiplied,
  // Bytes R, G, B, A with premultiplied colour.
  RGBA8Premultiplied,
};

// Straight RGBA bytes, top row first, 4 × width bytes per row.
struct Snapshot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  struct Pixel {
    uint8_t r, g, b, a;
    friend bool operator==(const Pixel&, const Pixel&) = default;
  };
  // (0, 0, 0, 0) outside the bitmap.
  Pixel at(int x, int y) const;
  // Writes an 8-bit RGBA PNG; false on failure.
  bool writePNG(const std::string& path) const;
  std::vector<uint8_t> encodePNG() const;
  static Snapshot readPNG(const std::string& path);  // width 0 on failure
};

class Image {
 public:
  // The largest PNG read: the pictures the bundles carry are a few MB and at most
  // 4096 × 4096 pixels; anything larger is refused before it is decoded.
  static constexpr size_t kMaxPNGBytes = 32u << 20;
  static constexpr int kMaxPNGDimension = 4096;

  // Null when the bytes are not a readable PNG, or one beyond the limits above.
  static std::shared_ptr<Image> fromPNG(const void* bytes, size_t length);
  // Null also when the file is missing or larger than kMaxPNGBytes (nothing is then read).
  static std::shared_ptr<Image> fromFile(const std::string& path);
  // Copies width × height pixels; null for a non-positive size, a row stride below 4 × width or
  // a null buffer.
  static std::shared_ptr<Image> fromPixels(const void* pixels, int width, int height, size_t bytesPerRow,
                                           PixelLayout layout);

  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  Size size() const { return {double(width_), double(height_)}; }
  bool isOpaque() const { return opaque_; }
  Snapshot snapshot() const;
  std::vector<uint8_t> encodePNG() const;

  // For the drawing code of this layer.
  _cairo_surface* surface() const { return surface_; }

  // Another image over the same pixels with a surface of its own, which one helper thread may
  // draw while the main thread draws `of` (a cairo surface is never used by two threads at once
  // here; the pixels never change). It keeps `of` alive. Null for a null `of`.
  static std::shared_ptr<const Image> sharingPixels(std::shared_ptr<const Image> of);

 private:
  Image(_cairo_surface* s, int w, int h, bool opaque) : surface_(s), width_(w), height_(h), opaque_(opaque) {}
  friend class BitmapContext;
  static std::shared_ptr<Image> adopt(_cairo_surface* s);

  _cairo_surface* surface_;
  int width_, height_;
  bool opaque_;
  std::shared_ptr<const Image> pixelsOf_;  // the image whose pixels this one shows, if another's
};

namespace detail {
// For the drawing code of this layer: replaces `to`'s pixels with `from`'s (surfaces of one size).
void copySurface(_cairo_surface* from, _cairo_surface* to);
}  // namespace detail

}  // namespace ui
