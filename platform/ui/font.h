// Fonts: a typeface at a size in points, with its line metrics, glyph lookup, advances and glyph
// outlines.
//
// Names. Font::named takes the names the editors ask for and maps them to freely licensed faces
// that travel in the bundle's Resources/fonts folder (falling back to the system's font
// configuration when a file is not there):
//   "AvenirNext-Heavy"    → Cantarell Extra Bold
//   "AvenirNext-Bold"     → Lato Bold
//   "AvenirNext-DemiBold" → Lato Semibold
// and also accepts the PostScript name of any installed face (e.g. "DejaVuSans-Bold"). It returns
// nothing when no face answers, as a missing font would; callers then use a system font.
// The system fonts are DejaVu Sans (regular and medium weights) and DejaVu Sans Bold (semibold
// and heavier). DejaVu Sans is also the per-character fallback when a face lacks a character
// (♪, ◀, ⬤ …), then any installed face that has it.
//
// Units: metrics and advances in points at the font's size; glyph outlines in points with y
// growing upwards from the baseline (font convention), x from the glyph's origin.
// Glyph numbers are those of this face only; 0 means the face has no glyph for the character.
//
// Faces are loaded once per process (per module) and never unloaded; Font is a cheap value.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/path.h"

namespace ui {

namespace detail {
struct FontFace;
}

enum class FontWeight { Regular, Medium, Semibold, Bold, Heavy };

class Font {
 public:
  static std::optional<Font> named(std::string_view name, double size);
  static Font system(double size, FontWeight weight = FontWeight::Regular);
  static Font boldSystem(double size) { return system(size, FontWeight::Bold); }
  // The system face whose digits 0–9 all take the width of the widest one (tabular figures).
  static Font monospacedDigitSystem(double size, FontWeight weight);
  // `named` when it answers, else the bold system font of the same size.
  static Font namedOrBoldSystem(std::string_view name, double size);

  const std::string& name() const { return name_; }
  double size() const { return size_; }
  FontWeight weight() const { return weight_; }
  bool hasTabularDigits() const { return tabular_; }
  // The file the face was read from ("" when no face could be loaded at all).
  std::string filePath() const;

  double ascender() const;   // above the baseline, positive
  // What a line of text needs above its baseline: the ascender, or the top of the highest
  // letter (accented capitals included) where that rises above it.
  double lineAscent() const;
  // Likewise below the baseline (negative): the descender, or the bottom of the lowest letter
  // (a cedilla) where that reaches below it.
  double lineDescent() const;
  double descender() const;  // below the baseline, negative
  double leading() const;    // extra gap between lines
  double lineHeight() const { return ascender() - descender() + leading(); }
  double capHeight() const;

  uint32_t glyphForCharacter(char32_t c) const;
  double advanceForGlyph(uint32_t glyph) const;
  Path pathForGlyph(uint32_t glyph) const;

  const detail::FontFace* face() const { return face_; }

 private:
  Font(const detail::FontFace* face, double size, FontWeight weight, bool tabular, std::string name)
      : face_(face), size_(size), weight_(weight), tabular_(tabular), name_(std::move(name)) {}

  const detail::FontFace* face_;
  double size_;
  FontWeight weight_;
  bool tabular_;
  std::string name_;
};

}  // namespace ui
