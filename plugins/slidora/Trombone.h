// Trombone: the sound engine of the Slidora instrument. Up to 24 sampled trombone voices that
// glide between pitches (chords, or one legato voice in "Solo"), the editor's slide voice, a
// sub-octave "tuba" read head, velocity-dependent brightness, slow random pitch drift and up to
// ten one-shot creature sounds (the eyes), followed by the master chain: auto-wah, drive, the
// shared Flanger, stereo movement, the shared ping-pong Delay, the shared Reverb, volume and a
// soft clipper.
//
// Owned by value by the component instance record. Threads: prepare() runs in the component's
// Initialize (it allocates the effect lines); everything else runs on the render thread and
// allocates, locks and calls the system for nothing. The published values are the one exception:
// the render thread stores them, any thread may read them (publishedValue), each float whole.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/effects/Delay.h"
#include "framework/effects/Flanger.h"
#include "framework/effects/Reverb.h"
#include "plugins/slidora/TromboneSettings.h"

namespace slidora {

class Trombone {
 public:
  static constexpr int kVoices = 24;
  static constexpr int kEyeSlots = 10;
  static constexpr int kStackRoom = 128;
  static constexpr int kChunk = 16;       // frames rendered with one set of per-chunk values
  static constexpr int kPublished = 14;   // level, pitch, one flag per eye

  // One sampled trombone voice.
  struct Voice {
    uint8_t active = 0;     // the voice sounds
    uint8_t held = 0;       // key (or slide) down: the envelope rises
    uint8_t sustained = 0;  // released under the pedal: still rising like a held voice
    uint8_t slide = 0;      // the editor's slide voice
    int32_t note = 0;       // the MIDI note that owns it; -1 for the slide voice
    int32_t zone = 0;       // row of kZonas being read
    uint32_t serial = 0;    // start order; smaller is older
    double pitch = 0;       // MIDI note units
    double target = 0;      // where the pitch glides to
    double velocity = 0;    // 0..1
    double gain = 0;        // velocity^1.3
    double position = 0;    // main read head, samples from the zone start
    double tubaPosition = 0;  // the read head at half speed
    double envelope = 0;
    double attack = 0.003;  // time constant while gated, seconds
    double release = 0.045; // time constant after release, seconds
    double low1 = 0;        // the two brightness one-poles
    double low2 = 0;
    double drift = 0;       // random-walk pitch offset
    double gainL = 1.0;     // pan gains
    double gainR = 1.0;
  };

  // One playing creature sound.
  struct EyeSound {
    uint8_t active = 0;
    int32_t eye = 0;        // 0..11
    double position = 0;    // samples into the eye's recording
    double rate = 1.0;      // read increment per output sample
    double gainL = 1.0;
    double gainR = 1.0;
  };

  Trombone() noexcept;
  Trombone(const Trombone&) = delete;
  Trombone& operator=(const Trombone&) = delete;

  // Stores the rate and the section (16-bit mono at 48 kHz, laid out as kZonas and kBichos say),
  // sizes and clears the effect lines, then reset(). Allocates.
  void prepare(double sampleRate, const int16_t* section);

  // Silences every voice and eye sound and every effect's memory; forgets the controllers, the
  // Solo keys and the last pitch; the next configure starts the smoothed values at their targets.
  // Keeps the clocks, the random generator, the serial count and the settings.
  void reset() noexcept;

  // MIDI, applied between render stretches. velocity 1..127; keys 24..35 play the eyes.
  void noteOn(int note, int velocity) noexcept;
  void noteOff(int note) noexcept;
  // Releases every voice (the slide voice too) and forgets the Solo keys; `fast` also cuts the
  // voices to a 4 ms release and stops every eye sound at once (all sound off).
  void allNotesOff(bool fast) noexcept;
  // The editor's slide: glide the slide voice to `pitch` (MIDI note units), starting it if there
  // is none; a pitch below 1 releases it.
  void slide(double pitch) noexcept;
  void setBend(double semitones) noexcept { bend = semitones; }
  void setWheel(double amount) noexcept { wheel = amount; }
  // Pedal up lets every voice it kept fade out.
  void setSustain(bool down) noexcept;
  // Pedal up, no bend, no modulation.
  void resetControllers() noexcept;

  // Takes the settings of one render call; called before any event of that call is applied.
  void configure(const TromboneSettings& s) noexcept;
  // Writes `frames` samples to both outputs, in chunks of at most 16 frames, then publishes.
  void process(float* left, float* right, int frames) noexcept;

  // Published values: 0 the output level, 1 the sounding pitch with bend (0 when no voice is
  // gated), 2 + e 1.0 while eye e plays. Any thread.
  float publishedValue(int i) const noexcept { return published[i].load(std::memory_order_relaxed); }

  // Read-only views of the state, for tests.
  const Voice& voice(int i) const noexcept { return voices[i]; }
  const EyeSound& eyeSlot(int i) const noexcept { return eyeSlots[i]; }
  uint32_t randomState() const noexcept { return seed; }
  int soloKeys() const noexcept { return stackCount; }
  double smoothedValue(int k) const noexcept { return smoothed[k]; }
  double reverbSizeApplied() const noexcept { return lastSize; }
  // The voice and eye mix of the last chunk rendered, before the master chain.
  const double* voiceBus(int channel) const noexcept { return bus[channel]; }

  // Order of the smoothed values.
  enum Smoothed { kBrightness, kWah, kTuba, kDrive, kVolume, kFlanger, kDelayMix, kReverbMix, kTrip };

 private:
  Voice& allocate() noexcept;
  Voice* legatoVoice() noexcept;
  void start(int note, double pitch, double velocity, bool slideVoice) noexcept;
  void aim(Voice& voice, double pitch) noexcept;
  void bug(int eye, double rate, double pan, double gain) noexcept;
  void forgetSoloKey(int note) noexcept;
  void releaseAll() noexcept;
  void chunk(float* left, float* right, int n) noexcept;
  void mixVoices(int n, double wobble, double vibrato) noexcept;
  void mixEyes(int n, double wobble) noexcept;
  void publish() noexcept;
  double draw() noexcept;

  std::atomic<float> published[kPublished];
  double sampleRate = 48000.0;
  double lastSize = -1.0;
  double bend = 0;
  double wheel = 0;
  double lastPitch = 0;
  double follower = 0;
  double meter = 0;
  double clock = 0;
  double beat = 0;
  uint8_t sustain = 0;
  uint8_t first = 1;
  uint32_t seed = 777;
  uint32_t lastSerial = 0;
  int32_t stack[kStackRoom] = {};
  int32_t stackCount = 0;
  const int16_t* section = nullptr;
  TromboneSettings settings{};
  double smoothed[9] = {};
  double targets[9] = {};
  Voice voices[kVoices];
  EyeSound eyeSlots[kEyeSlots];
  double bus[2][kChunk] = {};

  // Master chain state, left then right.
  double wahS1[2] = {};
  double wahS2[2] = {};
  double drivePrevious[2] = {};
  double driveLow[2] = {};
  double driveHigh[2] = {};
  Flanger flanger;
  Delay delay;
  Reverb reverb;
};

}  // namespace slidora
