// Ritmello's parameter and value-name tables, its custom property IDs and its tail rule.
//
// Constant data read from any thread; the component, the bridge (through the component) and the
// editor all see these same rows. The factory presets with their grooves are kFabrica.
#pragma once

#include <cmath>

#include "framework/component/ParamTable.h"
#include "plugins/ritmello/PercuSettings.h"

namespace ritmello {

using vorlano::ParamDef;

// `kPropGroove`: the 168 groove bytes (global scope, read and write). Writing hands the groove to
// the engine at the start of the next render.
inline constexpr AudioUnitPropertyID kPropGroove = 64000;
// `kPropEstado`: the engine's status snapshot, a PercuInfo of 104 bytes (global scope, read only).
inline constexpr AudioUnitPropertyID kPropEstado = 64001;

inline const ParamDef kParams[kParamCount] = {
    {CFSTR("Tocar"),           kAudioUnitParameterUnit_Indexed,           0,   2,   1,   0},
    {CFSTR("Velocidade"),      kAudioUnitParameterUnit_Indexed,           0,   2,   1,   0},
    {CFSTR("Balanço"),         kAudioUnitParameterUnit_Percent,           0,   100, 25,  0},
    {CFSTR("Estranheza"),      kAudioUnitParameterUnit_Percent,           0,   100, 8,   0},
    {CFSTR("Tom"),             kAudioUnitParameterUnit_RelativeSemiTones, -24, 24,  0,   0},
    {CFSTR("Duração"),         kAudioUnitParameterUnit_Percent,           0,   100, 100, 0},
    {CFSTR("Drive"),           kAudioUnitParameterUnit_Percent,           0,   100, 12,  0},
    {CFSTR("Esmaga"),          kAudioUnitParameterUnit_Percent,           0,   100, 0,   0},
    {CFSTR("Cordas fantasma"), kAudioUnitParameterUnit_Percent,           0,   100, 0,   0},
    {CFSTR("Nota das cordas"), kAudioUnitParameterUnit_MIDINoteNumber,    28,  76,  45,  0},
    {CFSTR("Wah maluco"),      kAudioUnitParameterUnit_Percent,           0,   100, 0,   0},
    {CFSTR("Flanger"),         kAudioUnitParameterUnit_Percent,           0,   100, 0,   0},
    {CFSTR("Delay"),           kAudioUnitParameterUnit_Percent,           0,   100, 12,  0},
    {CFSTR("Delay: ritmo"),    kAudioUnitParameterUnit_Indexed,           0,   4,   2,   0},
    {CFSTR("Delay: espiral"),  kAudioUnitParameterUnit_RelativeSemiTones, -12, 12,  0,   0},
    {CFSTR("Reverb"),          kAudioUnitParameterUnit_Percent,           0,   100, 16,  0},
    {CFSTR("Reverb: tamanho"), kAudioUnitParameterUnit_Percent,           0,   100, 40,  0},
    {CFSTR("Picote"),          kAudioUnitParameterUnit_Indexed,           0,   3,   0,   0},
    {CFSTR("Volume"),          kAudioUnitParameterUnit_Decibels,          -36, 12,  3,   0},
};

// Value names, index = value.
inline const CFStringRef kTocaNomes[3] = {CFSTR("Parado"), CFSTR("Com o DAW"), CFSTR("Sozinho")};
inline const CFStringRef kVelNomes[3] = {CFSTR("Metade"), CFSTR("Normal"), CFSTR("Dobro")};
inline const CFStringRef kRitmoNomes[5] = {CFSTR("1/16"), CFSTR("1/8"), CFSTR("1/8 pontuada"), CFSTR("1/4"),
                                           CFSTR("1/2")};
inline const CFStringRef kPicoteNomes[4] = {CFSTR("Desligado"), CFSTR("1/8"), CFSTR("1/16"), CFSTR("1/32")};

// Parameters published as high-resolution: all but those with value names and those counted in
// semitones or notes.
inline bool highResolution(AudioUnitParameterID id) noexcept {
  switch (id) {
    case kTocar:
    case kVelocidade:
    case kDelayRitmo:
    case kPicote:
    case kTom:
    case kNotaCordas:
    case kDelayEspiral: return false;
    default: return true;
  }
}

// How long the instrument rings after its last hit: the reverb's decay at "Reverb: tamanho" plus
// six seconds for the delay's repeats.
inline double tailSeconds(float sizePercent) noexcept {
  return 0.4 * std::exp2(4.2 * double(sizePercent) / 100.0) + 6.0;
}

}  // namespace ritmello
