/*
 * Builds the editor's views once, in the constructor, from fixed coordinates, and binds each knob
 * and button to the component and to one parameter. After that refresh() drives the display: it
 * polls the parameters into `seen_`, marks the subviews for redrawing when something changed, and
 * ticks the picture. drawRect paints only the still background beneath them, which is cached, so
 * nothing drawn there may depend on a parameter.
 */
#include "plugins/tinela/editor/TinelaPanel.h"

#include <cmath>
#include <string>

#include "framework/editor/DrawText.h"
#include "platform/ui/gradient.h"
#include "platform/ui/image.h"
#include "platform/ui/resources.h"
#include "plugins/tinela/editor/TinelaButton.h"
#include "plugins/tinela/editor/TinelaDraw.h"
#include "plugins/tinela/editor/TinelaKnob.h"
#include "plugins/tinela/editor/TinelaPhoto.h"

namespace tinela::editor {

namespace {

namespace ed = vorlano::editor;

struct KnobRow {
  AudioUnitParameterID param;
  const char* label;
  const char* help;
  ui::Rect frame;
};

// In parameter order; the swing knob is built after the buttons.
const KnobRow kSoundKnobs[8] = {
    {kBrilho, "Brilho", "Do dedo macio à unha.", {34, 214, 110, 116}},
    {kDuracao, "Duração", "Quanto tempo as lâminas vibram.", {144, 214, 110, 116}},
    {kChocalho, "Chocalho", "Pecinhas soltas que zunem com a nota, como numa mbira.", {34, 358, 110, 116}},
    {kAfinacao, "Afinação", "0%: afinação de piano. 100%: a afinação exata da sua kalimba.", {144, 358, 110, 116}},
    {kAbertura, "Abertura", "Espalha as lâminas entre esquerda e direita.", {686, 214, 110, 116}},
    {kReverb, "Reverb", "Quantidade de reverb.", {796, 214, 110, 116}},
    {kTamanho, "Tamanho", "Do quartinho à caverna.", {686, 358, 110, 116}},
    {kVolume, "Volume", "Volume final.", {796, 358, 110, 116}},
};
const KnobRow kSwingKnob = {kSwing, "Swing", "Atrasa um passo sim, outro não. 100%: balanço de tercina.", {796, 552, 110, 116}};

// The index is the value the button stands for, so both lists must keep the order of kModos and
// kRitmos in the parameter tables.
constexpr const char* kModeNames[6] = {"Sobe", "Desce", "Vaivém", "Acaso", "Tocada", "Acorde"};
constexpr const char* kRhythmNames[6] = {"1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32"};
constexpr double kOctaveX[3] = {666, 704, 742};

constexpr ui::Rect kPhotoFrame{266, 48, 408, 484};
constexpr ui::Rect kLogoFrame{862, 93, 58, 58};

constexpr double kCapTop = 104;
constexpr double kBaseline = 142;

// The looped band along an edge: 36 loops alternately deep and shallow, and a diamond at each
// loop's joint.
void loopBand(ui::GraphicsContext& ctx, double y0, double direction) {
  // The loop count is rounded and the width then refitted: 940 / 26 gives 36 loops of about 26.1
  // units, so the last one ends exactly on the right edge.
  const int n = int(std::lround(kPanelSize.width / 26));
  const double b = kPanelSize.width / n;
  ui::Path loops;
  for (int i = 0; i < n; ++i) {
    // `direction` is 1 for the top edge and −1 for the bottom one; it flips the depth so that both
    // bands reach into the panel.
    const double x0 = i * b, m = x0 + b / 2, g = (i % 2 == 0 ? 27 : 19) * direction;
    loops.moveTo({x0, y0});
    // The first half swings right of the middle before reaching the lowest point and the second
    // leaves it to the left, so the two cross and close a loop.
    loops.curveTo({m + 2, y0 + 0.45 * g}, {m + 7, y0 + 0.95 * g}, {m, y0 + g});
    loops.curveTo({m - 7, y0 + 0.95 * g}, {m - 2, y0 + 0.45 * g}, {x0 + b, y0});
  }
  ctx.stroke(loops, ui::Color::rgb(kAmber), ui::StrokeStyle::rounded(2));
  // The count is inclusive, which puts a diamond at both outer edges as well: 37 for 36 loops.
  for (int i = 0; i <= n; ++i) diamond(ctx, i * b, y0 + 13 * direction, 2.6, 4.5, ui::Color::rgb(kAmber));
}

void caption(ui::GraphicsContext& ctx, const char* text, const ui::Rect& r) {
  ed::drawText(ctx, text, r, ed::editorFont(kFace, 13), ui::Color::rgb(kCream));
}

}  // namespace

// `x` is the left edge of the current letter and moves on by its width plus a gap: T is 26 wide
// and advances 34, leaving 8. The strokes are open lines, so the path has to be stroked, not
// filled.
ui::Path titlePath() {
  ui::Path p;
  const double t = kCapTop, b = kBaseline, mid = (t + b) / 2;
  double x = 40;
  // T
  p.moveTo({x, t});
  p.lineTo({x + 26, t});
  p.moveTo({x + 13, t});
  p.lineTo({x + 13, b});
  x += 34;
  // I
  p.moveTo({x + 3, t});
  p.lineTo({x + 3, b});
  x += 14;
  // N
  p.moveTo({x, b});
  p.lineTo({x, t});
  p.curveTo({x + 8, t + 10}, {x + 16, b - 10}, {x + 24, b});
  p.lineTo({x + 24, t});
  x += 33;
  // E
  p.moveTo({x + 21, t});
  p.lineTo({x, t});
  p.lineTo({x, b});
  p.lineTo({x + 22, b});
  p.moveTo({x, mid});
  p.lineTo({x + 16, mid});
  x += 30;
  // L
  p.moveTo({x, t});
  p.lineTo({x, b});
  p.curveTo({x + 6, b - 2}, {x + 14, b}, {x + 21, b});
  x += 29;
  // A
  p.moveTo({x, b});
  p.curveTo({x + 5, b - 14}, {x + 10, t + 4}, {x + 14, t});
  p.curveTo({x + 18, t + 4}, {x + 23, b - 14}, {x + 28, b});
  p.moveTo({x + 6, mid + 6});
  p.lineTo({x + 22, mid + 6});
  return p;
}

TinelaPanel_vst3::TinelaPanel_vst3(AudioUnit au) : Panel(au, kPanelSize, ed::kFastRefreshInterval) {
  setCachesDrawing(true);  // the background, bands and title never change
  photo_ = std::make_shared<TinelaPhoto_vst3>(kPhotoFrame);
  photo_->setAu(au_);
  // If the picture is not found in the resources, the view is still added, just without a photo,
  // so refresh() can tick it regardless.
  if (const auto path = ui::pathForResource("kalimba", "png")) photo_->setPhoto(ui::Image::fromFile(*path));
  addSubview(photo_);

  auto addKnob = [this](const KnobRow& row) {
    auto k = std::make_shared<TinelaKnob_vst3>(row.frame);
    k->setAu(au_);
    k->setParam(row.param);
    k->setLabel(row.label);
    k->setup(row.help);
    addSubview(k);
  };
  // `help` may be null, which leaves the button without a tooltip. The group name does not affect
  // which buttons exclude each other here; it is read out before the label by accessibility.
  auto addButton = [this](AudioUnitParameterID param, int value, std::string label, std::string group,
                          const ui::Rect& frame, const char* help) {
    auto b = std::make_shared<TinelaButton_vst3>(frame);
    b->setAu(au_);
    b->setParam(param);
    b->setValue(value);
    b->setLabel(std::move(label));
    b->setGroup(std::move(group));
    if (help != nullptr) b->setToolTip(help);
    addSubview(b);
  };

  for (const KnobRow& row : kSoundKnobs) addKnob(row);
  addButton(kArpejo, ed::Button::kToggle, "Arpejo", "", {40, 574, 112, 32}, "Liga o arpejador, no tempo do Logic.");
  addButton(kSegurar, ed::Button::kToggle, "Segurar", "Arpejo", {40, 614, 112, 32},
            "Continua tocando sem o dedo na tecla. Clique nas lâminas para pôr ou tirar notas.");
  // Orders and rhythms both have six choices, so one loop fills both rows. Steps of 68 with
  // buttons 64 wide leave gaps of 4, and the last ends at x = 640, clear of the octave buttons at
  // 666.
  for (int i = 0; i < 6; ++i) {
    addButton(kModo, i, kModeNames[i], "Modo", {236 + 68.0 * i, 574, 64, 32},
              i == 4 ? "Na ordem em que as notas foram tocadas." : nullptr);
    addButton(kRitmo, i, kRhythmNames[i], "Ritmo", {236 + 68.0 * i, 614, 64, 32}, nullptr);
  }
  // Octave values start at 1, so `v` serves as both value and label while the position table is
  // read at v − 1.
  for (int v = 1; v <= 3; ++v)
    addButton(kOitavas, v, std::to_string(v), "Oitavas", {kOctaveX[v - 1], 614, 34, 32}, nullptr);
  addKnob(kSwingKnob);
  addLogo(kLogoFrame);

  // Records the starting values, so that the first refresh() compares with what the controls
  // already show instead of with zeros.
  for (int i = 0; i < kParamCount; ++i) seen_[size_t(i)] = float(ed::readParameter(au_, AudioUnitParameterID(i)));
}

void TinelaPanel_vst3::refresh() {
  // One change redraws all subviews, because a single parameter can affect several: the radio
  // buttons of a group share one, and the arpeggiator switch dims the others.
  if (ed::pollParameters(au_, seen_))
    for (const auto& v : subviews()) v->setNeedsDisplay(true);
  // Runs even when no parameter moved, since tine levels and latched notes change on their own
  // while notes sound.
  photo_->tick();
}

void TinelaPanel_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
  const ui::Rect all = bounds();
  ctx.fillRect(all, ui::Color::rgb(kInk));
  // Brown at the centre fades to ink at radius 520; extending past the end keeps the corners in
  // that same ink.
  ctx.drawRadialGradient(ui::Gradient(ui::Color::rgb(kBackCentre), ui::Color::rgb(kInk)), {470, 320}, 0, {470, 320}, 520,
                         ui::kGradientExtendAfter);
  // The glow is even out to radius 120, then fades to nothing at 290. It extends only inwards, so
  // the background beyond stays untouched.
  ctx.drawRadialGradient(ui::Gradient(ui::Color::rgb(kGlow, 0.55), ui::Color::rgb(kGlow, 0)), {470, 325}, 120,
                         {470, 325}, 290, ui::kGradientExtendBefore);
  loopBand(ctx, 0, 1);
  loopBand(ctx, kPanelSize.height, -1);
  // The divider runs from x = 40 to 900 in steps of 20, with every fourth diamond larger, starting
  // with the first.
  for (int i = 0; i < 44; ++i) {
    const bool big = i % 4 == 0;
    diamond(ctx, 40 + 20.0 * i, 546, big ? 4 : 2, big ? 6 : 3, ui::Color::rgb(kDiamondRow));
  }
  caption(ctx, "Modo", {168, 581, 62, 18});
  caption(ctx, "Ritmo", {168, 621, 62, 18});
  caption(ctx, "Oitavas", {666, 581, 110, 18});
  ctx.stroke(titlePath(), ui::Color::rgb(kAmber), ui::StrokeStyle::rounded(5.7));
  const ui::Color amber = ui::Color::rgb(kAmber);
  // The ornament is symmetric about (796, 122): four diamonds form a cross around the large one,
  // and two small ones sit 47.5 to either side. Moving it means shifting all seven.
  diamond(ctx, 796, 122, 8.75, 13.75, amber);
  diamond(ctx, 771, 122, 7.5, 8.75, amber);
  diamond(ctx, 821, 122, 7.5, 8.75, amber);
  diamond(ctx, 796, 92, 7.5, 10, amber);
  diamond(ctx, 796, 152, 7.5, 10, amber);
  diamond(ctx, 748.5, 122, 3.75, 5, amber);
  diamond(ctx, 843.5, 122, 3.75, 5, amber);
}

}  // namespace tinela::editor
