// Shifter: a delay-line pitch shifter for one mono signal. Two read taps half a window apart
// sweep through a 50 ms window; each is faded in and out with a sin² weight, so the output
// is one continuous signal moved by the pitch ratio. `Delay` holds one in each feedback path and
// is its only owner; the engines reach it only through `Delay`.
//
// Render thread only: `prepare` (through Delay::prepare) allocates, `run` does not.
#pragma once

#include <cstdint>
#include <vector>

class Shifter {
 public:
  // Sizes the line for `sampleRate` (a 50 ms window plus 8 samples), zeroes it and sets the
  // write index and phase to 0. Allocates.
  void prepare(double sampleRate);

  // Writes x and returns the shifted sample. A ratio above 1 raises the pitch; 2^(s/12) moves
  // it by s semitones. Before prepare (no line) it returns 0.
  double run(double x, double ratio) noexcept;

  std::vector<float> line;  // window + 8 samples
  uint32_t writePos = 0;
  double phase = 0.0;       // 0 ≤ phase < 1
  double window = 1000.0;   // samples; 0.05 · sampleRate once prepared
};

// The window of a shifter at `sampleRate`, in samples (50 ms).
inline double shifterWindow(double sampleRate) noexcept { return 0.05 * sampleRate; }
