// The row formats of a plug-in's parameter and factory-preset tables, and the one value rule that
// every writer of a parameter follows.
//
// A plug-in declares its tables as literal constant data (one row per line). The component core
// reads them from any thread; they never change after load.
#pragma once

#include <atomic>
#include <cmath>
#include <limits>

#include "platform/audio_types.h"
#include "platform/cf.h"

namespace vorlano {

struct ParamDef {
  CFStringRef cfNameString;  // display name (constant string)
  AudioUnitParameterUnit unit;
  float minValue;
  float maxValue;
  float defaultValue;
  UInt32 flags;  // display flags added to the published flags by the effects
};

// One factory preset. It begins with its AUPreset head, so a pointer to the row is a valid AUPreset
// pointer for as long as the module is loaded (the FactoryPresets property hands those out).
template <int N>
struct PresetDef {
  AUPreset auPreset;
  float values[N];
};

// The value rule: a non-finite value is ignored (returns false, the stored value stays); any other
// value is clamped to the row's range and stored with an atomic exchange. When `changed` is given it
// tells whether the stored value differs from the one it replaced.
inline bool applyValueRule(std::atomic<float>& slot, const ParamDef& row, float value,
                           bool* changed = nullptr) noexcept {
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
    return false;
  }
  if (value > row.maxValue) {
    value = row.maxValue;
  } else if (value < row.minValue) {
    value = row.minValue;
  }
  const float before = slot.exchange(value);
  if (changed != nullptr) *changed = before != value;
  return true;
}

}  // namespace vorlano
