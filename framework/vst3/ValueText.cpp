/*
 * Turns parameter values into short texts and typed texts back into normalised values. Going out,
 * a value takes the first form that fits: list name, switch word, whole number, one decimal.
 * Coming in, names are tried before digits, so a list entry that looks like a number is matched as
 * an entry. Core Foundation strings carry the conversions and comparisons, each held by a scope
 * owner so that early returns release it.
 */
#include "framework/vst3/ValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/cf.h"

namespace vorlano::vst3 {

namespace {

// A CF string owned for the length of a scope.
struct OwnedString {
  CFStringRef ref;
  explicit OwnedString(CFStringRef s) : ref(s) {}
  ~OwnedString() {
    if (ref != nullptr) CFRelease(ref);
  }
  // A copy would release the same reference twice.
  OwnedString(const OwnedString&) = delete;
  OwnedString& operator=(const OwnedString&) = delete;
};

CFStringRef createFromUtf16(std::u16string_view text) {
  return CFStringCreateWithCharacters(kCFAllocatorDefault,
                                      reinterpret_cast<const UniChar*>(text.data()),
                                      CFIndex(text.size()));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A switch's two words, in the order of its plain values 0 and 1.
const std::string kSwitchWords[] = {"Desligado", "Ligado"};

}  // namespace

std::string valueText(const ParamShape& shape, std::span<const std::string> names, double plain) {
  if (!names.empty()) {
    // Names are counted from shape.min: with min 1, plain 2.4 rounds to index 1, the second name.
    const double index = std::round(plain - shape.min);
    // The negated test also sends NaN to the first name. Both bounds are checked as doubles, so no
    // NaN, negative or huge number reaches the size_t cast.
    if (!(index > 0.0)) return names.front();
    if (index >= double(names.size() - 1)) return names.back();
    return names[size_t(index)];
  }
  if (shape.unit == kAudioUnitParameterUnit_Boolean) return kSwitchWords[plain > 0.5 ? 1 : 0];
  char buf[64];
  char* end = buf;
  if (!std::isfinite(plain)) plain = 0.0;
  if (shape.stepped) {
    // Halves round away from zero, so 2.5 shows as 3. The clamp comes before the cast because
    // converting a double outside the range of long is undefined.
    const double whole = std::clamp(std::round(plain), -1e15, 1e15);
    const long value = long(whole);
    if (shape.unit == kAudioUnitParameterUnit_RelativeSemiTones && value >= 0) *end++ = '+';
    end = std::to_chars(end, buf + sizeof buf, value).ptr;
  } else {
    end = std::to_chars(end, buf + sizeof buf, plain, std::chars_format::fixed, 1).ptr;
  }
  return std::string(buf, end);
}

std::optional<double> scanDecimal(std::string_view text) noexcept {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  // The sign is taken by hand because from_chars accepts no leading plus.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // A second sign, or a number the standard scanner would read as infinity or NaN, is no number.
  if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) {
    return std::nullopt;
  }
  double value = 0;
  // Reading stops at the first character that cannot belong to the number: "-3.5 dB" gives 3.5
  // here and -3.5 on return. A lone point or an overflow such as 1e999 sets ec.
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                         std::chars_format::general);
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::optional<size_t> findName(std::span<const std::string> names, std::u16string_view text) {
  if (names.empty()) return std::nullopt;
  OwnedString typed(createFromUtf16(text));
  if (typed.ref == nullptr) return std::nullopt;
  for (size_t i = 0; i < names.size(); ++i) {
    OwnedString name(CFStringCreateWithBytes(kCFAllocatorDefault,
                                             reinterpret_cast<const UInt8*>(names[i].data()),
                                             CFIndex(names[i].size()), kCFStringEncodingUTF8, false));
    if (name.ref != nullptr &&
        CFStringCompare(typed.ref, name.ref, kCFCompareCaseInsensitive) == kCFCompareEqualTo) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<double> parseValueText(const ParamShape& shape, std::span<const std::string> names,
                                     std::u16string_view text) {
  if (const auto i = findName(names, text)) {
    // Names lie one plain unit apart: with a range of 0 to 4, index 1 gives 0.25. A range of zero
    // width gives 0 instead of dividing by zero.
    const double span = shape.max - shape.min;
    return span > 0.0 ? clamp01(double(*i) / span) : 0.0;
  }
  // A switch reads back the words it is shown with.
  if (names.empty() && shape.unit == kAudioUnitParameterUnit_Boolean) {
    if (const auto i = findName(kSwitchWords, text)) return shape.toNormalized(shape.min + double(*i));
  }
  // Only ASCII matters to a number; anything else ends it.
  std::string ascii;
  ascii.reserve(text.size());
  // Units past ASCII become 0x7F rather than being cut to their low byte, which would turn U+0131
  // into the digit 1.
  for (char16_t c : text) ascii.push_back(c == u',' ? '.' : (c < 0x80 ? char(c) : '\x7f'));
  const std::optional<double> x = scanDecimal(ascii);
  if (!x) return std::nullopt;
  return shape.toNormalized(*x);
}

std::u16string_view boundedText(const char16_t* text, size_t maxUnits) noexcept {
  if (text == nullptr) return {};
  // The limit is tested before the unit is read, so a field without terminator is not overrun. The
  // result points into the caller's text and must not outlive it.
  size_t n = 0;
  while (n < maxUnits && text[n] != 0) ++n;
  return {text, n};
}

void copyUtf8ToUtf16(std::string_view utf8, char16_t* out, size_t capacity) noexcept {
  if (out == nullptr || capacity == 0) return;
  out[0] = 0;
  OwnedString s(CFStringCreateWithBytes(kCFAllocatorDefault,
                                        reinterpret_cast<const UInt8*>(utf8.data()),
                                        CFIndex(utf8.size()), kCFStringEncodingUTF8, false));
  if (s.ref == nullptr) return;
  // One unit is kept for the terminator: a capacity of 4 leaves 3 units, or 2 when the third opens
  // a surrogate pair.
  CFIndex units = std::min<CFIndex>(CFStringGetLength(s.ref), CFIndex(capacity - 1));
  if (units > 0) {
    const UniChar last = CFStringGetCharacterAtIndex(s.ref, units - 1);
    if (last >= 0xD800 && last <= 0xDBFF) --units;  // never leave half a pair at the end
  }
  CFStringGetCharacters(s.ref, CFRangeMake(0, units), reinterpret_cast<UniChar*>(out));
  out[units] = 0;
}

std::string utf16ToUtf8(std::u16string_view text) {
  OwnedString s(createFromUtf16(text));
  if (s.ref == nullptr) return {};
  const CFIndex length = CFStringGetLength(s.ref);
  CFIndex bytes = 0;
  // The first pass has no buffer and only measures; the second fills a string of that size.
  CFStringGetBytes(s.ref, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false, nullptr, 0,
                   &bytes);
  std::string out(size_t(bytes), '\0');
  CFStringGetBytes(s.ref, CFRangeMake(0, length), kCFStringEncodingUTF8, 0, false,
                   reinterpret_cast<UInt8*>(out.data()), bytes, &bytes);
  out.resize(size_t(bytes));
  return out;
}

}  // namespace vorlano::vst3
