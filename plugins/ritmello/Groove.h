// The groove: the instrument's pattern of eight tracks, each with its sound, length, pitch, volume,
// mute switch and up to sixteen steps of eight kinds. Its 168 bytes are a persistent format (the
// "groove" state key, property 64000, the factory grooves), so the layout is fixed: single bytes
// only, no header, no filler.
//
// Plain data and plain functions. The component owns its copy under the queue lock; the engine
// owns another, read on the render thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ritmello {

inline constexpr int kTrackCount = 8;
inline constexpr int kMaxSteps = 16;

// Step kinds (the value of a `passo` byte).
enum Jeito : uint8_t {
  kApagar = 0,     // no hit
  kBatida = 1,     // plain hit
  kForte = 2,      // accented hit
  kContrario = 3,  // reversed
  kGagueira = 4,   // stutter
  kMergulho = 5,   // dive
  kEsquilo = 6,    // one octave up
  kTalvez = 7,     // plays on half of the passes
};
inline constexpr int kJeitoCount = 8;

// The character of each kind in the text form, indexed by kind.
inline constexpr char kPassoChars[kJeitoCount + 1] = ".xX<gv^?";
// What the editor calls each kind and the symbol it draws (UTF-8), indexed by kind.
inline constexpr const char* kJeitos[kJeitoCount] = {
    "Apagar", "Batida", "Forte", "Ao contrário", "Gagueira", "Mergulho", "Esquilo", "Talvez",
};
inline constexpr const char* kSinais[kJeitoCount] = {"", "●", "⬤", "◀", "≡", "↘", "↗", "?"};

struct Trilha {
  uint8_t batida;            // sound 0–15 (row of kBatidas)
  uint8_t passos;            // length in steps 1–16; the track wraps at its own length
  int8_t tom;                // pitch offset −24…24 semitones
  uint8_t volume;            // 0–100 %; 0 silences the track
  uint8_t mudo;              // 0, 1
  uint8_t passo[kMaxSteps];  // step kinds; those beyond `passos` are kept, not played
};

struct Groove {
  Trilha t[kTrackCount];
};

static_assert(sizeof(Trilha) == 21 && alignof(Trilha) == 1);
static_assert(sizeof(Groove) == 168 && offsetof(Groove, t[1]) == 21);
inline constexpr size_t kGrooveBytes = sizeof(Groove);

// One track of a factory groove in text form (program data only, never stored): the pattern lists
// the steps as characters of kPassoChars; its length, at most 16, is the track's length.
struct Linha {
  uint8_t batida;
  int8_t tom;
  uint8_t volume;
  const char* padrao;
};

// Any 168 bytes made a valid groove, in place: sound to its low four bits, length into 1…16,
// pitch into −24…24, volume at most 100, mute 0 or 1, unknown step kinds to 0.
void limpa(Groove& g) noexcept;

// The groove of eight text rows, tidied.
Groove le(const Linha* rows) noexcept;

// The kind a pattern character stands for; any other character is no hit.
int jeitoDe(char c) noexcept;

// The text form of a track's played steps: `passos` characters and a terminating zero.
void escreve(const Trilha& t, char (&out)[kMaxSteps + 1]) noexcept;

}  // namespace ritmello
