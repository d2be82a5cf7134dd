/*
 * Turns note text into sorted on and off events. parseNotes() cuts the text into lines for
 * parseNote(), which wants exactly four numbers in range, and noteEvents() converts seconds to
 * samples. One bad line discards the whole list, while text without notes gives an empty list.
 */
#include "tools/host/Notes.h"

#include <algorithm>
#include <cmath>

#include "framework/vst3/ValueText.h"

namespace vorlano::host {

namespace {

// The numbers of a line, separated by colons or white space.
std::vector<double> numbersOf(std::string_view text, bool& ok) {
  std::vector<double> out;
  ok = true;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ':' || text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    size_t end = i;
    while (end < text.size() && text[end] != ':' && text[end] != ' ' && text[end] != '\t') ++end;
    const auto x = vorlano::vst3::scanDecimal(text.substr(i, end - i));
    if (!x) {
      ok = false;
      return out;
    }
    out.push_back(*x);
    i = end;
  }
  return out;
}

}  // namespace

std::optional<Note> parseNote(std::string_view text) {
  bool ok = false;
  const std::vector<double> v = numbersOf(text, ok);
  if (!ok || v.size() != 4) return std::nullopt;
  Note n;
  n.start = v[0];
  // Rounding comes before the range check, so 127.4 passes as 127 but 127.5 becomes 128 and is
  // refused.
  n.pitch = int(std::lround(v[1]));
  n.velocity = int(std::lround(v[2]));
  n.length = v[3];
  if (n.start < 0 || n.length <= 0 || n.pitch < 0 || n.pitch > 127 || n.velocity < 1 || n.velocity > 127) {
    return std::nullopt;
  }
  return n;
}

std::optional<std::vector<Note>> parseNotes(std::string_view text, std::string& error) {
  std::vector<Note> notes;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // npos + 1 would wrap to 0 and read the last line again for ever, hence the separate case.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    const auto note = parseNote(line);
    if (!note) {
      error = "line " + std::to_string(lineNumber) + ": not START:PITCH:VELOCITY:LENGTH";
      return std::nullopt;
    }
    notes.push_back(*note);
  }
  return notes;
}

std::vector<NoteEvent> noteEvents(const std::vector<Note>& notes, double sampleRate) {
  std::vector<NoteEvent> events;
  for (const Note& n : notes) {
    const long long on = std::llround(n.start * sampleRate);
    // Rounded from the end time itself, so a note ending at 0.5 s and one starting there meet at
    // sample 24000 at 48 kHz.
    const long long off = std::llround((n.start + n.length) * sampleRate);
    events.push_back({on, true, n.pitch, n.velocity, n.channel});
    // A note that rounds to no samples still lasts one, so its off can't sort before its on.
    events.push_back({std::max(off, on + 1), false, n.pitch, 0, n.channel});
  }
  std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
    return a.sample != b.sample ? a.sample < b.sample : (!a.on && b.on);
  });
  return events;
}

}  // namespace vorlano::host
