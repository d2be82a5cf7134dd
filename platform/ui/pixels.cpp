/*
 * Converts pixels between caller layouts and premultiplied engine words. The row functions handle
 * one layout per call and need room for four bytes per pixel on both sides. The single-pixel
 * functions convert to and from straight alpha with rounding.
 */
#include "platform/ui/pixels.h"

#include <bit>
#include <cstring>

namespace ui::pixels {

// The little-endian layouts are copied with memcpy and no byte swapping, which is right only when
// words are stored low byte first.
static_assert(std::endian::native == std::endian::little, "the engine word layout assumes a little-endian host");

void toEngine(const uint8_t* src, PixelLayout layout, uint32_t* dst, int count) noexcept {
  switch (layout) {
    case PixelLayout::XRGB32LE:
      for (int i = 0; i < count; ++i) {
        uint32_t w;
        std::memcpy(&w, src + 4 * i, 4);
        // The top byte of the source is ignored and alpha is forced to opaque.
        dst[i] = w | 0xFF000000u;
      }
      break;
    case PixelLayout::ARGB32LEPremultiplied: std::memcpy(dst, src, size_t(count) * 4); break;
    case PixelLayout::RGBA8Premultiplied:
      for (int i = 0; i < count; ++i) {
        const uint8_t* p = src + 4 * i;
        dst[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
      }
      break;
  }
}

void fromEngine(const uint32_t* src, uint8_t* dst, PixelLayout layout, int count) noexcept {
  switch (layout) {
    case PixelLayout::XRGB32LE:
      for (int i = 0; i < count; ++i) {
        // Opaque words keep their colour; a translucent word is composed over black, which is what
        // its premultiplied colour already is.
        const uint32_t w = src[i] | 0xFF000000u;
        std::memcpy(dst + 4 * i, &w, 4);
      }
      break;
    case PixelLayout::ARGB32LEPremultiplied: std::memcpy(dst, src, size_t(count) * 4); break;
    case PixelLayout::RGBA8Premultiplied:
      for (int i = 0; i < count; ++i) {
        const uint32_t w = src[i];
        uint8_t* p = dst + 4 * i;
        p[0] = uint8_t(w >> 16);
        p[1] = uint8_t(w >> 8);
        p[2] = uint8_t(w);
        p[3] = uint8_t(w >> 24);
      }
      break;
  }
}

void toStraightRGBA(uint32_t w, uint8_t out[4]) noexcept {
  const uint32_t a = w >> 24;
  const uint32_t r = (w >> 16) & 255, g = (w >> 8) & 255, b = w & 255;
  out[3] = uint8_t(a);
  if (a == 0) {
    out[0] = out[1] = out[2] = 0;
  } else if (a == 255) {
    out[0] = uint8_t(r);
    out[1] = uint8_t(g);
    out[2] = uint8_t(b);
  } else {
    // Rounds to nearest: alpha 128 and colour 64 give (16320 + 64) / 128 = 128. A colour above
    // alpha, which is not valid premultiplied data, is held at 255 instead of wrapping in the
    // byte.
    auto un = [a](uint32_t c) { return uint8_t(c >= a ? 255 : (c * 255 + a / 2) / a); };
    out[0] = un(r);
    out[1] = un(g);
    out[2] = un(b);
  }
}

uint32_t fromStraightRGBA(const uint8_t in[4]) noexcept {
  const uint32_t a = in[3];
  // The result never exceeds alpha, so the channels cannot spill into each other: colour 255 gives
  // exactly a, and alpha 0 gives 0.
  auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (pre(in[0]) << 16) | (pre(in[1]) << 8) | pre(in[2]);
}

}  // namespace ui::pixels
