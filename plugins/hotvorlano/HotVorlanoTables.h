// HotVorlano's parameter, value-name and factory-preset tables, and its status property.
//
// Constant data read from any thread; the component, the bridge (through the component) and the
// editor all see these same rows.
#pragma once

#include "framework/component/ParamTable.h"

namespace hotvorlano {

using vorlano::ParamDef;
using vorlano::PresetDef;

constexpr int kParamCount = 15;
enum ParamId : AudioUnitParameterID {
  kHot, kGate, kSoltura, kPicote, kDrive, kDistorcao, kFlanger, kVelocidade, kRedemoinho, kAmpli,
  kGrave, kMedio, kAgudo, kMix, kVolume,
};

// `kPropEstado`: the engine's meters as HotMeters (16 bytes, global scope, read only).
inline constexpr AudioUnitPropertyID kPropEstado = 64000;

inline constexpr UInt32 kLog = kAudioUnitParameterFlag_DisplayLogarithmic;

inline const ParamDef kParams[kParamCount] = {
    {CFSTR("HOT"),        kAudioUnitParameterUnit_Percent,      0,    100,  0,    0},
    {CFSTR("Gate"),       kAudioUnitParameterUnit_Decibels,     -80,  0,    -55,  0},
    {CFSTR("Soltura"),    kAudioUnitParameterUnit_Milliseconds, 5,    1000, 90,   kLog},
    {CFSTR("Picote"),     kAudioUnitParameterUnit_Indexed,      0,    6,    0,    0},
    {CFSTR("Drive"),      kAudioUnitParameterUnit_Percent,      0,    100,  45,   0},
    {CFSTR("Distorção"),  kAudioUnitParameterUnit_Indexed,      0,    3,    0,    0},
    {CFSTR("Flanger"),    kAudioUnitParameterUnit_Percent,      0,    100,  35,   0},
    {CFSTR("Velocidade"), kAudioUnitParameterUnit_Hertz,        0.05, 10,   0.3,  kLog},
    {CFSTR("Redemoinho"), kAudioUnitParameterUnit_Percent,      -95,  95,   45,   0},
    {CFSTR("Ampli"),      kAudioUnitParameterUnit_Indexed,      0,    4,    2,    0},
    {CFSTR("Grave"),      kAudioUnitParameterUnit_Decibels,     -15,  15,   0,    0},
    {CFSTR("Médio"),      kAudioUnitParameterUnit_Decibels,     -15,  15,   0,    0},
    {CFSTR("Agudo"),      kAudioUnitParameterUnit_Decibels,     -15,  15,   0,    0},
    {CFSTR("Mix"),        kAudioUnitParameterUnit_Percent,      0,    100,  100,  0},
    {CFSTR("Volume"),     kAudioUnitParameterUnit_Decibels,     -24,  12,   0,    0},
};

// Value names of "Picote" (step lengths in kChopBeats), "Distorção" and "Ampli", index = value.
inline const CFStringRef kChopNames[7] = {
    CFSTR("Desligado"), CFSTR("1/4"), CFSTR("1/8"), CFSTR("1/8 T"), CFSTR("1/16"), CFSTR("1/16 T"), CFSTR("1/32"),
};
inline const CFStringRef kDistNames[4] = {CFSTR("Válvula"), CFSTR("Fuzz"), CFSTR("Dobra"), CFSTR("Robô")};
inline const CFStringRef kAmpNames[5] = {
    CFSTR("Desligado"), CFSTR("Limpo"), CFSTR("Crunch"), CFSTR("Pesado"), CFSTR("Radinho"),
};

//                                                 HOT  Gate Solt Pic Drive Dist Flan Veloc Redem Amp Grave Médio Agudo Mix  Volume
inline const PresetDef<kParamCount> kPresets[9] = {
    {{0, CFSTR("Padrão")},             {0,   -55, 90,  0,  45,   0,   35,  0.3,  45,   2,  0,    0,    0,    100, 0}},
    {{1, CFSTR("Brasa mansa")},        {0,   -65, 200, 0,  20,   0,   25,  0.15, 20,   1,  2,    0,    1,    100, 0}},
    {{2, CFSTR("Pimenta malagueta")},  {35,  -50, 60,  0,  70,   1,   30,  0.5,  55,   3,  3,    -3,   2,    100, 0}},
    {{3, CFSTR("Jato em chamas")},     {20,  -60, 250, 0,  55,   0,   90,  0.12, 85,   2,  0,    2,    3,    100, -2.5}},
    {{4, CFSTR("Metralhadora")},       {15,  -50, 40,  4,  75,   0,   20,  0.4,  40,   3,  4,    -4,   2,    100, 0}},
    {{5, CFSTR("Radinho do inferno")}, {40,  -45, 50,  0,  60,   1,   45,  1.2,  -60,  4,  0,    4,    0,    100, 0}},
    {{6, CFSTR("Origami")},            {10,  -55, 120, 0,  60,   2,   50,  0.2,  -70,  1,  2,    0,    -2,   100, 0}},
    {{7, CFSTR("Robô com febre")},     {30,  -50, 70,  5,  65,   3,   60,  2.5,  70,   0,  3,    0,    0,    100, 0}},
    {{8, CFSTR("Vulcão")},             {100, -45, 300, 0,  85,   1,   80,  0.25, 80,   3,  4,    0,    0,    100, -2}},
};

}  // namespace hotvorlano
