/*
 * Builds the editor's views once, in back-to-front order, and then runs them from refresh().
 * Buttons call panel methods, which either hand the grid a whole new groove or edit parameters
 * directly. On each refresh the status snapshot and the parameter values are read first, then the
 * controls, grid and stage are updated from them. The stage and the grid must exist before the
 * first refresh, and the brush buttons before the first pega(). Random choices draw on one
 * generator shared by all panels in the process.
 */
#include "plugins/ritmello/editor/RitmelloPanel.h"

#include <random>

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "platform/ui/controls.h"
#include "plugins/ritmello/Inventa.h"
#include "plugins/ritmello/Percu.h"
#include "plugins/ritmello/editor/RitmelloBotao.h"
#include "plugins/ritmello/editor/RitmelloControls.h"
#include "plugins/ritmello/editor/RitmelloGrade.h"
#include "plugins/ritmello/editor/RitmelloStage.h"
#include "platform/ui/workspace.h"

namespace ritmello::editor {

namespace {

namespace ed = vorlano::editor;

struct KnobRow {
  AudioUnitParameterID param;
  const char* label;
  uint32_t tint;
};

constexpr KnobRow kUpperKnobs[] = {
    {2, "Balanço", 0xFFD000},
    {3, "Estranheza", 0xB4F03C},
    {4, "Tom", 0x35D0E8},
    {5, "Duração", 0x35D0E8},
    {6, "Drive", 0xFF5A1F},
    {7, "Esmaga", 0xFF5A1F},
    {8, "Cordas fantasma", 0xFFB43C},
    {9, "Nota das cordas", 0xFFB43C},
};

constexpr KnobRow kLowerKnobs[] = {
    {10, "Wah maluco", 0xFF3E9A},
    {11, "Flanger", 0x8A6CFF},
    {12, "Delay", 0x35D0E8},
    {14, "Espiral", 0x35D0E8},
    {15, "Reverb", 0xB48CFF},
    {16, "Tamanho", 0xB48CFF},
    {18, "Volume", 0xFFF0C8},
};

constexpr double kKnobRadius = 23;

// The process's random source for new grooves and the randomiser.
std::mt19937& sorte() {
  // Seeded once, on first use; later calls continue the same sequence.
  static std::mt19937 g{std::random_device{}()};
  return g;
}
// A whole number from 0 to m − 1. m must be at least 1, because m − 1 wraps around for 0.
uint32_t n(uint32_t m) { return std::uniform_int_distribution<uint32_t>(0, m - 1)(sorte()); }
// Both ends can occur: 0 / 10000 and 10000 / 10000.
double u() { return n(10001) / 10000.0; }
bool chance(double p) { return u() < p; }
// Either exactly 0 or between 15 % and 100 % of scale, so an effect that is switched on is never
// barely audible by its setting. talvez(0.6, 85) gives 12.75 to 85 in about 60 % of calls.
double talvez(double p, double scale) { return chance(p) ? (0.15 + 0.85 * u()) * scale : 0; }

}  // namespace

RitmelloPanel_vst3::RitmelloPanel_vst3(AudioUnit au) : Panel(au, {1040, 780}, ed::kFastRefreshInterval) {
  setWantsLayer(true);
  stage_ = std::make_shared<RitmelloStage_vst3>(bounds());
  stage_->prepare();
  addSubview(stage_);
  addLogo({936, 14, 72, 72});
  pills({"Parado", "Com o DAW", "Sozinho"}, kTocar, 0xB4F03C, 28, 104, 98);
  pills({"½", "1×", "2×"}, kVelocidade, 0xFFD000, 356, 104, 46);

  botoes_.push_back(botao("GROOVE NOVO", 0x35D0E8, {528, 101, 142, 38}, &RitmelloPanel_vst3::novo));
  botoes_.push_back(botao("SURTAR!", 0xFF3E9A, {678, 101, 110, 38}, &RitmelloPanel_vst3::surta));
  botoes_.push_back(botao("Desfazer", 0xFFB43C, {796, 101, 104, 38}, &RitmelloPanel_vst3::volta));
  botoes_.push_back(botao("Limpar", 0xFFB43C, {908, 101, 104, 38}, &RitmelloPanel_vst3::apaga));
  // These two stay lit; unlike the brush buttons, nothing here switches them off again.
  botoes_[0]->setAceso(true);
  botoes_[1]->setAceso(true);

  grade_ = std::make_shared<RitmelloGrade_vst3>(ui::Rect{40, 202, 960, 272});
  grade_->setAu(au_);
  grade_->dicas();
  addSubview(grade_);

  for (int i = 0; i < 8; ++i) {
    // Rotates the kinds by one so that the eraser, kind 0, comes last: button 0 holds kind 1 and
    // button 7 holds kind 0. pega() relies on this order.
    const int kind = (i + 1) % kJeitoCount;
    // The strong kind shares the plain hit's dot: the big dot reads as a blot at this size.
    const std::string caption =
        kind == 0 ? std::string("Apagar") : std::string(kSinais[kind == 2 ? 1 : kind]) + " " + kJeitos[kind];
    auto b = std::make_shared<RitmelloBotao_vst3>(ui::Rect{38 + 121.0 * i, 158, 117, 36});
    b->setTexto(caption);
    b->setCor(kind == 0 ? 0xFFF6DC : kCores[kind]);
    // The action captures only a weak reference. A shared one would keep the token alive inside
    // the button, and the expiry test could no longer tell that the panel is gone.
    std::weak_ptr<bool> vivo = vivo_;
    b->setFaz([this, vivo, kind] {
      if (!vivo.expired()) pega(kind);
    });
    addSubview(b);
    pinceis_.push_back(b);
  }
  // Needs both the grid and the full row of brush buttons, so it follows the loop. It makes the
  // chosen brush and the lit button agree from the start.
  pega(1);

  for (size_t i = 0; i < std::size(kUpperKnobs); ++i)
    knob<RitmelloKnob_vst3>(kUpperKnobs[i].param, kUpperKnobs[i].label, kUpperKnobs[i].tint, kKnobRadius,
                            {40 + 120.0 * double(i), 510, 120, 100});
  for (size_t i = 0; i < std::size(kLowerKnobs); ++i)
    knob<RitmelloKnob_vst3>(kLowerKnobs[i].param, kLowerKnobs[i].label, kLowerKnobs[i].tint, kKnobRadius,
                            {40 + 137.1 * double(i), 612, 137.1, 100});

  texto("DELAY", 46, 724, 60, 0x35D0E8);
  pills({"1/16", "1/8", "1/8.", "1/4", "1/2"}, 13, 0x35D0E8, 106, 718, 74);
  texto("PICOTE", 560, 724, 66, 0xFF3E9A);
  pills({"Sem", "1/8", "1/16", "1/32"}, 17, 0xFF3E9A, 630, 718, 88);

  // Fills the controls and the stage before the first timer tick; it uses stage_ and grade_, so it
  // comes last.
  refresh();
}

RitmelloPanel_vst3::~RitmelloPanel_vst3() = default;

std::shared_ptr<RitmelloBotao_vst3> RitmelloPanel_vst3::botao(std::string caption, uint32_t cor, const ui::Rect& frame,
                                                              void (RitmelloPanel_vst3::*action)()) {
  auto b = std::make_shared<RitmelloBotao_vst3>(frame);
  b->setTexto(std::move(caption));
  b->setCor(cor);
  std::weak_ptr<bool> vivo = vivo_;
  // The token is tested before this is touched, since the raw pointer may dangle by then.
  b->setFaz([this, vivo, action] {
    if (!vivo.expired()) (this->*action)();
  });
  addSubview(b);
  return b;
}

void RitmelloPanel_vst3::texto(std::string text, double x, double y, double w, uint32_t cor) {
  auto label = ui::Label::labelWithString(std::move(text));
  label->setFrame({x, y, w, 20});
  label->setFont(ed::editorFont("AvenirNext-Heavy", 13));
  label->setTextColor(ui::Color::rgb(cor));
  addSubview(label);
}

void RitmelloPanel_vst3::pills(std::initializer_list<const char*> labels, AudioUnitParameterID param, uint32_t tint,
                               double x, double y, double w) {
  int i = 0;
  for (const char* label : labels) {
    // Each pill stands for its position in the list, so the order of the labels is the parameter's
    // value order. With x = 28 and w = 98 the pills start at 28, 131 and 234.
    pill<RitmelloPill_vst3>(param, i, label, tint, {x + i * (w + 5), y, w, 32});
    ++i;
  }
}

void RitmelloPanel_vst3::pega(int kind) {
  grade_->setPincel(kind);
  for (size_t i = 0; i < pinceis_.size(); ++i) {
    // Undoes the rotation made in the constructor: kind 3 lights button 2, and kind 0, which would
    // give −1, lights button 7.
    pinceis_[i]->setAceso(int(i) == kind - 1 || (kind == 0 && i == 7));
    pinceis_[i]->setNeedsDisplay();
  }
}

void RitmelloPanel_vst3::novo() { grade_->muda(inventa(uint32_t(sorte()()))); }

void RitmelloPanel_vst3::volta() { grade_->desfaz(); }

// Works on a copy and hands it over whole, so only the step cells change and the tracks' other
// settings are kept.
void RitmelloPanel_vst3::apaga() {
  Groove g = grade_->groove();
  for (Trilha& t : g.t)
    for (uint8_t& p : t.passo) p = 0;
  grade_->muda(g);
}

// Randomises parameters 2 to 17 and leaves 0, 1 and 18 alone, so the output volume does not jump.
// The groove is not touched. Parameter 3 multiplies two draws, which favours low values: the mean
// is 15 out of 60. Parameter 4 is 0 in about 40 % of calls and otherwise a whole number from −12
// to 12; parameter 9 runs from 33 to 60, which the knob shows as "lá 0" to "dó 3".
void RitmelloPanel_vst3::surta() {
  // Three of the eight entries are 0, so the spiral is off in about three draws out of eight.
  static constexpr double kEspiral[8] = {0, 0, 0, 7, -5, 12, -12, 3};
  auto set = [this](AudioUnitParameterID id, double v) { ed::editParameter(au_, id, v); };
  set(2, chance(0.4) ? 0 : 70 * u());
  { const double a = u(); set(3, 60 * a * u()); }
  set(4, chance(0.4) ? 0 : double(n(25)) - 12);
  set(5, chance(0.5) ? 100 : 25 + 75 * u());
  set(6, talvez(0.6, 85));
  set(7, talvez(0.3, 60));
  set(8, talvez(0.45, 90));
  set(9, 33 + double(n(28)));
  set(10, talvez(0.35, 90));
  set(11, talvez(0.35, 90));
  set(12, talvez(0.6, 60));
  set(13, double(n(5)));
  set(14, kEspiral[n(8)]);
  set(15, talvez(0.7, 60));
  set(16, 100 * u());
  set(17, chance(0.75) ? 0 : 1 + double(n(3)));
}

void RitmelloPanel_vst3::refresh() {
  PercuInfo info{};
  info.step = -1;
  UInt32 size = UInt32(sizeof info);
  // A failed or short read may leave the struct half filled, so it is reset as a whole. Step −1
  // then shows no playhead.
  if (AudioUnitGetProperty(au_, kPropEstado, kAudioUnitScope_Global, 0, &info, &size) != noErr || size != sizeof info) {
    info = PercuInfo{};
    info.step = -1;
  }
  // Must run before the stage is moved on, which takes the strangeness from seen_[3], scaled from
  // 0–100 to 0–1.
  if (ed::pollParameters(au_, seen_)) redrawControls();
  grade_->acompanha(info.step);
  stage_->anima(animationStep(), info, seen_[3] / 100, ui::accessibilityDisplayShouldReduceMotion());
}

void RitmelloPanel_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) {
  // The backdrop's base colour under everything.
  ctx.fillRect(dirty, ui::Color::rgb(0x240B12));
}

}  // namespace ritmello::editor
