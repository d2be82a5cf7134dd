// Freak: the "SURTAR!" button that randomises a plug-in's sound. The recipe (`freak`) is each
// product's own: it draws new values (freakDraw gives the uniform draws the recipes are written
// with) and sets each parameter with its own edit gesture (editParameter, Gesture.h).
//
// A click or the accessibility press runs the recipe. A Control (flipped, first mouse, button
// role); its parameter is not used. Owned by its superview; main thread only.
#pragma once

#include "framework/editor/Control.h"

namespace vorlano::editor {

// The product's colours: the button's fill and its text (the stroke is always #1A0533).
struct FreakStyle {
  ui::Color fill;
  ui::Color text;
};

class Freak : public Control {
 public:
  explicit Freak(const ui::Rect& frame);

  const FreakStyle& style() const { return style_; }
  void setStyle(const FreakStyle& style) { style_ = style; }

  // The product's recipe.
  virtual void freak() = 0;

  void press() override { freak(); }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 protected:
  FreakStyle style_{ui::Color::rgb(0xFFD000), ui::Color::rgb(0x071E2B)};
};

// A uniform draw on 0 … 1 in steps of 0.0001 (randomUniform(10001) / 10000), from the system's
// generator.
double freakDraw();

}  // namespace vorlano::editor
