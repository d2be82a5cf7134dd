// The source recordings of the room reverb's seven built-in rooms, at 48000 Hz.
//
// Room 1 "Quartinho" is a recording embedded in the plug-in (`kQuartinho`, written at build
// time by resources/umbravel/gera_quartinho.py); rooms 2 to 7 are synthesised from fixed recipes
// with seeded generators, so every build of a room gives the same samples. Room 0 is the user's
// recording and is never built here.
//
// `de` keeps each room in a process-wide cache shared by all plug-in instances; it may be called
// from any thread (the impulse workers), holds the cache mutex for the whole lookup including a
// build, and returns rooms that are never modified afterwards and are read without locks.
#pragma once

#include <cstdint>
#include <memory>

#include "plugins/umbravel/Resposta.h"

namespace umbravel {

// The value strings of parameter 0 "Lugar", in index order.
inline constexpr const char* kLugarNomes[8] = {
    "O seu som", "Quartinho", "Escadaria", "Cano", "Caixa d'água", "Panela", "Mola",
    "Barriga da baleia",
};

constexpr int kQuartinhoLength = 20263;
constexpr double kRate = 48000.0;

// 16-bit mono samples of room 1 at 48000 Hz.
extern const int16_t kQuartinho[kQuartinhoLength];

// Room 1 to 7 (0 and below give room 1, above 7 room 7), built once per process.
std::shared_ptr<const Amostra> de(int room);

// Builds room 1 to 7 (clamped likewise). Room 1 comes with identical channels; `de`
// decorrelates them.
Amostra faz(int room);

// Decorrelates the right channel from the left in place (the first 3 ms stay identical, from
// 12 ms on the right channel is fully processed).
void abreLados(Amostra& recording);

// The length of room 1 to 7 in samples.
int64_t comprimento(int room);

}  // namespace umbravel
