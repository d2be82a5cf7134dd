// Umbravel's parameter, value-name and factory-preset tables, its custom property IDs and status
// payload, its tail rule and the settings record its render builds.
//
// Constant data and plain functions, read from any thread; the component, the bridge (through the
// component) and the editor all see these same rows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/component/ParamTable.h"
#include "plugins/umbravel/LugarSettings.h"

namespace umbravel {

using vorlano::ParamDef;
using vorlano::PresetDef;

constexpr int kParamCount = 10;
enum ParamId : AudioUnitParameterID {
  kLugar, kTamanho, kCauda, kEspera, kCortaGrave, kTom, kEnjoo, kLargura, kContrario, kMix,
};

constexpr UInt32 kLog = kAudioUnitParameterFlag_DisplayLogarithmic;

inline const ParamDef kParams[kParamCount] = {
    {CFSTR("Lugar"),       kAudioUnitParameterUnit_Indexed,      0,   7,     1,     0},
    {CFSTR("Tamanho"),     kAudioUnitParameterUnit_Percent,      20,  600,   100,   kLog},
    {CFSTR("Cauda"),       kAudioUnitParameterUnit_Percent,      10,  100,   100,   0},
    {CFSTR("Espera"),      kAudioUnitParameterUnit_Milliseconds, 0,   250,   0,     0},
    {CFSTR("Corta grave"), kAudioUnitParameterUnit_Hertz,        20,  800,   60,    kLog},
    {CFSTR("Tom"),         kAudioUnitParameterUnit_Hertz,        500, 20000, 12000, kLog},
    {CFSTR("Enjoo"),       kAudioUnitParameterUnit_Percent,      0,   100,   0,     0},
    {CFSTR("Largura"),     kAudioUnitParameterUnit_Percent,      0,   200,   100,   0},
    {CFSTR("Contrário"),   kAudioUnitParameterUnit_Indexed,      0,   1,     0,     0},
    {CFSTR("Mix"),         kAudioUnitParameterUnit_Percent,      0,   100,   30,    0},
};

// Value names of "Contrário", index = value. Those of "Lugar" are kLugarNomes (Lugares.h).
inline const CFStringRef kContrarioNomes[2] = {CFSTR("Normal"), CFSTR("Ao contrário")};

//                                                     Lugar Tam  Cauda Esp Corta Tom    Enj Larg Contr Mix
inline const PresetDef<kParamCount> kPresets[10] = {
    {{0, CFSTR("Padrão")},                   {1, 100, 100, 0,  60,  12000, 0,  100, 0, 30}},
    {{1, CFSTR("Cantar na escada")},         {2, 100, 80,  20, 120, 9000,  0,  110, 0, 28}},
    {{2, CFSTR("Quartinho gigante")},        {1, 600, 100, 30, 80,  14000, 10, 130, 0, 40}},
    {{3, CFSTR("Fantasma chegando")},        {2, 130, 100, 0,  150, 8000,  25, 150, 1, 55}},
    {{4, CFSTR("Dentro do encanamento")},    {3, 100, 70,  0,  60,  7000,  0,  120, 0, 40}},
    {{5, CFSTR("Panelaço")},                 {5, 80,  60,  0,  200, 16000, 0,  140, 0, 35}},
    {{6, CFSTR("Surf enjoado")},             {6, 110, 100, 0,  100, 9000,  45, 120, 0, 40}},
    {{7, CFSTR("Mergulho na caixa d'água")}, {4, 140, 100, 40, 40,  5000,  35, 150, 0, 50}},
    {{8, CFSTR("Jonas")},                    {7, 150, 100, 60, 30,  3500,  30, 160, 0, 60}},
    {{9, CFSTR("Formiga na panela")},        {5, 22,  100, 0,  300, 20000, 0,  100, 0, 60}},
};

// Source length in seconds of rooms 1 to 7 (index = room; room 0 has no fixed length).
inline constexpr double kLugarSegundos[8] = {0.43, 0.43, 2.6, 1.5, 3.2, 1.6, 2.4, 5.5};

// Whether a parameter shapes the impulse response (so that a change needs a rebuild).
constexpr bool shapesResponse(AudioUnitParameterID id) {
  return id == kLugar || id == kTamanho || id == kCauda || id == kContrario;
}

// How long the room rings: the pre-delay plus the stretched source (10 s at most) plus 50 ms.
inline double tailSeconds(float esperaMs, float tamanhoPercent, double sourceSeconds) {
  return double(esperaMs) / 1000.0 + std::min(double(tamanhoPercent) * sourceSeconds / 100.0, 10.0) +
         0.05;
}

// The engine's settings for one render, from the ten parameter values in ID order.
inline LugarSettings makeLugarSettings(const float* v, bool bypass) {
  LugarSettings s;
  s.preDelay = double(v[kEspera]) / 1000.0;
  s.lowCutHz = v[kCortaGrave];
  s.toneHz = v[kTom];
  s.wobble = double(v[kEnjoo]) / 100.0;
  s.width = double(v[kLargura]) / 100.0;
  s.mix = double(v[kMix]) / 100.0;
  s.bypass = bypass;
  return s;
}

// ---- custom properties ---------------------------------------------------------------------------

constexpr AudioUnitPropertyID kPropEstado = 64000;   // EstadoLugar, read only
constexpr AudioUnitPropertyID kPropArquivo = 64001;  // a CFURLRef to import, write only
constexpr AudioUnitPropertyID kPropNome = 64002;     // the recording's CFStringRef, read only

// The status snapshot an editor polls through kPropEstado. On the wire it is kEstadoBytes bytes,
// little-endian whatever the host: meter and seconds at 0 and 4, the 64 envelope floats from 8,
// the recording flag at 264 (three zero bytes follow) and the generation at 268.
struct EstadoLugar {
  float meter = 0;
  float seconds = 0;
  float envelope[64] = {};
  bool hasRecording = false;
  uint32_t generation = 0;
};
constexpr UInt32 kEstadoBytes = 272;

inline void putLE32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}
inline uint32_t getLE32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
inline void putLEFloat(uint8_t* at, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  putLE32(at, bits);
}
inline float getLEFloat(const uint8_t* at) {
  const uint32_t bits = getLE32(at);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

inline void writeEstado(const EstadoLugar& e, uint8_t* out) {
  std::memset(out, 0, kEstadoBytes);
  putLEFloat(out, e.meter);
  putLEFloat(out + 4, e.seconds);
  for (int i = 0; i < 64; ++i) putLEFloat(out + 8 + 4 * i, e.envelope[i]);
  out[264] = e.hasRecording ? 1 : 0;
  putLE32(out + 268, e.generation);
}

inline EstadoLugar readEstado(const uint8_t* in) {
  EstadoLugar e;
  e.meter = getLEFloat(in);
  e.seconds = getLEFloat(in + 4);
  for (int i = 0; i < 64; ++i) e.envelope[i] = getLEFloat(in + 8 + 4 * i);
  e.hasRecording = in[264] != 0;
  e.generation = getLE32(in + 268);
  return e;
}

}  // namespace umbravel
