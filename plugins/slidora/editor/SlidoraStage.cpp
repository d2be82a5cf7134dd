/*
 * Builds the backdrop's layers once and then animates them by changing their contents, frames and
 * paths. prepare() fills the plasma tables, makes the horn and its ghosts from the photo, and adds
 * the title and frame layers from back to front. tick() smooths the level and trip it is given,
 * and compose() writes the frame from them. compose() checks what prepare() managed to build, so a
 * missing photo or title leaves the other parts running.
 */
#include "plugins/slidora/editor/SlidoraStage.h"

#include "platform/ui/bitmap_context.h"
#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/resources.h"
#include "plugins/slidora/editor/SlidoraColours.h"

namespace slidora::editor {

namespace {

constexpr int kPhotoW = 1312, kPhotoH = 500;
constexpr double kGhostOpacity = 0.88;

// Encloses the panel's two knob rows, which span 30 … 971 by 406 … 654, with 8 to 10 points to
// spare. If those rows move, this must follow.
constexpr ui::Rect kKnobArea{20, 398, 960, 264};
constexpr double kKnobAreaRadius = 34;
constexpr ui::Rect kViagemWell{872, 4, 122, 136};
constexpr double kViagemWellRadius = 30;

// The photo drawn into a kPhotoW × kPhotoH bitmap; tinted: every pixel takes `tint` and keeps
// its coverage (what a source-atop fill of the colour does).
std::shared_ptr<ui::Image> photoBitmap(const ui::Image& photo, std::optional<uint32_t> tint) {
  ui::BitmapContext bitmap(kPhotoW, kPhotoH, ui::PixelLayout::ARGB32LEPremultiplied);
  if (!bitmap.valid()) return nullptr;
  bitmap.context().drawImage(photo, {0, 0, double(kPhotoW), double(kPhotoH)});
  // The pixels are read directly below, so pending drawing has to reach them first.
  bitmap.flush();
  if (tint) {
    auto* px = static_cast<uint32_t*>(bitmap.data());
    const uint32_t r = *tint >> 16 & 255, g = *tint >> 8 & 255, b = *tint & 255;
    for (size_t i = 0; i < size_t(kPhotoW) * kPhotoH; ++i) {
      // Premultiplied pixels need each channel scaled by the coverage: tint 0xFF0000 at alpha 128
      // gives 0x80800000. The photo's own colour is dropped.
      const uint32_t a = px[i] >> 24;
      px[i] = a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
    }
    return ui::Image::fromPixels(px, kPhotoW, kPhotoH, size_t(kPhotoW) * 4, ui::PixelLayout::ARGB32LEPremultiplied);
  }
  return bitmap.makeImage();
}

}  // namespace

std::shared_ptr<ui::Image> loadTrombonePhoto() {
  const auto path = ui::pathForResource("trombone", "png");
  return path ? ui::Image::fromFile(*path) : nullptr;
}

void SlidoraStage_vst3::prepare() {
  prepareLayers();
  prepareBitmap(kPlasmaW, kPlasmaH);
  buildPlasmaMaps(maps_);
  lut_ = paletteTable();

  ghosts_.clear();
  horn_.reset();
  if (photo_ != nullptr) {
    // Later sublayers lie on top, so ghost 6 goes in first and the untinted horn (-1) last.
    for (int i = 6; i >= -1; --i) {
      const auto image = photoBitmap(*photo_, i >= 0 ? std::optional<uint32_t>(kAcid[i]) : std::nullopt);
      if (image == nullptr) break;
      auto layer = ui::Layer::make();
      layer->setFrame(kHornFrame);
      layer->setContents(image);
      if (i >= 0) {
        layer->setOpacity(kGhostOpacity);
        // Inserting at the front undoes the descending order, so ghosts_[h] is ghost h, as
        // compose() expects.
        ghosts_.insert(ghosts_.begin(), layer);
      } else {
        horn_ = layer;
      }
      root_->addSublayer(layer);
    }
  }

  const ui::Color ink = ui::Color::rgb(kInk);
  letters_.clear();
  // Each narrower stroke covers the middle of the one before, leaving rings: 30 under 22 shows 4
  // points on each side. The cream fill goes on top as the fifth layer.
  for (double width : {30.0, 22.0, 14.0, 7.0}) letters_.push_back(rootShapeLayer(width, ink, std::nullopt));
  letters_.push_back(rootShapeLayer(0, std::nullopt, ui::Color::rgb(kCream)));

  ui::Path area;
  area.addRoundedRect(kKnobArea, kKnobAreaRadius);
  rootShapeLayer(16, ink, std::nullopt)->setPath(area);
  rootShapeLayer(9, ui::Color::srgb(0.3569, 0.8961, 0.3196), std::nullopt)->setPath(area);
  rootShapeLayer(3, ink, ink)->setPath(area);
  ui::Path well;
  well.addRoundedRect(kViagemWell, kViagemWellRadius);
  rootShapeLayer(7, ink, std::nullopt)->setPath(well);
  rootShapeLayer(3, ui::Color::srgb(1, 0.7667, 0.00057), ui::Color::rgb(kInk, 0.93))->setPath(well);

  glyphs_.clear();
  titleW_ = 0;
  const ui::Font font = ui::Font::named("AvenirNext-Heavy", 77).value_or(ui::Font::system(77, ui::FontWeight::Heavy));
  for (char c : std::string_view("SLIDORA")) {
    const uint32_t glyph = font.glyphForCharacter(char32_t(c));
    // Glyph 0 means the font lacks the character; it is skipped and takes no width.
    if (glyph == 0) continue;
    glyphs_.push_back({font.pathForGlyph(glyph), titleW_});
    // The running width is both the next glyph's offset and, at the end, the title's length,
    // including 6 points after the last letter.
    titleW_ += font.advanceForGlyph(glyph) + 6;
  }
}

void SlidoraStage_vst3::tick(double t, double level, double trip) {
  t_ = t;
  // Each tick closes a quarter of the gap, so a jump from 0 to 1 passes 0.25 and 0.4375. The trip
  // closes a tenth and follows more slowly.
  level_ += (level - level_) * 0.25;
  trip_ += (trip - trip_) * 0.1;
  compose();
}

void SlidoraStage_vst3::compose() {
  ui::ScopedTransaction transaction;
  if (px_.size() >= size_t(kPlasmaW) * kPlasmaH) {
    paintPlasma(maps_, sin_.data(), lut_.data(), t_, level_, trip_, px_.data());
    showPixels();
  }
  for (size_t h = 0; h < ghosts_.size(); ++h) ghosts_[h]->setFrame(ghostFrame(int(h), t_, level_, trip_));
  // The colouring below indexes letters_ up to 3, and an empty title has no path to set.
  if (letters_.size() != 5 || glyphs_.empty()) return;
  const ui::Path word = titlePath(glyphs_, titleW_, t_, trip_);
  for (const auto& letter : letters_) letter->setPath(word);
  // Only the second and fourth strokes change colour, 0.4 of the palette apart; the strokes
  // between them stay ink.
  letters_[1]->setStrokeColor(palette(0.04 * t_ + 0.2));
  letters_[3]->setStrokeColor(palette(0.04 * t_ + 0.6));
}

}  // namespace slidora::editor
