#include "plugins/slidora/editor/SlidoraPanel.h"

#include <algorithm>

#include "platform/ui/graphics_context.h"
#include "platform/ui/workspace.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/SlidoraColours.h"
#include "plugins/slidora/editor/SlidoraSlide.h"
#include "plugins/slidora/editor/SlidoraStage.h"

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

double speedFactor(double level, double trip) noexcept {
  return 0.7 + 1.2 * std::min(level, 1.0) + 1.3 * trip;
}

SlidoraPanel_vst3::SlidoraPanel_vst3(AudioUnit au) : Panel(au, kPanelSize, vorlano::editor::kRefreshInterval) {
  setWantsLayer(true);

  stage_ = std::make_shared<SlidoraStage_vst3>(ui::Rect{0, 0, kPanelSize.width, kPanelSize.height});
  stage_->setPhoto(loadTrombonePhoto());
  stage_->prepare();
  addSubview(stage_);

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
  const double trip = seen_[slidora::kViagem] / 100.0;
  const bool still = ui::accessibilityDisplayShouldReduceMotion();
  // Louder playing and more Viagem make the whole editor move faster.
  t_ += animationStep() * (still ? 1 : speedFactor(estado.level, trip));
  stage_->tick(t_, still ? 0 : estado.level, trip);
  slide_->show(estado.pitch);
}

}  // namespace slidora::editor
