// TinelaButton_vst3: the kalimba's arpeggiator buttons on the toolkit button — radio (value ≥ 0)
// or toggle (value −1, with a lamp) — drawn as a rounded plate, amber when selected, dimmed while
// the arpeggiator is off (yet still answering clicks). A click redraws every view of the panel so
// the groups and the dimming follow at once. Accessibility: check box or radio button, labelled by
// its group and its label.
//
// Created by the panel; owned by it. Main thread only.
#pragma once

#include <string>

#include "framework/editor/Button.h"

namespace tinela::editor {

class TinelaButton_vst3 : public vorlano::editor::Button {
 public:
  using vorlano::editor::Button::Button;

  const std::string& group() const { return group_; }
  void setGroup(std::string group) { group_ = std::move(group); }

  void redrawSiblings() override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;
  ui::AccessibilityRole accessibilityRole() const override;
  std::string accessibilityLabel() const override { return group_ + " " + label_; }

 private:
  std::string group_;
};

}  // namespace tinela::editor
