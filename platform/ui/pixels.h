// Row conversions between the caller-facing pixel layouts and the one the drawing engine works in
// (32-bit native-endian 0xAARRGGBB premultiplied words). Plain functions used by images, bitmap
// contexts and snapshots; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/image.h"

namespace ui::pixels {

// Converts one row of `count` pixels from `layout` into engine words.
void toEngine(const uint8_t* src, PixelLayout layout, uint32_t* dst, int count) noexcept;
// Converts one row of engine words into `layout`.
void fromEngine(const uint32_t* src, uint8_t* dst, PixelLayout layout, int count) noexcept;
// Un-premultiplies one engine word into straight R, G, B, A bytes.
void toStraightRGBA(uint32_t word, uint8_t out[4]) noexcept;
// Premultiplies straight R, G, B, A bytes into an engine word.
uint32_t fromStraightRGBA(const uint8_t in[4]) noexcept;

}  // namespace ui::pixels
