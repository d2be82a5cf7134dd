// Percu: the percussion groove instrument's engine. Thirty-two voices play the sixteen embedded
// sounds; the step sequencer turns the groove into hits on time with the host or on its own; the
// voice sum goes through the fixed effect chain (ghost strings, drive, crusher, wah, chopper,
// flanger, delay, reverb, volume, soft clip).
//
// Held by value in the component record. `prepare` runs in the component's Initialize (it
// allocates); everything else runs on the render thread and neither allocates nor locks. The
// status snapshot at the head of the engine (`info`) is written with atomic stores so that the
// editor's thread may read it word by word at any time (a read may mix two renders).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/effects/Delay.h"
#include "framework/effects/Flanger.h"
#include "framework/effects/Reverb.h"
#include "plugins/ritmello/Batidas.h"
#include "plugins/ritmello/Groove.h"
#include "plugins/ritmello/PercuSettings.h"

namespace ritmello {

inline constexpr int kVoiceCount = 32;
inline constexpr int kSliceFrames = 32;
inline constexpr int kMaxHeld = 16;
inline constexpr int kFirstGrooveNote = 60;  // notes from here start and transpose the groove

// The status snapshot the editor polls (property 64001): 104 bytes, little-endian as in memory.
struct PercuInfo {
  int32_t step;               // the last fired step number, −1 while stopped
  float level;                // output peak follower
  uint32_t hitsTrack[kTrackCount];
  uint32_t hitsSound[kBatidaCount];
};
static_assert(sizeof(PercuInfo) == 104);

// One voice of the sample player.
struct Voz {
  uint8_t active = 0;
  uint8_t choking = 0;            // fading out: choked by a newer hit on its track, or all stopped
  const int16_t* data = nullptr;  // the sound's first sample
  int32_t length = 0;
  int32_t track = -1;             // groove track 0–7, −1 for a MIDI-played voice
  int32_t stutterLength = 0;      // stutter kind: segment length, position in it, segments left
  int32_t stutterPos = 0;
  int32_t stutterLeft = 0;
  double position = 0.0;          // in samples of the 48 kHz recording
  double rate = 0.0;              // per output sample; negative when reversed
  double glide = 1.0;             // per-sample factor on rate
  double envelope = 1.0;
  double decay = 1.0;             // per-sample factor on envelope
  double gainL = 0.0;
  double gainR = 0.0;
  double chokeGain = 1.0;
  double fadeIn = 1.0;
  uint32_t serial = 0;            // start order, for stealing
};

// One sympathetic string of the ghost-string effect (a stereo pair of lines).
struct Corda {
  std::vector<float> left, right;
  double lowL = 0.0, lowR = 0.0;
  uint32_t index = 0;
};

class Percu {
 public:
  // The snapshot words, the head of the engine.
  struct Info {
    std::atomic<int32_t> step{-1};
    std::atomic<float> level{0.0f};
    std::atomic<uint32_t> hitsTrack[kTrackCount]{};
    std::atomic<uint32_t> hitsSound[kBatidaCount]{};
  };
  Info info;

  Percu() noexcept;

  // Stores the output rate and the section's first sample, sizes and zeroes every line, prepares
  // the delay and reverb, then resets. Allocates; may run again on every initialize.
  void prepare(double sampleRate, const int16_t* samples);
  // Everything silent and stopped (see the members for what a reset leaves alone).
  void reset() noexcept;

  // Starts one voice: sound 0–15, linear gain, pitch in semitones (all offsets summed), step kind
  // 1–7, pan −1…+1, groove track 0–7 or −1 for a voice that chokes nothing and is never choked.
  void bate(int sound, double gain, double pitch, int kind, double pan, int track,
            const PercuSettings& s) noexcept;

  // Once per render, before any audio: the host's beat position and tempo (beats per minute) and
  // whether it plays. Decides whether the groove runs and where its clock is.
  void begin(double beat, double tempo, bool hostPlaying, const PercuSettings& s) noexcept;
  // Renders `frames` samples into the two buffers (written, not added), firing steps on time.
  void process(float* const out[2], int frames, const PercuSettings& s) noexcept;
  // Plays step n on every track.
  void dispara(long long n, const PercuSettings& s) noexcept;
  // One slice of 1…32 frames: the voices, then the effect chain, into the two buffers.
  void pedaco(float* const out[2], int frames, const PercuSettings& s) noexcept;

  // MIDI from the component, at the event's sample: notes from 60 start the groove or transpose
  // it; their release may stop it; controllers 120 and 123 forget the held notes; 120 also fades
  // every voice out within 4 ms.
  void pressNote(int note, const PercuSettings& s) noexcept;
  void releaseNote(int note, const PercuSettings& s) noexcept;
  void forgetHeldNotes() noexcept;
  void chokeAll() noexcept;

  // The snapshot, word by word (any thread).
  PercuInfo snapshot() const noexcept;

  // The time of step n, in steps, with the grid's swing: odd steps late by up to 0.6 step.
  double stepTime(long long n) const noexcept;

  // ---- sound source ----
  const int16_t* samples = nullptr;
  double sampleRate = 48000.0;
  Voz voices[kVoiceCount];
  uint32_t serial = 0;

  // ---- sequencer ----
  Groove groove{};              // the engine's copy, handed over by the component
  double samplesPerStep = 6000.0;
  double stepsPerBeat = 4.0;
  double samplesPerBeat = 24000.0;
  double stepPos = 0.0;         // the clock in steps at the current sample
  double lastStepPos = 0.0;     // at the end of the previous render
  double gridSwing = 0.0;
  long long nextStep = 0;
  uint8_t running = 0;
  uint8_t hostPlaying = 0;
  double freeBeats = 0.0;       // always advances with the audio (the chopper's clock when stopped)
  int32_t held[kMaxHeld] = {};  // notes ≥ 60 that are down, in press order
  int32_t heldCount = 0;
  double bend = 0.0;            // semitones
  double wahTarget = 800.0;     // Hz, set by each step

  // ---- effect chain ----
  double ghostAmount = 0.0, wahAmount = 0.0, delaySend = 0.0, reverbSend = 0.0;
  double volumeGain = -1.0;     // −1: unset, the next slice takes its target at once
  double wahHz = 800.0;         // not reset
  double wahS1[2] = {}, wahS2[2] = {};
  double drivePrev[2] = {}, driveLow[2] = {}, driveDc[2] = {};
  double crushCount = 1e9;
  double crushHeld[2] = {};
  Corda strings[4];
  Flanger flanger;
  Delay delay;
  Reverb reverb;
  std::vector<float> chopL, chopR;

 private:
  void renderVoices(double (*bus)[2], int frames) noexcept;
  void stop() noexcept;
};

// The snapshot words are laid out exactly as the record the editor reads.
static_assert(sizeof(Percu::Info) == sizeof(PercuInfo));

// The ghost strings' frequency ratios.
inline constexpr double kRazao[4] = {1.0, 1.4983, 2.004, 2.9966};

// ---- the chain's arithmetic, for the engine and its tests ----

// The soft knee of the output: unchanged below 0.7 in magnitude, never beyond 0.99.
double softClip(double x) noexcept;
// The drive shaper with its fold amount.
double driveShape(double x, double fold) noexcept;
// The crusher's quantisation levels per unit and hold length in samples.
double crushLevels(double crush) noexcept;
double crushHold(double crush, double sampleRate) noexcept;
// The per-sample envelope factor of a hit at the duration setting (1 plays to the end).
double voiceDecay(double duration, double sampleRate) noexcept;
// Catmull-Rom between s1 and s2 at x (single precision, as the voices read).
float catmullRom(float s0, float s1, float s2, float s3, float x) noexcept;

}  // namespace ritmello
