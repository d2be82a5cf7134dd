// The texts hosts show for parameter values and the parsing of texts they send back.
//
// Host-facing numbers always use a decimal point and are read the same way whatever the host
// process's locale (LC_NUMERIC never changes them): formatting and scanning go through
// std::to_chars / std::from_chars, never through the C library's locale-dependent calls. Parsing
// accepts a decimal comma as well, since the editors show one.
//
// Pure functions over UTF-8 and UTF-16 text; any thread (they allocate, so not the audio thread).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "framework/vst3/ParamMath.h"

namespace vorlano::vst3 {

// The text of a plain value: its value name when the parameter has names (the nearest index,
// clamped to the list), "Ligado"/"Desligado" for a switch, a whole number for other stepped
// parameters (with its sign for relative semitones), else one decimal with a point.
std::string valueText(const ParamShape& shape, std::span<const std::string> names, double plain);

// The normalised value a text names: a value name (case ignored), a switch's "Ligado" or
// "Desligado" (case ignored), or a number (white space before it is skipped, text after it is
// allowed, "," counts as "."), clamped to the range. Empty when the text is none of these or the
// number is not finite. Every text valueText writes reads back to a value with the same text.
std::optional<double> parseValueText(const ParamShape& shape, std::span<const std::string> names,
                                     std::u16string_view text);

// The index of the first of `names` that `text` equals, case ignored; empty when none does.
std::optional<size_t> findName(std::span<const std::string> names, std::u16string_view text);

// A decimal number at the start of `text` after optional white space and sign; empty when there is
// none or it is not finite.
std::optional<double> scanDecimal(std::string_view text) noexcept;

// The UTF-16 text up to its terminator, at most `maxUnits` code units.
std::u16string_view boundedText(const char16_t* text, size_t maxUnits) noexcept;

// Copies UTF-8 text into a zero-terminated UTF-16 field of `capacity` units (at most capacity − 1
// units of text, never half a surrogate pair). Invalid UTF-8 gives an empty field.
void copyUtf8ToUtf16(std::string_view utf8, char16_t* out, size_t capacity) noexcept;

// The same text as UTF-8; null, unpaired surrogates or invalid text give an empty string.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace vorlano::vst3
