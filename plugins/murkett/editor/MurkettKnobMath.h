// The arithmetic of the Murkett knobs: how each parameter's value maps to the knob's travel and
// back, the text under each knob, and which value a knob shows.
//
// The time knob ("Tempo", parameter 0) follows a square-root law so that short delays get most
// of the travel; "Tom" (parameter 4) is logarithmic; the others are linear. The time knob shows
// the delay the engine really plays (the effective time the component reports), so a synced
// delay shows the time the host tempo gives.
//
// Pure functions; any thread.
#pragma once

#include <string>

namespace murkett::editor {

enum class KnobCurve { Linear, SquareRoot, Logarithmic };

struct KnobRange {
  double min = 0, max = 1;
};

KnobCurve curveFor(int param) noexcept;

// Value → position 0 … 1 (not clamped: a value outside the range gives a position outside).
double knobPos(int param, const KnobRange& range, double value) noexcept;
// Position 0 … 1 → value.
double knobValue(int param, const KnobRange& range, double pos) noexcept;

// The text under the knob for the shown value: "350 ms", "45%", "18,0 dB", "4,5 kHz".
std::string knobText(int param, double shown);

// The time knob is live only while "Sincronizar" rounds to 0 ("Livre").
bool timeKnobEnabled(double syncParam) noexcept;

}  // namespace murkett::editor
