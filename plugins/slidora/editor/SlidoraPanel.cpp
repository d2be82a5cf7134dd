/*
 * Builds the editor's views from two constant tables and then drives them from one periodic pass.
 * The constructor adds the stage first and the controls after it, because later subviews lie on
 * top, and it ends by running that pass once. Each pass polls the parameters into seen_, reads the
 * status property, advances the shared clock t_ and hands the results to the stage, the eyes and
 * the slide. Knobs and buttons are not kept as members: they are redrawn together when the poll
 * reports a change.
 */
#include "plugins/slidora/editor/SlidoraPanel.h"

#include <algorithm>

#include "platform/ui/graphics_context.h"
#include "platform/ui/workspace.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/editor/SlidoraButton.h"
#include "plugins/slidora/editor/SlidoraColours.h"
#include "plugins/slidora/editor/SlidoraEyes.h"
#include "plugins/slidora/editor/SlidoraKnob.h"
#include "plugins/slidora/editor/SlidoraSlide.h"
#include "plugins/slidora/editor/SlidoraStage.h"

namespace slidora::editor {

// The property is read as fourteen floats in a row: level, pitch, then the twelve eyes. A failed
// call or an answer of another length gives an Estado of zeros, which the editor shows as silence,
// and never a half-filled one.
Estado readEstado(AudioUnit au) {
  float raw[14] = {};
  UInt32 size = sizeof raw;
  Estado e;
  // size goes in as the room available, 14 · 4 = 56 bytes, and comes back as the bytes written, so
  // it has to be compared after the call.
  if (AudioUnitGetProperty(au, slidora::kPropEstado, kAudioUnitScope_Global, 0, raw, &size) != noErr ||
      size != sizeof raw)
    return e;
  e.level = raw[0];
  e.pitch = raw[1];
  for (int i = 0; i < 12; ++i) e.eyes[size_t(i)] = raw[2 + i];
  return e;
}

namespace {

// One knob's place and settings; `param` goes to the component as it stands, so it must match the
// engine's numbering.
struct KnobRow {
  ui::Rect frame;
  AudioUnitParameterID param;
  const char* label;
  double hue;
  const char* help;
};
// For parameters 0 to 13 the hue is the number times 3/14, for example 12/14 for 4. Parameter 10
// has no knob: the gap in the lower row from 433 to 568 holds the buttons that set it.
constexpr KnobRow kKnobs[] = {
    {{30, 406, 134, 122},    0,  "Vara",       0.0 / 14,  "Tempo que a vara leva para escorregar de uma nota à outra."},
    {{164.5, 406, 134, 122}, 1,  "Brilho",     3.0 / 14,  "Do abafado ao metal aberto."},
    {{299, 406, 134, 122},   2,  "Uá-uá",      6.0 / 14,  "A mão na campana, abrindo e fechando na batida do Logic."},
    {{433.5, 406, 134, 122}, 3,  "Tuba",       9.0 / 14,  "Soma uma tuba uma oitava abaixo."},
    {{568, 406, 134, 122},   4,  "Bichos",     12.0 / 14, "Sons malucos da sua gravação, sorteados junto com as notas."},
    {{702.5, 406, 134, 122}, 5,  "Distorção",  15.0 / 14, "Da válvula quente ao metal derretido."},
    {{837, 406, 134, 122},   6,  "Volume",     18.0 / 14, "Volume final."},
    {{30, 532, 134, 122},    7,  "Flanger",    21.0 / 14, "Avião passando dentro do trombone."},
    {{164.5, 532, 134, 122}, 8,  "Velocidade", 24.0 / 14, "Rapidez do flanger."},
    {{299, 532, 134, 122},   9,  "Delay",      27.0 / 14, "Quantidade e repetições do eco, no tempo do Logic."},
    {{568, 532, 134, 122},   11, "Espiral",    33.0 / 14, "Cada eco sobe ou desce tantos semitons em relação ao anterior."},
    {{702.5, 532, 134, 122}, 12, "Reverb",     36.0 / 14, "Quantidade de reverb."},
    {{837, 532, 134, 122},   13, "Tamanho",    39.0 / 14, "Do banheiro à catedral."},
    {{871, 9, 124, 128},     14, "VIAGEM",     0.28,      "Entorta tudo junto: afinação, flanger, ecos, estéreo e o próprio cenário."},
};

// One button. Rows may share a parameter and differ in `value`: the five echo times are the values
// 0 to 4 of parameter 10. The two rows with a negative value each have a parameter to themselves.
struct ButtonRow {
  ui::Rect frame;
  AudioUnitParameterID param;
  int value;
  const char* label;
  double hue;
  const char* spoken;
  const char* help;
};
constexpr char kRitmoHelp[] = "Tempo entre os ecos.";
constexpr ButtonRow kButtons[] = {
    {{440, 540, 55, 32},  10, 0,  "1/4",     0.42, "Eco em semínima",            kRitmoHelp},
    {{499, 540, 55, 32},  10, 1,  "1/8 .",   0.42, "Eco em colcheia pontuada",   kRitmoHelp},
    {{440, 576, 55, 32},  10, 2,  "1/8",     0.42, "Eco em colcheia",            kRitmoHelp},
    {{499, 576, 55, 32},  10, 3,  "1/8 T",   0.42, "Eco em tercina de colcheia", kRitmoHelp},
    {{440, 612, 114, 32}, 10, 4,  "1/16",    0.42, "Eco em semicolcheia",        kRitmoHelp},
    {{724, 22, 138, 46},  16, -2, "SURTAR!", 0,    "Surtar: sorteia os efeitos", "Sorteia os efeitos. Volume e Solo não mudam."},
    {{724, 76, 138, 34},  15, -1, "Solo",    0.5,  "Solo",
     "Ligado: uma nota por vez, com a vara ligando as notas.\nDesligado: toca acordes, como uma banda."},
};

}  // namespace

// The level is capped at 1, so a hotter signal speeds nothing up further. Silence without trip
// gives 0.7; level 0.5 with trip 0.2 gives 0.7 + 0.6 + 0.26 = 1.56.
double speedFactor(double level, double trip) noexcept {
  return 0.7 + 1.2 * std::min(level, 1.0) + 1.3 * trip;
}

SlidoraPanel_vst3::SlidoraPanel_vst3(AudioUnit au) : Panel(au, kPanelSize, vorlano::editor::kRefreshInterval) {
  setWantsLayer(true);

  stage_ = std::make_shared<SlidoraStage_vst3>(ui::Rect{0, 0, kPanelSize.width, kPanelSize.height});
  // The photo has to be set before prepare(), which makes the horn and ghost layers from it; a
  // null photo simply yields none.
  stage_->setPhoto(loadTrombonePhoto());
  stage_->prepare();
  addSubview(stage_);

  eyes_ = std::make_shared<SlidoraEyes_vst3>(kEyesFrame);
  eyes_->setAu(au_);
  addSubview(eyes_);

  for (const KnobRow& row : kKnobs) {
    auto knob = std::make_shared<SlidoraKnob_vst3>(row.frame);
    knob->setCachesDrawing(true);  // shows its parameter only, and every change marks it
    knob->setAu(au_);
    knob->setParam(row.param);
    knob->setLabel(row.label);
    knob->setHue(row.hue);
    knob->setup(row.help);
    addSubview(knob);
  }

  for (const ButtonRow& row : kButtons) {
    auto button = std::make_shared<SlidoraButton_vst3>(row.frame);
    button->setAu(au_);
    button->setParam(row.param);
    button->setValue(row.value);
    button->setHue(row.hue);
    button->setLabel(row.label);
    button->setSpoken(row.spoken);
    button->setToolTip(row.help);
    addSubview(button);
  }

  slide_ = std::make_shared<SlidoraSlide_vst3>(kSlideFrame);
  slide_->setAu(au_);
  slide_->setToolTip("Clique e arraste para tocar escorregando. Shift: sem grudar nas notas.");
  addSubview(slide_);

  addLogo(kLogoFrame);
  // Must stay last: refresh() dereferences stage_, eyes_ and slide_, and this first pass gives
  // them their values without waiting for the timer.
  refresh();
}

SlidoraPanel_vst3::~SlidoraPanel_vst3() = default;

void SlidoraPanel_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  ctx.fillRect(bounds(), ui::Color::rgb(kInk));
}

void SlidoraPanel_vst3::refresh() {
  // Polling comes first because the trip below is taken from seen_; Viagem is stored in percent,
  // so 35 becomes 0.35.
  if (vorlano::editor::pollParameters(au_, seen_)) redrawControls();
  const Estado estado = readEstado(au_);
  const double trip = seen_[slidora::kViagem] / 100.0;
  // With reduced motion the level affects neither the clock nor the stage. t_ is summed step by
  // step, not computed as time times speed, so a change of speed alters only the steps to come and
  // the picture does not jump.
  const bool still = ui::accessibilityDisplayShouldReduceMotion();
  // Louder playing and more Viagem make the whole editor move faster.
  t_ += animationStep() * (still ? 1 : speedFactor(estado.level, trip));
  stage_->tick(t_, still ? 0 : estado.level, trip);
  eyes_->tick(estado.eyes.data(), t_);
  slide_->show(estado.pitch);
}

}  // namespace slidora::editor
