// Flanger: the stereo flanger of the percussion and trombone engines. One short modulated delay
// per channel (a raised-cosine sweep between 0.5 ms and 7 ms) with saturated feedback; the right
// channel's sweep runs a quarter cycle ahead of the left's.
//
// Owned by value by the engines, which also size it: their prepare sizes `lineL` and `lineR`
// (flangerLineLength), zeroes them and sets `sampleRate`; their reset zeroes both lines,
// `writePos` and `phase`. The block itself never allocates. `run` is called on the render
// thread once per sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Flanger {
 public:
  // One stereo sample in place. `amount` 0…1 sets feedback, wet level and dry reduction
  // together (0 passes the input unchanged); `rateHz` is the sweep rate. Without lines (never
  // sized, or sized unequally) the pair passes unchanged.
  void run(double& L, double& R, double amount, double rateHz) noexcept;

  // Stores the rate and sizes both lines for it (flangerLineLength), zeroed. Allocates; the
  // owner calls it from its own prepare.
  void prepare(double sampleRate);
  // Zeroes the lines, the write position and the sweep phase: as right after prepare. No
  // allocation; the owner calls it from its reset.
  void clear() noexcept;

  std::vector<float> lineL;  // flangerLineLength(sampleRate) once prepared
  std::vector<float> lineR;
  uint32_t writePos = 0;     // shared by both lines
  double phase = 0.0;        // sweep phase of the left channel, 0 ≤ phase < 1
  double sampleRate = 48000.0;
};

// The length an owner gives each flanger line at `sampleRate`: 20 ms plus 8 samples.
inline std::size_t flangerLineLength(double sampleRate) noexcept {
  return static_cast<std::size_t>(0.02 * sampleRate) + 8;
}

// The flanger's delay in samples at sweep phase `phase`: 0.5 ms at phase 0, 7 ms at phase 0.5.
double flangerDelaySamples(double phase, double sampleRate) noexcept;
