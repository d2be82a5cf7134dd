// Reverb: the stereo reverberator of the instrument engines. An eight-line feedback delay
// network with Hadamard mixing, fed through a 14 ms pre-delay and two Schroeder allpasses per
// side, damped inside the loop, high-passed and levelled at the output. One setting, the size,
// sets the decay time and the output level together.
//
// Owned by value by the percussion, trombone and kalimba engines. `prepare` (from the engine's
// prepare) allocates; `clear`, `setSize` and `run` are called on the render thread and do not.
// The fields are public only so that tests can see the layout; owners use the operations.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class Reverb {
 public:
  // Stores the rate, sizes the fourteen buffers for it and clears them. Allocates. The size
  // given earlier (gains and coefficients) stays until the next setSize.
  void prepare(double sampleRate);

  // Zeroes every buffer, loop state, output high-pass state and index; gains and coefficients
  // stay.
  void clear() noexcept;

  // size 0…1: decay time 0.4 s to about 7.35 s; sets the line gains, the damping and high-pass
  // coefficients and the output gain, which it also returns.
  double setSize(double size) noexcept;

  // One stereo sample of the wet signal; the owner adds it to its dry signal. Before prepare
  // it gives silence.
  void run(double inL, double inR, double& outL, double& outR) noexcept;

  double sampleRate = 48000.0;
  double damping = 1.0;   // loop low-pass coefficient (5200 Hz)
  double highPass = 0.0;  // output high-pass coefficient (160 Hz)
  double gain = 1.0;      // output gain
  std::array<std::vector<float>, 8> lines;
  std::array<std::vector<float>, 4> allpasses;  // left 223, 367; right 241, 389 (at 48 kHz)
  std::array<std::vector<float>, 2> preDelay;   // left, right
  std::array<double, 8> lowState{};
  std::array<double, 8> lineGain{};             // 0 until the first setSize
  std::array<double, 2> highState{};
  std::array<int32_t, 8> lineIndex{};
  std::array<int32_t, 4> allpassIndex{};
  int32_t preIndex = 0;                         // shared by both pre-delays
};

// Network line lengths at 48 kHz (mutually prime), then the allpasses': left two, right two.
inline constexpr std::array<int, 8> kReverbLines48 = {1433, 1601, 1867, 2053, 2251, 2399, 2617, 2797};
inline constexpr std::array<int, 4> kReverbAllpasses48 = {223, 367, 241, 389};

// A buffer of `length48` samples at 48 kHz, scaled to `sampleRate`: truncated, at least 8.
int reverbLength(int length48, double sampleRate) noexcept;
// The pre-delay at `sampleRate`: 14 ms truncated, at least 8 samples.
int reverbPreDelayLength(double sampleRate) noexcept;
// Decay time to −60 dB for a size 0…1, in seconds.
double reverbDecaySeconds(double size) noexcept;
// Output gain that goes with a decay time: longer tails are played softer.
double reverbOutputGain(double decaySeconds) noexcept;
