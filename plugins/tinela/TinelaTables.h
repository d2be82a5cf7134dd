// Tinela's parameter, value-name and factory-preset tables, its custom property IDs and internal
// MIDI status, and its tail rule.
//
// Constant data read from any thread; the component, the bridge (through the component) and the
// editor all see these same rows.
#pragma once

#include "framework/component/ParamTable.h"
#include "framework/effects/Reverb.h"
#include "plugins/tinela/KalimbaZones.h"

namespace tinela {

using vorlano::ParamDef;
using vorlano::PresetDef;

constexpr int kParamCount = 14;
enum ParamId : AudioUnitParameterID {
  kBrilho, kDuracao, kChocalho, kAfinacao, kAbertura, kReverb, kTamanho, kVolume,
  kArpejo, kModo, kRitmo, kOitavas, kSwing, kSegurar,
};

// `kPropEstado`: eight f32, the engine's level of tines 0–7 (read only, 32 bytes).
inline constexpr AudioUnitPropertyID kPropEstado = 64000;
inline constexpr UInt32 kEstadoBytes = 32;
// `kPropLatched`: read, the u32 mask of tines whose root note is among the arpeggiator's keys;
// write, the editor's latch toggle as the u32 command note + 256 × velocity.
inline constexpr AudioUnitPropertyID kPropLatched = 64001;
// The internal MIDI status that carries the latch toggle through the queue to the arpeggiator.
inline constexpr UInt8 kToggleStatus = 0xF4;

inline constexpr unsigned long kMinSampleBytes = kSectionBytes;

constexpr auto kPct = kAudioUnitParameterUnit_Percent;
constexpr auto kDb = kAudioUnitParameterUnit_Decibels;
constexpr auto kBool = kAudioUnitParameterUnit_Boolean;
constexpr auto kIdx = kAudioUnitParameterUnit_Indexed;

inline const ParamDef kParams[kParamCount] = {
    {CFSTR("Brilho"),            kPct,  0,   100, 75, 0},
    {CFSTR("Duração"),           kPct,  0,   100, 90, 0},
    {CFSTR("Chocalho"),          kPct,  0,   100, 0,  0},
    {CFSTR("Afinação original"), kPct,  0,   100, 0,  0},
    {CFSTR("Abertura"),          kPct,  0,   100, 60, 0},
    {CFSTR("Reverb"),            kPct,  0,   100, 35, 0},
    {CFSTR("Tamanho"),           kPct,  0,   100, 45, 0},
    {CFSTR("Volume"),            kDb,   -36, 6,   0,  0},
    {CFSTR("Arpejo"),            kBool, 0,   1,   0,  0},
    {CFSTR("Arpejo: modo"),      kIdx,  0,   5,   0,  0},
    {CFSTR("Arpejo: ritmo"),     kIdx,  0,   5,   3,  0},
    {CFSTR("Arpejo: oitavas"),   kIdx,  1,   3,   1,  0},
    {CFSTR("Arpejo: swing"),     kPct,  0,   100, 0,  0},
    {CFSTR("Arpejo: segurar"),   kBool, 0,   1,   0,  0},
};

// Value names of "Arpejo: modo" and "Arpejo: ritmo", index = value (the orders are ArpMode, the
// step lengths kPassos).
inline const CFStringRef kModos[6] = {
    CFSTR("Sobe"), CFSTR("Desce"), CFSTR("Vaivém"), CFSTR("Acaso"), CFSTR("Tocada"), CFSTR("Acorde"),
};
inline const CFStringRef kRitmos[6] = {
    CFSTR("1/4"), CFSTR("1/8"), CFSTR("1/8 T"), CFSTR("1/16"), CFSTR("1/16 T"), CFSTR("1/32"),
};

//                                              Bri  Dur  Cho  Afi  Abe  Rev  Tam  Vol Arp Mod Rit Oit Swi Seg
inline const PresetDef<kParamCount> kPresets[8] = {
    {{0, CFSTR("Tinela")},               {75,  90,  0,   0,   60,  35,  45,  0,  0,  0,  3,  1,  0,  0}},
    {{1, CFSTR("Na mão, sem sala")},     {85,  90,  0,   100, 25,  0,   30,  0,  0,  0,  3,  1,  0,  0}},
    {{2, CFSTR("Mbira com tampinhas")},  {85,  92,  65,  100, 45,  22,  30,  0,  0,  0,  3,  1,  0,  0}},
    {{3, CFSTR("Caverna")},              {60,  100, 0,   0,   90,  75,  90,  -2, 0,  0,  3,  1,  0,  0}},
    {{4, CFSTR("Caixinha de música")},   {100, 80,  0,   0,   70,  45,  55,  0,  0,  0,  3,  1,  0,  0}},
    {{5, CFSTR("Dedo abafado")},         {45,  45,  10,  0,   35,  15,  20,  2,  0,  0,  3,  1,  0,  0}},
    {{6, CFSTR("Arpejo: chuva")},        {70,  95,  0,   0,   90,  55,  65,  0,  1,  3,  3,  2,  0,  1}},
    {{7, CFSTR("Arpejo: roda")},         {85,  85,  35,  100, 60,  25,  35,  0,  1,  2,  1,  1,  60, 1}},
};

// The tail: the reverb's decay at "Tamanho" (percent) plus the longest a released tine rings.
inline double tailSeconds(float tamanho) noexcept {
  return reverbDecaySeconds(double(tamanho) / 100.0) + 8.0;
}

}  // namespace tinela
