/*
 * Turns dropped or pasted file references into local paths and decides which files fit a content
 * type. A URI list is split into lines, each line is decoded on its own, and lines that name no
 * local file are left out. Type checks go by the file name's extension alone and never open the
 * file. One extension table serves both the check and the chooser's filter patterns, so a new
 * audio format is added in one place.
 */
#include "platform/ui/pasteboard.h"

#include <unistd.h>

#include <cctype>
#include <climits>

namespace ui {

namespace {

// clang-format off
constexpr std::string_view kAudioExtensions[] = {
  "wav", "wave", "bwf", "aif", "aiff", "aifc", "caf", "mp3", "mp2", "m4a", "m4b", "aac", "adts",
  "ac3", "flac", "ogg", "oga", "opus", "au", "snd", "amr", "w64", "rf64", "sd2",
};
// clang-format on

std::string lowerExtension(std::string_view path) {
  // The directory part is cut off first, so a dot in a folder name is not taken for an extension:
  // "a.b/c" gives none.
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A leading dot marks a hidden file, so ".wav" has no extension, while "take.WAV" gives "wav".
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(name.substr(dot + 1));
  // The cast is needed because tolower is undefined for negative values, which bytes of accented
  // names can be as plain char.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool isThisMachine(std::string_view host) {
  if (host.empty() || equalsIgnoringCase(host, "localhost")) return true;
  char name[HOST_NAME_MAX + 1] = {};
  // One byte less than the zeroed buffer is offered, so the name stays terminated even if it is
  // cut short.
  if (gethostname(name, sizeof name - 1) != 0) return false;
  return equalsIgnoringCase(host, name);
}

}  // namespace

std::optional<std::string> localPathOfFileURI(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (uri.size() < kScheme.size() || !equalsIgnoringCase(uri.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !isThisMachine(rest.substr(0, slash))) return std::nullopt;
    // Only the host is dropped and its slash stays, so the path remains absolute.
    rest.remove_prefix(slash);
  }
  // A query or fragment has no meaning for a file; a '#' or '?' in a name arrives escaped.
  if (!rest.starts_with('/') || rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::string path;
  path.reserve(rest.size());
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path.push_back(rest[i]);
      continue;
    }
    // Both digits must lie inside the text: in "/a%4" the index i + 2 is 4, equal to the size, so
    // the URI is refused.
    const int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
    const int lo = hi >= 0 ? hexValue(rest[i + 2]) : -1;
    // An escaped zero byte is refused as well, because it would end the path early in C calls.
    if (lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    // For "%20" this is 2 × 16 + 0 = 32, a space.
    path.push_back(char(hi * 16 + lo));
    i += 2;
  }
  return path;
}

std::vector<std::string> localPathsOfURIList(std::string_view list) {
  std::vector<std::string> paths;
  while (!list.empty()) {
    const size_t end = list.find('\n');
    // Without a newline, end is npos and the line takes all that is left; the list then becomes
    // empty and the loop stops.
    std::string_view line = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.remove_suffix(1);
    // Blank lines and '#' comment lines are skipped; the remaining paths keep their order and any
    // duplicates.
    if (line.empty() || line.front() == '#') continue;
    if (auto path = localPathOfFileURI(line)) paths.push_back(std::move(*path));
  }
  return paths;
}

ContentType ContentType::audio() { return ContentType("public.audio"); }
ContentType ContentType::item() { return ContentType("public.item"); }

// The general item type takes any path that is not empty. An identifier known to neither branch
// matches nothing.
bool ContentType::conformsFile(std::string_view path) const {
  if (identifier_ == "public.item") return !path.empty();
  const std::string ext = lowerExtension(path);
  if (identifier_ == "public.audio") {
    for (auto e : kAudioExtensions)
      if (ext == e) return true;
  }
  return false;
}

std::vector<std::string> ContentType::filePatterns() const {
  if (identifier_ == "public.item") return {"*"};
  std::vector<std::string> patterns;
  if (identifier_ == "public.audio") {
    for (auto e : kAudioExtensions) {
      std::string upper(e);
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      patterns.push_back("*." + std::string(e));
      // Both cases are listed, so "wav" yields "*.wav" and "*.WAV".
      patterns.push_back("*." + upper);
    }
  }
  return patterns;
}

std::vector<std::string> Pasteboard::readFileURLs(const std::vector<ContentType>& types) const {
  std::vector<std::string> out;
  for (const auto& url : fileURLs) {
    // An empty type list lets everything through; otherwise one matching type is enough.
    bool ok = types.empty();
    for (const auto& t : types) ok = ok || t.conformsFile(url);
    if (ok) out.push_back(url);
  }
  return out;
}

}  // namespace ui
