// Where an opened editor's texts land: every view of the panel's tree is drawn on its own into a
// bitmap at the window's scale with a text log (ui::GraphicsContext::setTextLog), which records
// for each string the box its view gave it and the extent of the glyph outlines it drew. So a
// test sees a text's whole ink, also where the view's own bounds would cut it off on the screen.
//
// Plain functions; main thread (the views are the plug-in's).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace vorlano::test {

struct PlacedText {
  std::string text;
  std::string view;  // the drawing view's type, for messages
  ui::Rect box;      // in the panel's points from its top left
  ui::Rect ink;      // empty when nothing was drawn
};

// The texts of `panel` and its visible subviews, drawn at `scale` pixels per point; the panel
// must sit at the origin of its window.
std::vector<PlacedText> textsOf(ui::View& panel, double scale);

// One line per text whose ink leaves its box or the panel's bounds (`slack` points allowed for
// rounding); "" when every text is whole inside both.
std::string inkOutsideBoxes(const std::vector<PlacedText>& texts, ui::Size panel, double slack = 0.01);

}  // namespace vorlano::test
