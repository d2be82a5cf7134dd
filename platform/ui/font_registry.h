// The faces behind Font: loading font files with FreeType, finding them by name in the resource
// folder or through fontconfig, and choosing a fallback face per character. Internal to the
// user-interface layer. Main thread only; faces live for the rest of the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct FT_FaceRec_* FT_Face;
struct _cairo_font_face;

namespace ui::detail {

struct FontFace {
  FT_Face ft = nullptr;
  _cairo_font_face* cairo = nullptr;
  std::string path;
  double unitsPerEm = 1000;
  double ascender = 0, descender = 0, lineGap = 0, capHeight = 0;  // font units
  // The top of the highest letter of Latin-1 (accented capitals such as Ã, Ç, Å) where it rises
  // above the ascender, else the ascender; font units.
  double letterAscender = 0;
  // Likewise the bottom of the lowest letter (a cedilla), where it reaches below the descender.
  double letterDescender = 0;
  double maxDigitAdvance = 0;                                       // font units
  bool bold = false;

  uint32_t glyphFor(char32_t c) const;
  double advanceUnits(uint32_t glyph) const;

 private:
  mutable std::unordered_map<uint32_t, double> advances_;
};

// One row of the name table: a requested name, the file that answers it and the fontconfig
// pattern that finds the same face when the file is not in the resource folder.
struct FontNameRow {
  const char* name;
  const char* file;
  const char* fontconfigPattern;
  bool bold;
};

// The mapped names, the two system faces and the fallback (table in font_registry.cpp).
const FontNameRow* findNameRow(std::string_view name);

// The face for a mapped name or an installed PostScript name; null when none answers.
const FontFace* faceNamed(std::string_view name);
// DejaVu Sans or DejaVu Sans Bold; null only when neither can be found anywhere.
const FontFace* systemFace(bool bold);
// A face other than `primary` that has character c (null when none has it).
const FontFace* fallbackFace(char32_t c, bool bold, const FontFace* primary);

// Forgets where names were found (the resource folder changed).
void resourceDirChanged();

}  // namespace ui::detail
