// SlidoraButton_vst3: the trombone's buttons on the toolkit button: the five delay-rhythm radio
// buttons, the "Solo" switch and the "SURTAR!" randomiser (value −2, Surpresa.h). Drawn as
// rounded pills in their palette colour (`hue`) when selected, lighter while pressed.
//
// Created and configured by the panel; owned by it. Main thread only.
#pragma once

#include <string>

#include "framework/editor/Button.h"

namespace slidora::editor {

class SlidoraButton_vst3 : public vorlano::editor::Button {
 public:
  using Button::Button;

  double hue() const { return hue_; }
  void setHue(double hue) { hue_ = hue; }
  const std::string& spoken() const { return spoken_; }
  void setSpoken(std::string spoken) { spoken_ = std::move(spoken); }

  void act() override;
  void mouseDown(const ui::Event& e) override;
  void mouseUp(const ui::Event& e) override;
  std::string accessibilityLabel() const override { return spoken_.empty() ? label_ : spoken_; }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  double hue_ = 0;
  std::string spoken_;
  bool down_ = false;
};

}  // namespace slidora::editor
