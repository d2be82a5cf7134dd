// The embedded percussion sounds by their symbol, for programs that link the section directly
// (the engine's tests and benchmark); the component finds the same bytes as its "__amostras"
// section. Laid out by ritmello::kBatidas; read-only data, any thread.
#pragma once

#include <cstdint>

extern "C" const int16_t ritmelloAmostras[];
