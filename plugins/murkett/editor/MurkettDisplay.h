// MurkettDisplay_vst3: the dark rounded panel behind the echo eyes with the time axis's grid, a
// tick and a label for 0, 1, 2 and 3 s on the same axis the eyes use. It draws the same picture
// whatever the parameters, ignores the mouse and is not an accessibility element.
//
// Created by the panel in the eyes' rectangle; owned by it. Main thread only.
#pragma once

#include "platform/ui/view.h"

namespace murkett::editor {

class MurkettDisplay_vst3 : public ui::View {
 public:
  explicit MurkettDisplay_vst3(const ui::Rect& frame) : ui::View(frame) {}

  bool isFlipped() const override { return true; }
  ui::View* hitTest(ui::Point) override { return nullptr; }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
};

}  // namespace murkett::editor
