// RitmelloKnob_vst3 and RitmelloPill_vst3: the percussion editor's knob and pill on the toolkit's.
//
// The knob maps every parameter linearly, moves "Tom", "Nota das cordas" and "Delay: espiral" in
// whole steps (a drag sets whole numbers; scroll and accessibility nudges collect their fractions
// until a whole step is reached), writes its value texts (RitmelloKnobMath.h), draws in this
// product's track and ink, grows the pitch offsets' arcs from the top, and wobbles only
// "Estranheza" and "Drive". The pill has this product's colours and accessibility prefixes.
//
// Owned by the panel; main thread only.
#pragma once

#include "framework/editor/Knob.h"
#include "framework/editor/Pill.h"

namespace ritmello::editor {

class RitmelloKnob_vst3 : public vorlano::editor::Knob {
 public:
  using vorlano::editor::Knob::Knob;

  std::string valueText() const override;
  void apply(double value) override;
  void nudge(double delta) override;
  double wobble(double p) const override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

  double resto() const { return resto_; }

 private:
  double resto_ = 0;
};

class RitmelloPill_vst3 : public vorlano::editor::Pill {
 public:
  explicit RitmelloPill_vst3(const ui::Rect& frame);
  std::string accessibilityPrefix() const override;
};

}  // namespace ritmello::editor
