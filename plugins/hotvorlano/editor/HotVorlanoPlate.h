// HotVorlanoPlate_vst3: the amplifier's name plate set into the cabinet, showing the selected
// "Ampli" model in capitals. Reads the parameter when it draws; ignores the mouse; not an
// accessibility element.
//
// Owned by the panel (which marks it for display on parameter changes); main thread only.
#pragma once

#include "platform/audio_toolbox.h"
#include "platform/ui/view.h"

namespace hotvorlano::editor {

class HotVorlanoPlate_vst3 : public ui::View {
 public:
  explicit HotVorlanoPlate_vst3(const ui::Rect& frame) : View(frame) {}

  AudioUnit au() const { return au_; }
  void setAu(AudioUnit au) { au_ = au; }

  bool isFlipped() const override { return true; }
  ui::View* hitTest(ui::Point) override { return nullptr; }
  bool isAccessibilityElement() const override { return false; }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  AudioUnit au_ = nullptr;
};

}  // namespace hotvorlano::editor
