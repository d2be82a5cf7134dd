// The records that travel between the room reverb's sources, its impulse worker and its engine.
//
// `Amostra`: a stereo source recording (a built-in room or the user's recording). Shared through
//   a shared pointer to a constant object; never modified once shared, read without locks.
// `Pedido`: what a response is built from. The worker fills it from the parameters and keeps the
//   last one to tell whether a rebuild is needed.
// `Resposta`: a prepared response, one heap object owned by exactly one holder at a time: the
//   worker that built it, the engine's `pending` or `retired` cell, or one engine slot. Whoever
//   holds it last deletes it as a whole.
#pragma once

#include <cstdint>
#include <vector>

namespace umbravel {

struct Amostra {
  std::vector<float> left;
  std::vector<float> right;  // same length as left
  double rate = 48000.0;
};

struct Pedido {
  int32_t lugar = 1;        // room 0 to 7; 0 = the user's recording
  int32_t contrario = 0;    // 0 normal, 1 reversed
  int32_t generation = 0;   // generation of the user's recording, 0 for built-in rooms
  float tamanho = 100.0f;   // size in percent
  float cauda = 100.0f;     // tail in percent
  double rate = 48000.0;    // output sample rate the response is built for

  bool operator==(const Pedido&) const = default;
};

struct Resposta {
  static constexpr int kHead = 512;  // direct-convolution taps
  static constexpr int kBins = 513;  // bins 0 to 512 of a 1024-point transform

  // P = ceil(m / 512) − 1 spectra per channel (m = trimmed length); may be 0.
  int32_t partitions = 0;
  // The first 512 samples per channel, reversed: head[c][511 − j] is sample j; zero beyond m.
  float head[2][kHead] = {};
  // Spectrum k (0 to P − 1) covers samples 512(k + 1) to 512(k + 1) + 511, scaled by 1/1024;
  // bin b of spectrum k is at index 513k + b.
  std::vector<float> re[2];
  std::vector<float> im[2];
  float envelope[64] = {};  // display envelope, each 0 to 1
  float seconds = 0.0f;     // m / rate
};

}  // namespace umbravel
