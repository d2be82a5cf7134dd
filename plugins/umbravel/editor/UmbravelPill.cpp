/*
 * Keeps a choice of room 0 without a recording away from the base class, even when no action is
 * set.
 */
#include "plugins/umbravel/editor/UmbravelPill.h"

#include "plugins/umbravel/UmbravelTables.h"

namespace umbravel::editor {

void UmbravelPill_vst3::choose() {
  if (param_ == kLugar && index_ == 0 && !temMeu_) {
    if (abre_) abre_();
    return;
  }
  Pill::choose();
}

std::string UmbravelPill_vst3::accessibilityPrefix() const { return param_ == kLugar ? "Lugar " : "Sentido "; }

}  // namespace umbravel::editor
