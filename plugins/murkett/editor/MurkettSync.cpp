#include "plugins/murkett/editor/MurkettSync.h"

#include "framework/editor/DrawText.h"
#include "plugins/murkett/MurkettTables.h"
#include "plugins/murkett/editor/MurkettColours.h"
#include "plugins/murkett/editor/MurkettKnob.h"

namespace murkett::editor {

MurkettSync_vst3::MurkettSync_vst3(const ui::Rect& frame) : Pill(frame) {
  setParam(murkett::kSincronizar);
  setStyle({ui::Color::rgb(kSyncIdleFill), ui::Color::rgb(kSyncIdleStroke), ui::Color::rgb(kNight)});
  setTint(syncColour(0));
}

void MurkettSync_vst3::setIndex(int index) {
  Pill::setIndex(index);
  setTint(syncColour(index));
}

void MurkettSync_vst3::redrawGroup() {
  setNeedsDisplay(true);
  const ui::View* parent = superview();
  if (parent == nullptr) return;
  for (const auto& sibling : parent->subviews())
    if (dynamic_cast<MurkettKnob_vst3*>(sibling.get()) != nullptr || dynamic_cast<MurkettSync_vst3*>(sibling.get()) != nullptr)
      sibling->setNeedsDisplay(true);
}

void MurkettSync_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const bool on = selected();
  const ui::Rect b = bounds();
  const ui::Rect shape = b.insetBy(1.5, 1.5);
  ui::Path capsule;
  capsule.addRoundedRect(shape, shape.height() / 2);
  ctx.fill(capsule, on ? tint_ : style_.idleFill);
  ctx.stroke(capsule, on ? ui::Color::rgb(kCream) : style_.idleStroke, ui::StrokeStyle::plain(2));
  vorlano::editor::drawText(ctx, label_, {0, b.height() / 2 - 9.5, b.width(), 19},
                            vorlano::editor::editorFont("AvenirNext-Bold", 13),
                            on ? style_.selectedText : ui::Color::rgb(kCream));
}

}  // namespace murkett::editor
