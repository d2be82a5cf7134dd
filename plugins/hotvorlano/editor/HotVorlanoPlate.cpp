/*
 * Turns the parameter's current value into a model number, then takes both the text and its height
 * from that number, so the two match.
 */
#include "plugins/hotvorlano/editor/HotVorlanoPlate.h"

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

namespace hotvorlano::editor {

void HotVorlanoPlate_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect b = bounds();
  const int model = plateModel(vorlano::editor::readParameter(au_, kAmpli));
  ui::Path plate;
  plate.addRoundedRect(b.insetBy(2, 2), 9);
  ctx.fill(plate, ui::Color::rgb(0x1A0533));
  ctx.stroke(plate, ui::Color::rgb(0xFFD000), ui::StrokeStyle::plain(2.5));
  // In the panel's plate, 42 high, the text box starts at 21 − 17 = 4 for two lines and at 21 −
  // 9.5 = 11.5 for one.
  vorlano::editor::drawText(ctx, plateText(model), {0, b.height() / 2 - plateRaise(model), b.width(), 36},
                            vorlano::editor::editorFont("AvenirNext-Heavy", 13), ui::Color::rgb(0xFFD000));
}

}  // namespace hotvorlano::editor
