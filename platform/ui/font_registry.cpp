/*
 * Resolves font names, system weights and single characters to FontFace objects that are shared by
 * pointer. A name passes through the name cache, then the table's file in the resource folder,
 * then fontconfig, and the path found goes to loadFile, which keeps one face per path.
 * Fontconfig's answer to a name counts only if its family, style or PostScript name is the one
 * asked for. Names and characters that found nothing are remembered as null, so the search is not
 * repeated on each call. The caches are changed without locks, even from const methods.
 */
#include "platform/ui/font_registry.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ui/resources.h"

namespace ui::detail {

namespace {

namespace fs = std::filesystem;

// clang-format off
constexpr FontNameRow kFontNames[] = {
  // name                   file                    fontconfig pattern           bold
  {"AvenirNext-Heavy",     "Cantarell-ExtraBold.otf", "Cantarell:style=Extra Bold", true},
  {"AvenirNext-Bold",      "Lato-Bold.ttf",        "Lato:style=Bold",           true},
  {"AvenirNext-DemiBold",  "Lato-Semibold.ttf",    "Lato:style=Semibold",       true},
  {".System",              "DejaVuSans.ttf",       "DejaVu Sans:style=Book",    false},
  {".System-Bold",         "DejaVuSans-Bold.ttf",  "DejaVu Sans:style=Bold",    true},
};
// clang-format on

constexpr const char* kSystemName = ".System";
constexpr const char* kSystemBoldName = ".System-Bold";

// byPath owns the faces; the other two maps only borrow them. Those two can be cleared at will,
// but erasing from byPath would free a face that Font values still point to.
struct Registry {
  FT_Library library = nullptr;
  bool fontconfigReady = false;
  std::unordered_map<std::string, std::unique_ptr<FontFace>> byPath;      // loaded faces
  std::unordered_map<std::string, const FontFace*> byName;                // resolved names (null: none)
  std::unordered_map<uint64_t, const FontFace*> fallbackByChar;           // (char, bold) → face
};

// Lives for the process: faces handed out as raw pointers must stay valid.
Registry& registry() {
  static Registry* r = [] {
    auto* reg = new Registry;
    // Neither library failing to start is fatal: without FreeType loadFile returns null, and
    // without fontconfig only files in the resource folder can be found.
    if (FT_Init_FreeType(&reg->library) != 0) reg->library = nullptr;
    reg->fontconfigReady = FcInit() == FcTrue;
    return reg;
  }();
  return *r;
}

// The OS/2 table has a cap height only from version 2 on. Otherwise the top of the 'H' glyph is
// measured, and failing that 0.7 em is used, which is 700 at 1000 units per em.
double capHeightOf(FT_Face face) {
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version >= 2 &&
                                                                              os2->sCapHeight > 0)
    return os2->sCapHeight;
  const FT_UInt h = FT_Get_Char_Index(face, 'H');
  if (h && FT_Load_Glyph(face, h, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
    return double(face->glyph->metrics.horiBearingY);
  return 0.7 * face->units_per_EM;
}

// Faces differ in how they set their ascender and descender: some leave the accents of capitals
// above them, or a cedilla below. Lines are laid out from the farther of the two, so that no
// letter a text can hold reaches out of its line. {top, bottom} in font units.
std::pair<double, double> letterExtentOf(FT_Face face) {
  // Starting from the face's own values means the result can only widen the line. A glyph whose
  // top is at 700 with a height of 950 has its bottom at -250, which replaces a descender of -200.
  double top = face->ascender, bottom = face->descender;
  auto consider = [&](char32_t c) {
    const FT_UInt g = FT_Get_Char_Index(face, FT_ULong(c));
    if (!g || FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    top = std::max(top, double(m.horiBearingY));
    bottom = std::min(bottom, double(m.horiBearingY - m.height));
  };
  for (char32_t c = 'A'; c <= 'Z'; ++c) consider(c);
  for (char32_t c = 'a'; c <= 'z'; ++c) consider(c);
  for (char32_t c = 0xC0; c <= 0xFF; ++c)
    if (c != 0xD7 && c != 0xF7) consider(c);  // letters only, not × and ÷
  return {top, bottom};
}

const FontFace* loadFile(const std::string& path) {
  Registry& reg = registry();
  if (auto it = reg.byPath.find(path); it != reg.byPath.end()) return it->second.get();
  if (!reg.library) return nullptr;
  FT_Face ft = nullptr;
  if (FT_New_Face(reg.library, path.c_str(), 0, &ft) != 0) return nullptr;
  // Bitmap-only faces are refused, since the metrics rest on font units and are later divided by
  // units per em.
  if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
    FT_Done_Face(ft);
    return nullptr;
  }
  // Lookups pass Unicode code points, so this comes before the cap height, letter extent and digit
  // steps below, which all look up glyphs.
  FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
  auto face = std::make_unique<FontFace>();
  face->ft = ft;
  face->path = path;
  face->unitsPerEm = ft->units_per_EM;
  face->ascender = ft->ascender;
  face->descender = ft->descender;
  // FreeType's height is the full distance between baselines, so the gap is what remains: 2400
  // with ascender 1900 and descender -480 leaves 20. A height smaller than the two together gives
  // 0.
  face->lineGap = std::max(0.0, double(ft->height) - double(ft->ascender - ft->descender));
  face->capHeight = capHeightOf(ft);
  std::tie(face->letterAscender, face->letterDescender) = letterExtentOf(ft);
  face->bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  for (char32_t d = '0'; d <= '9'; ++d)
    if (const uint32_t g = face->glyphFor(d)) face->maxDigitAdvance = std::max(face->maxDigitAdvance, face->advanceUnits(g));
  // The cairo face uses this same FT_Face without taking ownership, so the FT_Face must outlive
  // it.
  face->cairo = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
  const FontFace* out = face.get();
  reg.byPath.emplace(path, std::move(face));
  return out;
}

// A pattern can hold several values for one property, such as family names in different languages,
// so each is compared, exactly and with case.
bool hasString(FcPattern* p, const char* object, std::string_view want) {
  FcChar8* v = nullptr;
  for (int i = 0; FcPatternGetString(p, object, i, &v) == FcResultMatch; ++i)
    if (std::string_view(reinterpret_cast<char*>(v)) == want) return true;
  return false;
}

// The file of fontconfig's best match for `pattern` (which stays the caller's), or "" when that
// match is not the face asked for (fontconfig always answers with something).
std::string fileFromFontconfig(FcPattern* pattern, std::string_view family, std::string_view style,
                               std::string_view postscript) {
  Registry& reg = registry();
  if (!reg.fontconfigReady || !pattern) return {};
  // Fontconfig requires both substitutions before a match. They modify the caller's pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    const bool ok = (family.empty() || hasString(match, FC_FAMILY, family)) &&
                    (style.empty() || hasString(match, FC_STYLE, style)) &&
                    (postscript.empty() || hasString(match, FC_POSTSCRIPT_NAME, postscript));
    // The path belongs to `match`, so it is copied into `file` before the match is destroyed.
    if (ok && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    FcPatternDestroy(match);
  }
  return file;
}

std::string fileForRow(const FontNameRow& row) {
  const std::string dir = resourceDir();
  if (!dir.empty()) {
    const fs::path p = fs::path(dir) / "fonts" / row.file;
    // With the error code, a path that cannot be examined counts as absent instead of throwing,
    // and the search goes on to fontconfig.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  const std::string_view pattern(row.fontconfigPattern);
  // "Lato:style=Bold" splits at index 4 into family "Lato" and style "Bold". These are compared
  // with the match; without a colon the style stays empty and is not checked.
  const size_t colon = pattern.find(':');
  const std::string_view family = pattern.substr(0, colon);
  const std::string_view style = colon == std::string_view::npos ? std::string_view{} : pattern.substr(pattern.find('=') + 1);
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(row.fontconfigPattern));
  std::string file = fileFromFontconfig(p, family, style, {});
  if (p) FcPatternDestroy(p);
  return file;
}

const FontFace* resolve(std::string_view name) {
  Registry& reg = registry();
  const std::string key(name);
  if (auto it = reg.byName.find(key); it != reg.byName.end()) return it->second;
  std::string file;
  if (const FontNameRow* row = findNameRow(name)) {
    file = fileForRow(*row);
  } else if (!name.empty() && reg.fontconfigReady) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(key.c_str()));
    file = fileFromFontconfig(p, {}, {}, name);
    FcPatternDestroy(p);
  }
  const FontFace* face = file.empty() ? nullptr : loadFile(file);
  // Null is stored too, so a name that failed is not searched for again until resourceDirChanged
  // clears the map.
  reg.byName[key] = face;
  return face;
}

}  // namespace

uint32_t FontFace::glyphFor(char32_t c) const { return ft ? FT_Get_Char_Index(ft, FT_ULong(c)) : 0; }

// Results are cached per glyph, including 0 for a failed lookup. Loading unscaled keeps them in
// font units, so one entry serves every size.
double FontFace::advanceUnits(uint32_t glyph) const {
  if (auto it = advances_.find(glyph); it != advances_.end()) return it->second;
  FT_Fixed adv = 0;
  if (!ft || FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE, &adv) != 0) adv = 0;
  advances_[glyph] = double(adv);
  return double(adv);
}

const FontNameRow* findNameRow(std::string_view name) {
  for (const auto& row : kFontNames)
    if (name == row.name) return &row;
  return nullptr;
}

const FontFace* faceNamed(std::string_view name) { return resolve(name); }

const FontFace* systemFace(bool bold) {
  if (const FontFace* f = resolve(bold ? kSystemBoldName : kSystemName)) return f;
  // The other weight is better than no face, so a bold request can return the regular face.
  return resolve(bold ? kSystemName : kSystemBoldName);
}

const FontFace* fallbackFace(char32_t c, bool bold, const FontFace* primary) {
  // The system faces are tried before the cache, in the requested weight first, and `primary` is
  // skipped because the caller wants a different face.
  for (const FontFace* f : {systemFace(bold), systemFace(!bold)})
    if (f && f != primary && f->glyphFor(c)) return f;
  Registry& reg = registry();
  // The low bit holds the weight, so the two weights of a character get separate entries: 'A' (65)
  // gives 130 for regular and 131 for bold.
  const uint64_t key = (uint64_t(c) << 1) | (bold ? 1 : 0);
  if (auto it = reg.fallbackByChar.find(key); it != reg.fallbackByChar.end()) return it->second;
  const FontFace* found = nullptr;
  if (reg.fontconfigReady) {
    FcPattern* p = FcPatternCreate();
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, FcChar32(c));
    FcPatternAddCharSet(p, FC_CHARSET, cs);
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    if (FcFontSet* set = FcFontSort(nullptr, p, FcFalse, nullptr, &result)) {
      for (int i = 0; i < set->nfont && !found; ++i) {
        FcCharSet* fontChars = nullptr;
        FcChar8* file = nullptr;
        // The character set is checked first so that files without the character are never opened.
        // The glyph is checked again after loading, because loadFile opens the first face of a
        // file while fontconfig may have listed another one in it.
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &fontChars) == FcResultMatch &&
            FcCharSetHasChar(fontChars, FcChar32(c)) &&
            FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
          const FontFace* f = loadFile(reinterpret_cast<char*>(file));
          if (f && f != primary && f->glyphFor(c)) found = f;
        }
      }
      FcFontSetDestroy(set);
    }
    // The pattern holds its own reference to the set, so both are released here.
    FcCharSetDestroy(cs);
    FcPatternDestroy(p);
  }
  reg.fallbackByChar[key] = found;
  return found;
}

// Loaded faces stay, so existing Font values remain valid, and a name that leads to the same path
// again gets the same face.
void resourceDirChanged() { registry().byName.clear(); }

}  // namespace ui::detail
