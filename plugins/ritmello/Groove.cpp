/*
 * Converts grooves between text rows and the fixed byte layout, with kPassoChars as the map both
 * ways. le parses each row and ends with limpa, which brings the result into range.
 */
#include "plugins/ritmello/Groove.h"

#include <cstring>

namespace ritmello {

void limpa(Groove& g) noexcept {
  for (Trilha& t : g.t) {
    // Wraps, where pitch and volume clamp: sound 17 becomes 1, but pitch 30 becomes 24.
    t.batida &= 0x0F;
    if (t.passos == 0) t.passos = 1;
    if (t.passos > kMaxSteps) t.passos = kMaxSteps;
    if (t.tom < -24) t.tom = -24;
    if (t.tom > 24) t.tom = 24;
    if (t.volume > 100) t.volume = 100;
    if (t.mudo != 0) t.mudo = 1;
    for (uint8_t& k : t.passo) {
      if (k >= kJeitoCount) k = kApagar;
    }
  }
}

int jeitoDe(char c) noexcept {
  // strchr also matches the terminating zero, which would give 8, one past the last kind.
  if (c == '\0') return kApagar;
  const char* at = std::strchr(kPassoChars, c);
  return at != nullptr ? int(at - kPassoChars) : kApagar;
}

Groove le(const Linha* rows) noexcept {
  Groove g;
  std::memset(&g, 0, sizeof g);
  for (int k = 0; k < kTrackCount; ++k) {
    const Linha& row = rows[k];
    Trilha& t = g.t[k];
    t.batida = row.batida;
    t.tom = row.tom;
    t.volume = row.volume;
    const size_t length = row.padrao != nullptr ? std::strlen(row.padrao) : 0;
    // Limited before the cast, as 256 would become 0; a null pattern leaves 0, which limpa raises
    // to one silent step.
    t.passos = uint8_t(length < size_t(kMaxSteps) ? length : size_t(kMaxSteps));
    for (int s = 0; s < t.passos; ++s) t.passo[s] = uint8_t(jeitoDe(row.padrao[s]));
  }
  limpa(g);
  return g;
}

void escreve(const Trilha& t, char (&out)[kMaxSteps + 1]) noexcept {
  const int n = t.passos < 1 ? 1 : (t.passos > kMaxSteps ? kMaxSteps : t.passos);
  for (int s = 0; s < n; ++s) out[s] = kPassoChars[t.passo[s] < kJeitoCount ? t.passo[s] : 0];
  out[n] = '\0';
}

}  // namespace ritmello
