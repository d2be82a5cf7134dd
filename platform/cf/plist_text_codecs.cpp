// Base64 and ISO 8601 date text for the XML property-list format.
#include <cmath>
#include <cstdio>

#include "platform/cf/plist_codec.h"

namespace cf_detail {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64Value(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads exactly n decimal digits at text[at].
bool digits(std::string_view text, size_t at, size_t n, unsigned& value) noexcept {
  if (at + n > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + unsigned(text[i] - '0');
  }
  return true;
}

bool isLeap(long long y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(long long y, unsigned m) noexcept {
  constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

constexpr long long kDaysTo2001 = 11323;  // 1970-01-01 to 2001-01-01

}  // namespace

void base64Encode(std::span<const UInt8> bytes, std::string& out) {
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const UInt32 v = UInt32(bytes[i]) << 16 | UInt32(bytes[i + 1]) << 8 | bytes[i + 2];
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (const size_t rest = bytes.size() - i) {
    const UInt32 v = UInt32(bytes[i]) << 16 | (rest == 2 ? UInt32(bytes[i + 1]) << 8 : 0);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
}

bool base64Decode(std::string_view text, std::vector<UInt8>& out) {
  out.clear();
  out.reserve(text.size() / 4 * 3 + 3);
  UInt32 buffer = 0;
  int bits = 0;
  size_t padding = 0;
  size_t symbols = 0;
  for (char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      ++symbols;
      continue;
    }
    const int v = base64Value(c);
    if (v < 0 || padding) return false;  // nothing but padding may follow padding
    ++symbols;
    buffer = (buffer << 6) | UInt32(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(UInt8(buffer >> bits));
    }
  }
  if (padding > 2) return false;
  // Unpadded text is accepted; padded text must fill its last group of four.
  if (padding && symbols % 4) return false;
  return bits < 6;
}

long long daysFromCivil(long long y, unsigned m, unsigned d) noexcept {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 719468;
}

bool parseISODate(std::string_view text, CFAbsoluteTime& at) noexcept {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  unsigned y, mo, d, h, mi, s;
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return false;
  if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) || !digits(text, 11, 2, h) ||
      !digits(text, 14, 2, mi) || !digits(text, 17, 2, s))
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return false;
  const long long days = daysFromCivil(y, mo, d) - kDaysTo2001;
  at = double(days) * 86400.0 + h * 3600.0 + mi * 60.0 + s;
  return true;
}

bool formatISODate(CFAbsoluteTime at, std::string& out) {
  if (!std::isfinite(at)) return false;
  const double whole = std::floor(at);
  const double minimum = double(daysFromCivil(1, 1, 1) - kDaysTo2001) * 86400.0;
  const double maximum = double(daysFromCivil(10000, 1, 1) - kDaysTo2001) * 86400.0;
  if (whole < minimum || whole >= maximum) return false;
  const auto seconds = static_cast<long long>(whole);
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  if (rest < 0) rest += 86400, --days;
  // Civil date from days since 1970 (the inverse of daysFromCivil).
  const long long z = days + kDaysTo2001 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const long long y = (long long)yoe + era * 400 + (m <= 2);
  char text[96];  // room for any values, though the checks above keep them to 20 characters
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(y), m % 100, d % 100, int(rest / 3600),
                int(rest / 60 % 60), int(rest % 60));
  out += text;
  return true;
}

}  // namespace cf_detail
