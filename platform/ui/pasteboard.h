// Content types, pasteboards and dragging sessions: what a file drag carries and what a drop
// target asks of it.
//
// File URLs are carried as absolute POSIX paths. A ContentType is a type identifier; a file
// conforms to a type by its name's extension (compared without case), the only thing known about
// a dragged file here. ContentType::audio() covers the usual audio file formats.
//
// Plain values; main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {

class ContentType {
 public:
  // Any audio file: wav, aiff, caf, mp3, m4a, aac, flac, ogg, opus and the like.
  static ContentType audio();
  // Any file at all.
  static ContentType item();
  const std::string& identifier() const { return identifier_; }
  // Whether a file of this name (only its extension is looked at) is of this type.
  bool conformsFile(std::string_view path) const;
  // Glob patterns of the file names of this type, for a file chooser's filter ("*.wav", "*.WAV"…;
  // "*" for any file).
  std::vector<std::string> filePatterns() const;
  friend bool operator==(const ContentType&, const ContentType&) = default;

 private:
  explicit ContentType(std::string id) : identifier_(std::move(id)) {}
  std::string identifier_;
};

// The local path a file URI names ("file:///tmp/a%20b.wav" → "/tmp/a b.wav"), percent-decoded.
// Only URIs of this machine qualify: no host, "localhost" or this machine's host name. Anything
// else (another scheme or host, a query or fragment, a bad or NUL escape, a relative path) gives
// nothing.
std::optional<std::string> localPathOfFileURI(std::string_view uri);
// The local paths of a text/uri-list (one URI a line, CRLF or LF, '#' lines are comments), in
// order; URIs that name no local file are left out.
std::vector<std::string> localPathsOfURIList(std::string_view list);

enum class PasteboardType { FileURL, String };

struct Pasteboard {
  std::vector<std::string> fileURLs;  // absolute paths
  std::vector<std::string> strings;

  bool hasType(PasteboardType t) const {
    return t == PasteboardType::FileURL ? !fileURLs.empty() : !strings.empty();
  }
  // The file URLs, only those conforming to one of `types` when any are given.
  std::vector<std::string> readFileURLs(const std::vector<ContentType>& types = {}) const;
};

enum class DragOperation { None, Copy };

class DraggingInfo {
 public:
  DraggingInfo(Pasteboard pb, Point locationInWindow) : pasteboard_(std::move(pb)), location_(locationInWindow) {}
  const Pasteboard& draggingPasteboard() const { return pasteboard_; }
  Point draggingLocation() const { return location_; }  // window coordinates
  void setDraggingLocation(Point p) { location_ = p; }

 private:
  Pasteboard pasteboard_;
  Point location_;
};

}  // namespace ui
