// Impulse-response building for the room reverb: a source recording and a request become a
// ready-to-play `Resposta` for `LugarEngine`. Runs on the impulse worker, in Initialize or, when
// rendering offline, inside Render; it allocates freely and never runs on the real-time audio
// path. Pure functions: they read their arguments and return new objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/umbravel/Resposta.h"

namespace umbravel {

// Stretches or resamples, decays ("Cauda"), fades, trims, optionally reverses, normalises the
// loudness of the source and prepares head, spectra and display envelope.
std::unique_ptr<Resposta> monta(const Amostra& source, const Pedido& request);

// The source read at a step of 1/ratio (ratio > 1 lengthens) with windowed-sinc interpolation,
// at most cap samples long. A ratio that is not a positive number gives an empty result.
std::vector<float> estica(const std::vector<float>& source, double ratio, uint64_t cap);

// The final response samples (equal lengths m ≥ 1) times gain g cut into the engine's form:
// partitions, reversed head and spectra scaled by 1/1024. Envelope and seconds stay zero.
std::unique_ptr<Resposta> reparte(const std::vector<float>& left, const std::vector<float>& right,
                                  double g);

}  // namespace umbravel
