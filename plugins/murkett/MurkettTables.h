// Murkett's parameter, value-name and factory-preset tables, and its tail rule.
//
// Constant data read from any thread; the component, the bridge (through the component) and the
// editor all see these same rows.
#pragma once

#include <cmath>

#include "framework/component/ParamTable.h"
#include "plugins/murkett/DelaySettings.h"

namespace murkett {

using vorlano::ParamDef;
using vorlano::PresetDef;

constexpr int kParamCount = 6;
enum ParamId : AudioUnitParameterID { kTempo, kSincronizar, kFeedback, kDrive, kTom, kMix };

// `kPropEstado`: the effective delay time in seconds (one double, global scope, read only), which a
// synced delay takes from the host tempo and which no parameter carries.
inline constexpr AudioUnitPropertyID kPropEstado = 64000;

inline const ParamDef kParams[kParamCount] = {
    {CFSTR("Tempo"),       kAudioUnitParameterUnit_Milliseconds, 20,  2000,  350,  kAudioUnitParameterFlag_DisplaySquareRoot},
    {CFSTR("Sincronizar"), kAudioUnitParameterUnit_Indexed,      0,   7,     0,    0},
    {CFSTR("Feedback"),    kAudioUnitParameterUnit_Percent,      0,   95,    45,   0},
    {CFSTR("Drive"),       kAudioUnitParameterUnit_Decibels,     0,   40,    18,   0},
    {CFSTR("Tom"),         kAudioUnitParameterUnit_Hertz,        300, 16000, 4500, kAudioUnitParameterFlag_DisplayLogarithmic},
    {CFSTR("Mix"),         kAudioUnitParameterUnit_Percent,      0,   100,   35,   0},
};

// Value names of "Sincronizar", index = value; the beat lengths are kSyncBeats.
inline const CFStringRef kSyncNames[8] = {
    CFSTR("Livre (ms)"), CFSTR("1/16"), CFSTR("1/8 T"), CFSTR("1/8"),
    CFSTR("1/8 pontuada"), CFSTR("1/4"), CFSTR("1/4 pontuada"), CFSTR("1/2"),
};

//                                          Tempo  Sinc  Feedback  Drive  Tom   Mix
inline const PresetDef<kParamCount> kPresets[5] = {
    {{0, CFSTR("Padrão")},          {350,  0,    45,       18,    4500, 35}},
    {{1, CFSTR("Fita quente")},     {380,  0,    50,       8,     3000, 30}},
    {{2, CFSTR("Eco destruído")},   {420,  4,    65,       36,    5500, 40}},
    {{3, CFSTR("Slapback sujo")},   {110,  0,    10,       24,    6000, 35}},
    {{4, CFSTR("Dub infinito")},    {500,  4,    88,       20,    1800, 40}},
};

// How long the echoes ring: the repeat time (4 s, the longest, while synced) times the number of
// repeats for an echo to fall by 60 dB plus one, at most a minute.
inline double tailSeconds(float tempoMs, float sync, float feedbackPercent) noexcept {
  const double repeat = std::lroundf(sync) != 0 ? kMaxDelaySeconds : double(tempoMs) / 1000.0;
  const double f = double(feedbackPercent) / 100.0;
  const double repeats = f < 0.01 ? 1.0 : 1.0 - std::log(1000.0) / std::log(f);
  return std::min(repeat * repeats, 60.0);
}

}  // namespace murkett
