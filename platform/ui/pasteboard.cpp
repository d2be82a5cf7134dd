#include "platform/ui/pasteboard.h"

#include <cctype>

namespace ui {

namespace {

// clang-format off
constexpr std::string_view kAudioExtensions[] = {
  "wav", "wave", "bwf", "aif", "aiff", "aifc", "caf", "mp3", "mp2", "m4a", "m4b", "aac", "adts",
  "ac3", "flac", "ogg", "oga", "opus", "au", "snd", "amr", "w64", "rf64", "sd2",
};
// clang-format on

std::string lowerExtension(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

ContentType ContentType::audio() { return ContentType("public.audio"); }
ContentType ContentType::item() { return ContentType("public.item"); }

bool ContentType::conformsFile(std::string_view path) const {
  if (identifier_ == "public.item") return !path.empty();
  const std::string ext = lowerExtension(path);
  if (identifier_ == "public.audio") {
    for (auto e : kAudioExtensions)
      if (ext == e) return true;
  }
  return false;
}

std::vector<std::string> Pasteboard::readFileURLs(const std::vector<ContentType>& types) const {
  std::vector<std::string> out;
  for (const auto& url : fileURLs) {
    bool ok = types.empty();
    for (const auto& t : types) ok = ok || t.conformsFile(url);
    if (ok) out.push_back(url);
  }
  return out;
}

}  // namespace ui
