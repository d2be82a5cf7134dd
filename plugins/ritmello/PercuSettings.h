// PercuSettings: what one render of the percussion engine is asked to do, built by the component
// on every render from its 19 parameter values, and read by the sequencer, the voices and the
// effect chain. Plain data and one plain function; any thread.
#pragma once

namespace ritmello {

inline constexpr int kParamCount = 19;

// Parameter IDs, in table order.
enum ParamId : unsigned {
  kTocar,           // 0 "Parado", 1 "Com o DAW", 2 "Sozinho"
  kVelocidade,      // 0 "Metade", 1 "Normal", 2 "Dobro"
  kBalanco,         // swing %
  kEstranheza,      // strangeness %
  kTom,             // semitones
  kDuracao,         // %
  kDrive,           // %
  kEsmaga,          // bit crusher %
  kCordas,          // ghost strings %
  kNotaCordas,      // MIDI note of the ghost strings
  kWah,             // %
  kFlanger,         // %
  kDelay,           // %
  kDelayRitmo,      // index into kRitmoBatidas
  kDelayEspiral,    // semitones per repeat
  kReverb,          // %
  kReverbTamanho,   // %
  kPicote,          // index into kPicoteBatidas
  kVolume,          // dB
};

enum Tocar : int { kParado = 0, kComODaw = 1, kSozinho = 2 };

// Delay times in beats for "1/16", "1/8", "1/8 pontuada", "1/4", "1/2".
inline constexpr double kRitmoBatidas[5] = {0.25, 0.5, 0.75, 1.0, 2.0};
// Chop lengths in beats for "Desligado", "1/8", "1/16", "1/32" (0 = off).
inline constexpr double kPicoteBatidas[4] = {0.0, 0.5, 0.25, 0.125};

struct PercuSettings {
  int mode = kComODaw;
  double speed = 1.0;        // steps per sixteenth: 0.5, 1, 2
  double swing = 0.0;        // 0…1
  double strangeness = 0.0;  // 0…1
  double pitch = 0.0;        // semitones, whole
  double duration = 1.0;     // 0…1
  double drive = 0.0;
  double crush = 0.0;
  double ghost = 0.0;
  double stringNote = 45.0;  // MIDI note, whole
  double wah = 0.0;
  double flanger = 0.0;
  double delayMix = 0.0;
  double delayBeats = 0.75;
  double spiral = 0.0;       // semitones, whole
  double reverbMix = 0.0;
  double reverbSize = 0.5;
  double chopBeats = 0.0;    // 0 = off
  double volume = 1.0;       // linear
};

// Half away from zero, in single precision: trunc(x ± 0.49999997).
float roundHalfAway(float x) noexcept;

// The settings the 19 parameter values (in ID order, already within their ranges) ask for.
PercuSettings makePercuSettings(const float (&values)[kParamCount]) noexcept;

}  // namespace ritmello
