// The arithmetic between the host's normalised parameter values (0..1) and the component's plain
// values: the shape of one component parameter, the program-change index over the factory presets,
// and the hidden MIDI parameters of the instruments.
//
// Plain values and pure functions; any thread.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/audio_types.h"

namespace vorlano::vst3 {

// NaN counts as 0.
constexpr double clamp01(double v) noexcept { return v >= 0.0 ? (v > 1.0 ? 1.0 : v) : 0.0; }

// Units whose values are whole steps.
constexpr bool isSteppedUnit(AudioUnitParameterUnit unit) noexcept {
  return unit == kAudioUnitParameterUnit_Indexed || unit == kAudioUnitParameterUnit_Boolean ||
         unit == kAudioUnitParameterUnit_RelativeSemiTones;
}

// One component parameter as the host sees it.
struct ParamShape {
  double min = 0;
  double max = 1;
  double def = 0;
  AudioUnitParameterUnit unit = kAudioUnitParameterUnit_Generic;
  bool stepped = false;

  static ParamShape of(const AudioUnitParameterInfo& info) noexcept {
    return {info.minValue, info.maxValue, info.defaultValue, info.unit, isSteppedUnit(info.unit)};
  }

  // Number of steps of a stepped parameter (the host's step count), else 0.
  int steps() const noexcept { return stepped ? int(std::lround(max - min)) : 0; }

  double toPlain(double normalized) const noexcept {
    const double v = clamp01(normalized);
    if (stepped) {
      const int n = steps();
      return min + std::min(std::trunc((n + 1) * v), double(n));
    }
    return min + v * (max - min);
  }

  // A parameter whose range is empty (or not a number) normalises to 0 rather than dividing by it.
  double toNormalized(double plain) const noexcept {
    const double span = max - min;
    if (!(span > 0.0) || std::isnan(plain)) return 0.0;
    return clamp01((plain - min) / span);
  }
};

// The factory preset a normalised program-change value selects; presetCount >= 1.
inline int presetIndexFor(double normalized, int presetCount) noexcept {
  const double p = std::max(presetCount, 1);
  return int(std::min(std::trunc(p * clamp01(normalized)), p - 1.0));
}

// The hidden MIDI parameters of the instruments: 2000 + controller 0..127, the aftertouch slot and
// the pitch bend.
namespace midiparam {
constexpr UInt32 kFirst = 2000;
constexpr UInt32 kAftertouch = 2128;
constexpr UInt32 kPitchBend = 2129;
constexpr int kCount = 130;

constexpr bool contains(UInt32 id) noexcept { return id >= kFirst && id <= kPitchBend; }

// 14-bit bend from a normalised value: 0.5 is the centre (8192).
inline int bendValue(double normalized) noexcept {
  return int(std::clamp(std::lround(normalized * 16384.0), 0L, 16383L));
}
inline int controllerValue(double normalized) noexcept {
  return int(std::clamp(std::lround(normalized * 127.0), 0L, 127L));
}
}  // namespace midiparam

}  // namespace vorlano::vst3
