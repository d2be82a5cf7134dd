// BitmapContext: drawing into a pixel buffer, the caller's own or one it allocates, in one of the
// byte layouts of PixelLayout (8 bits per component, sRGB).
//
// Like the bitmap contexts the editors were written against, user space starts with its origin at
// the bottom-left corner and y growing upwards (memory row 0 is the top row); a caller that wants
// top-left coordinates translates by the height and scales y by −1.
//
// Caller pixels: XRGB32LE and ARGB32LEPremultiplied buffers are drawn into directly (the stride
// must be a multiple of 4 and at least 4 × width). RGBA8Premultiplied buffers are copied in at
// creation and written back by flush() and by the destructor. makeImage() copies the current
// pixels into a new Image, so the buffer may be reused at once.
//
// Owner: the caller. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace ui {

class BitmapContext {
 public:
  // pixels null: a zeroed buffer owned by the context (bytesPerRow is then 4 × width).
  // An unusable size or stride gives a context whose valid() is false; drawing into it does
  // nothing and makeImage() returns null.
  BitmapContext(int width, int height, PixelLayout layout, void* pixels = nullptr, size_t bytesPerRow = 0);
  ~BitmapContext();
  BitmapContext(const BitmapContext&) = delete;
  BitmapContext& operator=(const BitmapContext&) = delete;

  bool valid() const { return cr_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  PixelLayout layout() const { return layout_; }
  GraphicsContext& context() { return *ctx_; }

  // Writes drawing into the caller's buffer (needed only for RGBA8Premultiplied buffers).
  void flush();
  // The caller's buffer, or the owned one, after flush().
  void* data();
  size_t bytesPerRow() const { return bytesPerRow_; }
  // A copy of the current pixels; null when not valid().
  std::shared_ptr<Image> makeImage();

 private:
  int width_ = 0, height_ = 0;
  PixelLayout layout_;
  uint8_t* pixels_ = nullptr;   // what the caller sees
  size_t bytesPerRow_ = 0;
  std::vector<uint8_t> owned_;  // when the caller gave no buffer
  std::vector<uint32_t> work_;  // engine copy for layouts the engine cannot draw into
  struct _cairo_surface* surface_ = nullptr;
  struct _cairo* cr_ = nullptr;
  std::unique_ptr<GraphicsContext> ctx_;
};

}  // namespace ui
