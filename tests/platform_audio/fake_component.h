// A component written for the platform tests. Its record starts with the interface head, as real
// components do; its entries record what reached them (selector and arguments) without allocating,
// keep four parameters in 0..1 (clamped, non-finite values refused) and count Open and Close.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "platform/audio_toolbox.h"

namespace fake {

constexpr UInt32 kParamCount = 4;
constexpr AudioUnitPropertyID kFakeProperty = 64000;

struct Unit {
  AudioComponentPlugInInterface iface;
  AudioComponentInstance instance = nullptr;
  AudioComponent componentSeenInOpen = nullptr;
  std::atomic<float> params[kParamCount] = {};
  UInt32 property = 0;
  // The last entry reached and its arguments, widened to 64 bits.
  SInt16 lastSelector = 0;
  UInt64 lastArgs[6] = {};
  int lastArgCount = 0;
};

// Counted over every fake instance; tests reset them.
extern std::atomic<int> gOpens;
extern std::atomic<int> gCloses;
extern std::atomic<int> gFactoryCalls;
extern AudioComponentDescription gLastFactoryDesc;

// Answers every AudioUnit and MusicDevice selector.
AudioComponentPlugInInterface* fullFactory(const AudioComponentDescription* desc);
// Answers only Initialize, GetParameter, SetParameter and Render.
AudioComponentPlugInInterface* partialFactory(const AudioComponentDescription* desc);
// Returns null.
AudioComponentPlugInInterface* nullFactory(const AudioComponentDescription* desc);
// Its Open fails with kOpenFailure.
constexpr OSStatus kOpenFailure = -4321;
AudioComponentPlugInInterface* failingOpenFactory(const AudioComponentDescription* desc);

// A description no other test uses: the given type, a fresh subtype, manufacturer 'Tst1'.
AudioComponentDescription freshDescription(OSType type = kAudioUnitType_Effect, UInt32 flags = 0);

// Registers the factory under a fresh description and makes one instance of it.
AudioComponentInstance newInstance(AudioComponentFactoryFunction factory = fullFactory);

// The record behind a live instance of a fake (what its entries receive as self).
Unit* unitOf(AudioComponentInstance instance);

}  // namespace fake
