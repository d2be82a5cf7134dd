/*
 * Fixes the toolkit pill to one parameter and the panel's colours, and keeps its tint in step with
 * its index.
 */
#include "plugins/murkett/editor/MurkettSync.h"

#include "plugins/murkett/MurkettTables.h"
#include "plugins/murkett/editor/MurkettColours.h"
#include "plugins/murkett/editor/MurkettKnob.h"

namespace murkett::editor {

MurkettSync_vst3::MurkettSync_vst3(const ui::Rect& frame) : Pill(frame) {
  setParam(murkett::kSincronizar);
  setStyle({ui::Color::rgb(kSyncIdleFill), ui::Color::rgb(kSyncIdleStroke), ui::Color::rgb(kNight), 13, 9.5, 19});
  setTint(syncColour(0));
}

void MurkettSync_vst3::setIndex(int index) {
  Pill::setIndex(index);
  setTint(syncColour(index));
}

// Marks itself first, as it may have no parent; among the siblings, the casts pick out knobs and
// selectors and leave other views alone.
void MurkettSync_vst3::redrawGroup() {
  setNeedsDisplay(true);
  const ui::View* parent = superview();
  if (parent == nullptr) return;
  for (const auto& sibling : parent->subviews())
    if (dynamic_cast<MurkettKnob_vst3*>(sibling.get()) != nullptr || dynamic_cast<MurkettSync_vst3*>(sibling.get()) != nullptr)
      sibling->setNeedsDisplay(true);
}

}  // namespace murkett::editor
