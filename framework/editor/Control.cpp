/*
 * Makes every control an accessibility element with the caller's role from construction.
 */
#include "framework/editor/Control.h"

namespace vorlano::editor {

Control::Control(const ui::Rect& frame, ui::AccessibilityRole role) : ui::View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(role);
}

}  // namespace vorlano::editor
