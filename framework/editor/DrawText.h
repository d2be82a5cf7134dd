// The drawing helpers every editor shares: centred text and the colour space of the editors'
// bitmaps.
//
// drawText is the one way a knob, pill, button or display writes text: always centred in its
// rectangle, wrapped at spaces when it is too wide (or cut in the middle where a control asks).
//
// space() is the sRGB colour space. The platform's drawing surfaces are all sRGB, so the object
// only names the space: every bitmap context and image an editor makes (stage bitmaps, eye
// pictures) is made through makeBitmapContext / imageFromPixels below with it, which keeps the
// choice in one place.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ui/bitmap_context.h"
#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/text.h"

namespace vorlano::editor {

void drawText(ui::GraphicsContext& ctx, std::string_view text, const ui::Rect& rect, const ui::Font& font,
              ui::Color colour, ui::LineBreak lineBreak = ui::LineBreak::WordWrap);

// The font an editor asks for by name, or the bold system font of the same size when the face is
// missing.
inline ui::Font editorFont(std::string_view name, double size) { return ui::Font::namedOrBoldSystem(name, size); }
// The system font with tabular digits at semibold weight, the face of every value text.
inline ui::Font valueFont(double size, ui::FontWeight weight = ui::FontWeight::Semibold) {
  return ui::Font::monospacedDigitSystem(size, weight);
}

struct ColorSpace {
  const char* name;
};

// Made on first use and kept for the life of the process.
const ColorSpace& space() noexcept;

// A bitmap context over the caller's pixels (null: its own) in the given space.
std::unique_ptr<ui::BitmapContext> makeBitmapContext(int width, int height, ui::PixelLayout layout,
                                                     const ColorSpace& colorSpace, void* pixels = nullptr,
                                                     size_t bytesPerRow = 0);

// An image of `width` × `height` pixels written 0xXXRRGGBB (the top byte is not read), top row
// first; null for an unusable size.
std::shared_ptr<ui::Image> imageFromPixels(const uint32_t* pixels, int width, int height,
                                           const ColorSpace& colorSpace);

}  // namespace vorlano::editor
