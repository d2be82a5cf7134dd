// Mouse and scroll-wheel events as the window delivers them to views.
//
// locationInWindow is in window coordinates: origin at the bottom-left corner of the window's
// content, y growing upwards, in points (so dragging upwards raises y). Views convert it with
// View::convertFromWindow. Plain value; main thread.
#pragma once

#include "platform/ui/geometry.h"

namespace ui {

class Window;

enum ModifierFlags : unsigned {
  kModifierShift = 1u << 17,
  kModifierControl = 1u << 18,
  kModifierOption = 1u << 19,
  kModifierCommand = 1u << 20,
};

enum class EventType { MouseDown, MouseDragged, MouseUp, ScrollWheel };

struct Event {
  EventType type = EventType::MouseDown;
  Point locationInWindow;
  unsigned modifierFlags = 0;
  int clickCount = 1;  // 2 for the second click of a double click
  // Scroll wheel: positive y scrolls up / away from the user (before any inversion). Devices with
  // precise deltas (trackpads) report points; line-based wheels report lines (1 per notch).
  double scrollingDeltaX = 0, scrollingDeltaY = 0;
  bool hasPreciseScrollingDeltas = false;
  bool isDirectionInvertedFromDevice = false;
  double timestamp = 0;  // media time (run_loop.h)
  Window* window = nullptr;

  bool shift() const { return modifierFlags & kModifierShift; }
  bool option() const { return modifierFlags & kModifierOption; }
  bool command() const { return modifierFlags & kModifierCommand; }
  bool control() const { return modifierFlags & kModifierControl; }
};

}  // namespace ui
