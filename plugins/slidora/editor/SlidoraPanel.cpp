#include "plugins/slidora/editor/SlidoraPanel.h"

#include "platform/ui/graphics_context.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/SlidoraColours.h"
#include "plugins/slidora/editor/SlidoraSlide.h"

namespace slidora::editor {

Estado readEstado(AudioUnit au) {
  float raw[14] = {};
  UInt32 size = sizeof raw;
  Estado e;
  if (AudioUnitGetProperty(au, slidora::kPropEstado, kAudioUnitScope_Global, 0, raw, &size) != noErr ||
      size != sizeof raw)
    return e;
  e.level = raw[0];
  e.pitch = raw[1];
  for (int i = 0; i < 12; ++i) e.eyes[size_t(i)] = raw[2 + i];
  return e;
}

SlidoraPanel_vst3::SlidoraPanel_vst3(AudioUnit au) : Panel(au, kPanelSize, vorlano::editor::kRefreshInterval) {
  setWantsLayer(true);

  slide_ = std::make_shared<SlidoraSlide_vst3>(kSlideFrame);
  slide_->setAu(au_);
  slide_->setToolTip("Clique e arraste para tocar escorregando. Shift: sem grudar nas notas.");
  addSubview(slide_);

  addLogo(kLogoFrame);
  refresh();
}

SlidoraPanel_vst3::~SlidoraPanel_vst3() = default;

void SlidoraPanel_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  ctx.fillRect(bounds(), ui::Color::rgb(kInk));
}

void SlidoraPanel_vst3::refresh() {
  if (vorlano::editor::pollParameters(au_, seen_)) redrawControls();
  const Estado estado = readEstado(au_);
  t_ += animationStep();
  slide_->show(estado.pitch);
}

}  // namespace slidora::editor
