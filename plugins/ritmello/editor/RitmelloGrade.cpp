/*
 * Edits and draws the groove as one row per track, keeping a working copy in `g_`. A press picks a
 * row and a field, which stay fixed for the drag that follows; each change goes to the component
 * as the whole groove through `manda`. In the other direction `acompanha` reads the groove back,
 * so changes made elsewhere show up, and moves the playheads. Undo depends on `lembra` being
 * called before `g_` is altered.
 */
#include "plugins/ritmello/editor/RitmelloGrade.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "framework/editor/DrawText.h"
#include "framework/editor/Gesture.h"
#include "platform/ui/path.h"
#include "plugins/ritmello/Batidas.h"
#include "plugins/ritmello/RitmelloTables.h"

namespace ritmello::editor {

namespace {

namespace ed = vorlano::editor;

constexpr uint32_t kCreme = 0xFFF6DC;
constexpr uint32_t kCaixa = 0x3A1518;
constexpr uint32_t kEscuro = 0x240B12;
constexpr uint32_t kVazioClaro = 0x5E2A20;
constexpr uint32_t kVazioEscuro = 0x4A1E1C;
// noteOn turns a note into sound (note + 12) % kBatidaCount, so 36 + 12 = 48 must be a multiple of
// kBatidaCount for sound 0 to come out as 0. The highest sound must also stay below
// kFirstGrooveNote, or auditioning it would start the groove.
constexpr int kAuditionBase = 36;

// Strict comparisons: rectangles that merely share an edge do not overlap, so a neighbouring cell
// is not redrawn.
bool overlaps(const ui::Rect& a, const ui::Rect& b) {
  return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

ui::Path rounded(const ui::Rect& r, double radius) {
  ui::Path p;
  p.addRoundedRect(r, radius);
  return p;
}

struct Fontes {
  ui::Font nome = ed::editorFont("AvenirNext-Bold", 13);
  ui::Font seta = ed::editorFont("AvenirNext-Heavy", 20);
  ui::Font numero = ed::valueFont(12);
  ui::Font sinal = ui::Font::system(15, ui::FontWeight::Heavy);
};

const Fontes& fontes() {
  static const Fontes f;
  return f;
}

// The sounds' display names, kept for the life of the process.
const std::array<std::string, kBatidaCount>& nomes() {
  static const std::array<std::string, kBatidaCount> n = [] {
    std::array<std::string, kBatidaCount> a;
    for (int i = 0; i < kBatidaCount; ++i) a[size_t(i)] = kBatidas[i].name;
    return a;
  }();
  return n;
}

}  // namespace

RitmelloGrade_vst3::RitmelloGrade_vst3(const ui::Rect& frame) : View(frame) {
  setAccessibilityElement(true);
  setAccessibilityRole(ui::AccessibilityRole::Group);
  setAccessibilityLabel("Grade do groove, 8 trilhas de até 16 passos");
}

// After the groove, parameter 0 is set to the value it already has, so an edit also goes out as a
// parameter change while "Tocar" stays as it was.
void RitmelloGrade_vst3::manda() {
  AudioUnitSetProperty(au_, kPropGroove, kAudioUnitScope_Global, 0, &g_, UInt32(sizeof g_));
  AudioUnitParameterValue v = 0;
  AudioUnitGetParameter(au_, 0, kAudioUnitScope_Global, 0, &v);
  ed::setParameter(au_, 0, v);
}

void RitmelloGrade_vst3::muda(const Groove& g) {
  lembra();
  g_ = g;
  manda();
  setNeedsDisplay();
}

// Nothing is sent or redrawn when there is no earlier groove to return to.
void RitmelloGrade_vst3::desfaz() {
  Groove before;
  if (!antes_.desfaz(g_, before)) return;
  g_ = before;
  manda();
  setNeedsDisplay();
}

// The groove is compared before the step, so a preset or restored state appears even while the
// playhead stands still.
void RitmelloGrade_vst3::acompanha(int step) {
  Groove read;
  UInt32 size = UInt32(sizeof read);
  if (AudioUnitGetProperty(au_, kPropGroove, kAudioUnitScope_Global, 0, &read, &size) == noErr &&
      size == sizeof read && !mesmo(read, g_)) {
    g_ = read;
    setNeedsDisplay();
  }
  if (step == passo_) return;
  // Tracks differ in length, so each row has its own head column, and a negative one means no
  // head. Only the cells left and entered are repainted; `passo_` must keep the old step until the
  // loop is done.
  for (int r = 0; r < kTrackCount; ++r) {
    const int passos = g_.t[r].passos;
    if (const int old = cabeca(passo_, passos); old >= 0) setNeedsDisplayInRect(celula(r, old));
    if (const int now = cabeca(step, passos); now >= 0) setNeedsDisplayInRect(celula(r, now));
  }
  passo_ = step;
}

// A note-on at velocity 100 carries just the sound number, so the track's pitch, volume and mute
// do not affect what is heard.
void RitmelloGrade_vst3::ouve(int row) {
  MusicDeviceMIDIEvent(au_, 0x90, UInt32(g_.t[row].batida + kAuditionBase), 100, 0);
}

void RitmelloGrade_vst3::dicas() {
  addToolTipRect(bounds(), [](ui::Point p) { return dica(p); });
}

// Uses the same `campoEm` lookup as mouseDown, so the hint matches what a press there does.
std::string RitmelloGrade_vst3::dica(ui::Point p) {
  switch (campoEm(p.x)) {
    case kCampoMudo: return "Liga e desliga a trilha";
    case kCampoAntes:
    case kCampoDepois: return "Troca a batida";
    case kCampoNome: return "Clique para ouvir";
    case kCampoTom: return "Tom: arraste para cima ou para baixo";
    case kCampoVolume: return "Volume: arraste para cima ou para baixo";
    case kCampoPassos: return "Tamanho da trilha: arraste. Tamanhos diferentes fazem o groove se desencontrar.";
    default:
      return "Clique para pintar com o jeito escolhido; clique de novo para apagar. Arraste para pintar vários.";
  }
}

void RitmelloGrade_vst3::mouseDown(const ui::Event& e) {
  const ui::Point p = convertFromWindow(e.locationInWindow);
  lin_ = linhaEm(p.y);
  campo_ = campoEm(p.x);
  y0_ = e.locationInWindow.y;
  // Returns before `lembra`, so listening leaves no undo entry.
  if (campo_ == kCampoNome) {
    ouve(lin_);
    return;
  }
  // Called once per press and not in mouseDragged, so a whole drag is undone in one go.
  lembra();
  Trilha& t = g_.t[lin_];
  const bool reset = e.clickCount == 2;
  switch (campo_) {
    case kCampoMudo: t.mudo = t.mudo ? 0 : 1; break;
    case kCampoAntes:
    case kCampoDepois:
      // Adding kBatidaCount - 1 steps back without going negative: from sound 0 it lands on the
      // last one.
      t.batida = uint8_t((t.batida + (campo_ == kCampoAntes ? kBatidaCount - 1 : 1)) % kBatidaCount);
      ouve(lin_);
      break;
    case kCampoTom:
      // The double-click reset comes before `v0_` is taken, so a drag that follows starts from the
      // reset value.
      if (reset) t.tom = 0;
      v0_ = t.tom;
      break;
    case kCampoVolume:
      if (reset) t.volume = 80;
      v0_ = t.volume;
      break;
    case kCampoPassos:
      if (reset) t.passos = kMaxSteps;
      v0_ = t.passos;
      break;
    default: {
      const int k = campo_ - kCampoCelula;
      // Pressing beyond the end lengthens the track to include that cell: cell 11 of an 8-step
      // track makes it 12 steps long.
      if (k >= t.passos) t.passos = uint8_t(k + 1);
      // Pressing a cell that already has the brush's kind erases it. The choice is kept for the
      // drag, so one stroke either paints or erases throughout.
      tinta_ = t.passo[k] == pincel_ ? 0 : pincel_;
      t.passo[k] = uint8_t(tinta_);
      break;
    }
  }
  manda();
  setNeedsDisplay();
}

void RitmelloGrade_vst3::mouseDragged(const ui::Event& e) {
  Trilha& t = g_.t[lin_];
  const Trilha before = t;
  // Measured from the press and applied to `v0_`, not to the current value, so rounding does not
  // build up over a drag.
  const double d = e.locationInWindow.y - y0_;
  if (campo_ >= kCampoCelula) {
    const int k = passoEm(convertFromWindow(e.locationInWindow).x);
    // Unlike a press, a drag does not lengthen the track, and it paints row `lin_` even when the
    // pointer strays over another.
    if (k >= 0 && k < t.passos) t.passo[k] = uint8_t(tinta_);
  } else if (campo_ == kCampoVolume) {
    t.volume = uint8_t(arrastaVolume(v0_, d));
  } else if (campo_ == kCampoTom) {
    t.tom = int8_t(arrastaTom(v0_, d));
  } else if (campo_ == kCampoPassos) {
    t.passos = uint8_t(arrastaPassos(v0_, d));
  }
  // Most moves within one cell or value change nothing; leaving here spares the component a groove
  // write for each.
  if (std::memcmp(&before, &t, sizeof t) == 0) return;
  manda();
  setNeedsDisplayInRect({0, kRowHeight * lin_, bounds().width(), kRowHeight});
}

void RitmelloGrade_vst3::drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) {
  for (int r = 0; r < kTrackCount; ++r) drawRow(ctx, dirty, r);
}

void RitmelloGrade_vst3::drawRow(ui::GraphicsContext& ctx, const ui::Rect& dirty, int r) {
  const Trilha& t = g_.t[r];
  const double y = kRowHeight * r;
  const double alpha = t.mudo ? 0.35 : 1.0;
  const Fontes& f = fontes();
  char text[16];

  if (overlaps(dirty, {0, y, 244, kRowHeight})) {
    ui::Path sw;
    sw.addOval({5, y + 10, 14, 14});
    ctx.fill(sw, ui::Color::rgb(t.mudo ? kVazioEscuro : 0xB4F03C));
    ctx.stroke(sw, ui::Color::rgb(kCreme, 0.8), ui::StrokeStyle::plain(2));
    ed::drawText(ctx, "‹", {24, y + 3, 18, 26}, f.seta, ui::Color::rgb(0xFFB43C));
    ed::drawText(ctx, "›", {122, y + 3, 18, 26}, f.seta, ui::Color::rgb(0xFFB43C));
    ed::drawText(ctx, nomes()[t.batida % kBatidaCount], {40, y + 8, 84, 20}, f.nome, ui::Color::rgb(kCreme, alpha));

    ctx.fill(rounded({146, y + 5, 42, 24}, 7), ui::Color::rgb(kCaixa));
    if (t.tom == 0) std::snprintf(text, sizeof text, "0");
    else std::snprintf(text, sizeof text, "%+d", int(t.tom));
    ed::drawText(ctx, text, {146, y + 9, 42, 18}, f.numero, ui::Color::rgb(kCreme, alpha));

    const ui::Path box = rounded({194, y + 5, 42, 24}, 7);
    ctx.fill(box, ui::Color::rgb(kCaixa));
    // The clip gives the volume bar the box's rounded corners; it must be restored or everything
    // drawn later would be confined to this box.
    ctx.save();
    ctx.clip(box);
    ctx.fillRect({194, y + 5, t.volume * 42.0 / 100, 24}, ui::Color::rgb(0xFF5A1F, 0.55 * alpha));
    ctx.restore();
    std::snprintf(text, sizeof text, "%d", int(t.volume));
    ed::drawText(ctx, text, {194, y + 9, 42, 18}, f.numero, ui::Color::rgb(kCreme, alpha));
  }

  const int head = cabeca(passo_, t.passos);
  for (int k = 0; k < kMaxSteps; ++k) {
    const ui::Rect cell = celula(r, k);
    if (!overlaps(dirty, cell)) continue;
    const bool beyond = k >= t.passos;
    // The remainder keeps the lookups in kCores and kSinais within their tables.
    const int kind = t.passo[k] % kJeitoCount;
    const ui::Path shape = rounded(cell.insetBy(2, 2.5), 8);
    if (kind == 0) {
      // Empty cells change shade every four steps: 0 to 3 light, 4 to 7 dark, and so on. Cells
      // past the track's length are faint.
      ctx.fill(shape, ui::Color::rgb((k / 4) % 2 == 0 ? kVazioClaro : kVazioEscuro, beyond ? 0.3 : 1.0));
    } else {
      ctx.fill(shape, ui::Color::rgb(kCores[kind], alpha * (beyond ? 0.15 : 1.0)));
    }
    if (!beyond && k == head) {
      ctx.fill(shape, ui::Color::white(kind == 0 ? 0.22 : 0.55));
      ctx.stroke(shape, ui::Color::rgb(kCreme), ui::StrokeStyle::plain(2.5));
    }
    if (kind != 0)
      ed::drawText(ctx, kSinais[kind], {cell.minX(), y + 7, kCellWidth, 22}, f.sinal,
                   ui::Color::rgb(kEscuro, beyond ? 0.4 : 1.0));
  }

  if (overlaps(dirty, {908, y + 5, 44, 24})) {
    // A track shorter than kMaxSteps gets a bright box, marking the rows that drift against the
    // others.
    const bool full = t.passos == kMaxSteps;
    ctx.fill(rounded({908, y + 5, 44, 24}, 7), ui::Color::rgb(full ? kCaixa : 0x35D0E8));
    std::snprintf(text, sizeof text, "%d", int(t.passos));
    ed::drawText(ctx, text, {908, y + 9, 44, 18}, f.numero, ui::Color::rgb(full ? kCreme : kEscuro));
  }
}

}  // namespace ritmello::editor
