/*
 * Forwards text drawing and bitmap creation to the platform layer, fixing the choices the editors
 * share: centred text and 32-bit XRGB images.
 */
#include "framework/editor/DrawText.h"

namespace vorlano::editor {

void drawText(ui::GraphicsContext& ctx, std::string_view text, const ui::Rect& rect, const ui::Font& font,
              ui::Color colour, ui::LineBreak lineBreak) {
  ui::drawString(ctx, text, rect, ui::TextAttributes{font, colour, ui::TextAlignment::Center, lineBreak});
}

const ColorSpace& space() noexcept {
  static const ColorSpace srgb{"sRGB"};
  return srgb;
}

std::unique_ptr<ui::BitmapContext> makeBitmapContext(int width, int height, ui::PixelLayout layout,
                                                     const ColorSpace&, void* pixels, size_t bytesPerRow) {
  return std::make_unique<ui::BitmapContext>(width, height, layout, pixels, bytesPerRow);
}

std::shared_ptr<ui::Image> imageFromPixels(const uint32_t* pixels, int width, int height, const ColorSpace&) {
  // Checked first, because a negative width would become a huge size_t in the stride below.
  if (width <= 0 || height <= 0) return nullptr;
  // Rows are tightly packed: a width of 100 gives a stride of 400 bytes.
  return ui::Image::fromPixels(pixels, width, height, size_t(width) * 4, ui::PixelLayout::XRGB32LE);
}

}  // namespace vorlano::editor
