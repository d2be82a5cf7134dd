// The timed notes the host tool plays into an instrument: "START:PITCH:VELOCITY:LENGTH" with times
// in seconds and the velocity as a MIDI number (1..127), one per --note or one per line of a
// notes file (white space may stand for the colons; "#" starts a comment).
// Plain functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlano::host {

struct Note {
  double start = 0;   // seconds
  int pitch = 60;     // MIDI note
  int velocity = 100; // 1..127
  double length = 0;  // seconds
  int channel = 0;
};

std::optional<Note> parseNote(std::string_view text);
// Every note of a notes file's text; empty with `error` set at the first bad line.
std::optional<std::vector<Note>> parseNotes(std::string_view text, std::string& error);

// A note event at a sample position, as the render loop sends them.
struct NoteEvent {
  long long sample;
  bool on;
  int pitch;
  int velocity;
  int channel;
};

// The on and off events of the notes at `sampleRate`, sorted by sample (an off before an on at
// the same sample, so a repeated note restarts).
std::vector<NoteEvent> noteEvents(const std::vector<Note>& notes, double sampleRate);

}  // namespace vorlano::host
