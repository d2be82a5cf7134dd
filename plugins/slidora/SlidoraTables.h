// Slidora's parameter, value-name and factory-preset tables, its custom properties and internal
// MIDI status, and its tail rule.
//
// Constant data read from any thread; the component, the bridge (through the component) and the
// editor all see these same rows.
#pragma once

#include "framework/component/ParamTable.h"
#include "framework/effects/Reverb.h"

namespace slidora {

using vorlano::ParamDef;
using vorlano::PresetDef;

constexpr int kParamCount = 16;
enum ParamId : AudioUnitParameterID {
  kVara, kBrilho, kUaUa, kTuba, kBichosAmount, kDistorcao, kVolume, kFlangerAmount,
  kFlangerSpeed, kDelayAmount, kRitmo, kEspiral, kReverbAmount, kTamanho, kViagem, kSolo,
};

// `kPropEstado` (read only, 56 bytes): the engine's published values as 14 floats — output
// level, sounding pitch with bend (0 when no voice is gated), then one flag per eye 0..11.
inline constexpr AudioUnitPropertyID kPropEstado = 64000;
inline constexpr UInt32 kEstadoFloats = 14;
// `kPropSlide` (write only in effect, 4 bytes): the slide pitch × 100 as an unsigned 32-bit
// value, 0 (or anything below 100) releasing the slide; reading it gives 0.
inline constexpr AudioUnitPropertyID kPropSlide = 64001;
inline constexpr UInt32 kSlideTop = 12700;     // pitch 127
inline constexpr UInt32 kSlideLowest = 100;    // pitch 1: every value below releases
// The internal status that carries a slide command through the MIDI queue: data byte 1 is
// value & 0x7F, data byte 2 is value >> 7.
inline constexpr UInt8 kSlideStatus = 0xF5;

inline constexpr AudioUnitParameterUnit kPercent = kAudioUnitParameterUnit_Percent;

inline const ParamDef kParams[kParamCount] = {
    {CFSTR("Vara"),                  kPercent,                              0,   100, 35,  0},
    {CFSTR("Brilho"),                kPercent,                              0,   100, 70,  0},
    {CFSTR("Uá-uá"),                 kPercent,                              0,   100, 0,   0},
    {CFSTR("Tuba"),                  kPercent,                              0,   100, 0,   0},
    {CFSTR("Bichos"),                kPercent,                              0,   100, 0,   0},
    {CFSTR("Distorção"),             kPercent,                              0,   100, 15,  0},
    {CFSTR("Volume"),                kAudioUnitParameterUnit_Decibels,      -36, 6,   0,   0},
    {CFSTR("Flanger"),               kPercent,                              0,   100, 25,  0},
    {CFSTR("Velocidade do flanger"), kPercent,                              0,   100, 25,  0},
    {CFSTR("Delay"),                 kPercent,                              0,   100, 25,  0},
    {CFSTR("Ritmo do delay"),        kAudioUnitParameterUnit_Indexed,       0,   4,   1,   0},
    {CFSTR("Espiral"),               kAudioUnitParameterUnit_RelativeSemiTones, -12, 12, 0, 0},
    {CFSTR("Reverb"),                kPercent,                              0,   100, 30,  0},
    {CFSTR("Tamanho"),               kPercent,                              0,   100, 50,  0},
    {CFSTR("Viagem"),                kPercent,                              0,   100, 0,   0},
    {CFSTR("Solo"),                  kAudioUnitParameterUnit_Boolean,       0,   1,   1,   0},
};

// Value names of "Ritmo do delay", index = value; the beat lengths are kTempos.
inline const CFStringRef kRitmos[5] = {
    CFSTR("1/4"), CFSTR("1/8 pontuada"), CFSTR("1/8"), CFSTR("1/8 tercina"), CFSTR("1/16"),
};

//                                                   Vara Bri  Uá  Tuba Bich Dist Vol Flg FlV Dly Rit Esp Rev Tam Via Solo
inline const PresetDef<kParamCount> kPresets[10] = {
    {{0, CFSTR("Slidora")},              {35,  70,  0,   0,   0,   15,  0,  25, 25, 25, 1,  0,  30, 50, 0,  1}},
    {{1, CFSTR("Trombone ao natural")},  {20,  75,  0,   0,   0,   0,   0,  0,  25, 0,  1,  0,  18, 35, 0,  1}},
    {{2, CFSTR("Viagem de ácido")},      {55,  80,  40,  20,  30,  35,  -6, 60, 20, 55, 1,  7,  50, 70, 75, 1}},
    {{3, CFSTR("Elefante no espaço")},   {70,  55,  20,  90,  0,   45,  -7, 30, 8,  45, 0,  -5, 75, 95, 35, 1}},
    {{4, CFSTR("Escada para o céu")},    {30,  80,  0,   0,   0,   10,  0,  20, 15, 70, 2,  4,  55, 75, 10, 1}},
    {{5, CFSTR("Pato funk")},            {15,  95,  100, 0,   10,  25,  -3, 15, 40, 15, 4,  0,  12, 20, 0,  1}},
    {{6, CFSTR("Dub na praia")},         {40,  55,  25,  50,  15,  20,  -1, 35, 10, 75, 1,  0,  45, 65, 15, 1}},
    {{7, CFSTR("Metal derretido")},      {45,  100, 10,  60,  0,   90,  -2, 70, 12, 20, 2,  -12, 25, 40, 25, 1}},
    {{8, CFSTR("Banda de metais")},      {12,  75,  0,   25,  0,   20,  -2, 15, 20, 12, 2,  0,  35, 55, 0,  0}},
    {{9, CFSTR("Zoológico")},            {50,  85,  30,  0,   100, 30,  -2, 40, 60, 50, 3,  3,  35, 50, 45, 1}},
};

// How long the instrument rings after its last note: the reverb's decay time at "Tamanho"
// (0..100) plus 12 s for the delay's repeats.
inline double tailSeconds(float tamanho) noexcept {
  return reverbDecaySeconds(static_cast<double>(tamanho) / 100.0) + 12.0;
}

}  // namespace slidora
