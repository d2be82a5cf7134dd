/*
 * Sets the pill's three colours and picks the spoken row name from its parameter; anything other
 * than kPicote or kDistorcao is announced as "Ampli".
 */
#include "plugins/hotvorlano/editor/HotVorlanoPill.h"

#include "plugins/hotvorlano/HotVorlanoTables.h"

namespace hotvorlano::editor {

HotVorlanoPill_vst3::HotVorlanoPill_vst3(const ui::Rect& frame) : Pill(frame) {
  setStyle({ui::Color::rgb(0x4A1440), ui::Color::rgb(0x9A3F78), ui::Color::rgb(0x1A0420)});
}

std::string HotVorlanoPill_vst3::accessibilityPrefix() const {
  if (param_ == kPicote) return "Picote ";
  if (param_ == kDistorcao) return "Distorção ";
  return "Ampli ";
}

}  // namespace hotvorlano::editor
