/*
 * Formats knob values as text and holds the rules of the knobs that move in whole steps.
 * Parameters are told apart by number alone, so the constants below must match the component's
 * parameter ids.
 */
#include "plugins/ritmello/editor/RitmelloKnobMath.h"

#include <cmath>
#include <cstdio>

#include "framework/editor/NumberText.h"

namespace ritmello::editor {

namespace {
constexpr const char* kNotas[12] = {"dó", "dó#", "ré", "ré#", "mi", "fá", "fá#", "sol", "sol#", "lá", "lá#", "si"};
constexpr AudioUnitParameterID kTom = 4, kNotaCordas = 9, kEspiral = 14, kVolume = 18;
}  // namespace

bool inteiro(AudioUnitParameterID param) noexcept { return param == kTom || param == kNotaCordas || param == kEspiral; }

double origemDoArco(AudioUnitParameterID param) noexcept { return param == kTom || param == kEspiral ? 0.5 : 0.0; }

std::string textoDoValor(AudioUnitParameterID param, double x) {
  // lround has no defined result for NaN or infinity, so those show as zero.
  if (!std::isfinite(x)) x = 0;
  const long n = std::lround(x);
  char text[48];
  switch (param) {
    case kTom:
    case kEspiral:
      if (n == 0) return "0";
      std::snprintf(text, sizeof text, "%+ld st", n);
      return text;
    case kNotaCordas: {
      // The second modulo keeps the index within 0–11 for negative notes. Note 60 gives index 0
      // and 60 / 12 − 2 = 3, so "dó 3".
      const long pc = ((n % 12) + 12) % 12;
      std::snprintf(text, sizeof text, "%s %ld", kNotas[pc], n / 12 - 2);
      return text;
    }
    case kVolume: {
      const std::string number = vorlano::editor::decimalComma(std::fabs(x) < 0.05 ? 0.0 : x, 1);
      return (x > 0.049 ? "+" : "") + number + " dB";
    }
    default:
      std::snprintf(text, sizeof text, "%.0f%%", x);
      return text;
  }
}

double passosInteiros(double delta, double range, double& resto) noexcept {
  const double e = delta * range + resto;
  const double w = std::trunc(e);
  // With e = 1.4 one step is sent and 0.4 is carried to the next call.
  resto = w == 0 ? e : e - w;
  return w;
}

}  // namespace ritmello::editor
