// Numbers as the editors show them: fixed decimals with a decimal comma ("18,0", "4,5"), the way
// the Portuguese texts of every panel read.
//
// The one formatter every editor uses for value texts. It never consults the process locale (a
// host may set LC_NUMERIC to anything): digits come from std::to_chars, which rounds the exact
// binary value to nearest with ties to even, just as "%.*f" does in the C locale, and the point
// is then swapped for a comma. A result that would read "-0" or "-0,0" drops its sign, since a
// knob at its minimum must not show a minus. Non-finite values give "nan", "inf" or "-inf".
//
// Pure functions; any thread (they return a std::string, so not on the audio thread).
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace vorlano::editor {

// `v` with `decimals` digits after the comma (0: a whole number, no comma); decimals are limited
// to 0 … 9.
inline std::string decimalComma(double v, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  char buf[400];  // enough for the largest double in fixed notation with nine decimals
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (res.ec != std::errc{}) return std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf");
  std::string text(buf, res.ptr);
  for (char& c : text)
    if (c == '.') c = ',';
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0,") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace vorlano::editor
