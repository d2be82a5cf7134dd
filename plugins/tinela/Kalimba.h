// Kalimba: the kalimba instrument's sound engine. 32 sample voices play the eight recorded tines of
// the embedded section, retuned to the requested note (blending equal temperament with the tine's
// own tuning), darkened by a velocity-dependent low-pass, decaying by the "Duração" law and the
// sustain pedal, spread over the stereo field by tine, roughened by an optional rattle, sent
// through the shared Reverb, scaled and soft-clipped.
//
// Lives by value in the component record. `prepare` (at the component's initialise) allocates
// the reverb's lines; everything else runs on the render thread inside the component's render and
// neither allocates nor locks. The arpeggiator plays it through noteOn and noteOff; the component
// writes `pedal` and `bend` and uses the controller helpers below. `level` is the only state other
// threads read (the editor's status property), one relaxed atomic float per tine.
//
// The fields are public so that the component and the tests see the engine as it is laid out.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/effects/Reverb.h"
#include "plugins/tinela/KalimbaSettings.h"
#include "plugins/tinela/KalimbaZones.h"

namespace tinela {

class Kalimba {
 public:
  static constexpr int kVoices = 32;

  struct Voice {
    uint8_t active = 0;
    uint8_t held = 0;       // key down, or held by the arpeggiator
    uint8_t sustained = 0;  // released while the pedal was down
    int32_t note = 0;
    int32_t zone = 0;
    double velocity = 0;  // key velocity / 127
    double gain = 0;
    double cents = 0;     // random detune
    double pos = 0;       // read position from the tine's start, in samples
    double step = 1;      // read increment per output sample
    double lpCoef = 1;
    double lp1 = 0, lp2 = 0;
    double env = 1;
    double decay = 1;     // per-sample envelope factor
    double damp = 0;      // extra decay rate (1/s) from a re-strike or all-sound-off
    double panL = 1, panR = 1;
    double follow = 0;    // level follower of the voice's output
  };

  Kalimba() noexcept;

  // Stores the rate and the section, prepares the reverb for the rate (re-applying the last size,
  // whose coefficients depend on the rate), then reset(). Allocates.
  void prepare(double rate, const int16_t* samples);
  // Every voice to its reset state, the reverb cleared, bend and pedal 0, gains snap at the next
  // process. The random generator, the last reverb size and the smoothed gains stay.
  void reset() noexcept;

  // Strikes the tine nearest to `note` (velocity 0–127).
  void noteOn(int note, int velocity) noexcept;
  // Releases every sounding, held voice on `note`; the pedal keeps it ringing when down.
  void noteOff(int note) noexcept;

  // Controller 64: a lifted pedal lets every sustained voice fall into the release law.
  void setPedal(bool down) noexcept;
  // Controller 120: every voice released and dying within a few milliseconds.
  void allSoundOff() noexcept;
  // Controller 121: pedal up, nothing sustained, no bend.
  void resetControllers() noexcept;
  // Controller 123: every voice released; the pedal does not keep them.
  void allNotesOff() noexcept;

  // Renders `frames` (0 allowed) into out[0] (left) and out[1] (right), overwriting them, and
  // publishes the tine levels.
  void process(float* const* out, int frames, const KalimbaSettings& s) noexcept;

  std::atomic<float> level[tinela::kTines];
  double sampleRate = 48000;
  double bend = 0;  // semitones, ±2 from the component
  double wet = 0;
  double outGain = 1;
  double rattle = 0;
  double lastSize = -1;
  uint8_t pedal = 0;
  uint8_t first = 1;
  uint32_t seed = 12345;
  const int16_t* pcm = nullptr;
  Voice voices[kVoices];
  double noise[2][2] = {};  // per channel: 8 kHz low-pass state, 2 kHz low-pass state
  Reverb reverb;

 private:
  double draw() noexcept;
  void blockStart(const KalimbaSettings& s) noexcept;
};

// ---- the engine's arithmetic, also used by the tests ---------------------------------------------

// Read increment of a voice: the tine's recorded pitch brought to `note` + `bend`, keeping
// `tuning` (0…1) of the tine's own deviation from its root, plus the voice's detune.
double tineStep(const tinela::Zona& z, int note, double cents, double bend, double tuning,
                double sampleRate) noexcept;

// Envelope decay rate in 1/s: the re-strike damping, the held law of "Duração" and, once neither
// held nor sustained, the release law on top.
double voiceDecayRate(double damp, double duration, bool ringing) noexcept;

// Pan angle of a tine (0 left … π/2 right) at a spread of 0…1.
double tineAngle(int zone, double spread) noexcept;

// The output stage's soft clip: transparent to 0.7, never reaching 0.99.
double softClip(double x) noexcept;

// The reverb return gain that a "Reverb" amount of 0…1 asks for.
double reverbReturn(double mix) noexcept;

}  // namespace tinela
