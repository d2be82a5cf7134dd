// RitmelloGrade_vst3: the groove grid, 960 × 272 points, eight rows of 34: each track's mute
// switch, sound arrows and name, pitch and volume boxes, sixteen step cells and its length box.
//
// The grid keeps its own copy of the groove. Every edit is written at once to the component
// (manda: the groove property, then parameter 0 set again to its own value, so the host learns
// that the plug-in's state changed although no parameter moved; no gesture). A mouse-down makes
// one undo entry for the whole gesture; the list holds the 50 newest earlier grooves and lives
// as long as the view. acompanha(), called by the panel on every tick, reads the groove back
// (changes made elsewhere arrive without an undo entry) and moves the playhead. A click on a
// name auditions the sound with a note-on.
//
// Owned by the panel; holds the component instance without owning it. Main thread only.
#pragma once

#include <string>

#include "platform/audio_toolbox.h"
#include "platform/ui/view.h"
#include "plugins/ritmello/Groove.h"
#include "plugins/ritmello/editor/RitmelloGradeMath.h"

namespace ritmello::editor {

// The step kinds' colours, 0xRRGGBB by kind (the brush buttons use them too).
inline constexpr uint32_t kCores[kJeitoCount] = {
    0x3A1518,
    0xFFB43C,
    0xFF5A1F,
    0x35D0E8,
    0xFF3E9A,
    0x8A6CFF,
    0xB4F03C,
    0xFFF0C8,
};

class RitmelloGrade_vst3 : public ui::View {
 public:
  explicit RitmelloGrade_vst3(const ui::Rect& frame);

  void setAu(AudioUnit au) { au_ = au; }
  AudioUnit au() const { return au_; }
  int pincel() const { return pincel_; }
  void setPincel(int kind) { pincel_ = kind; }
  const Groove& groove() const { return g_; }
  int passo() const { return passo_; }
  size_t undoDepth() const { return antes_.size(); }

  void manda();
  void lembra() { antes_.lembra(g_); }
  void muda(const Groove& g);
  void desfaz();
  void acompanha(int step);
  void ouve(int row);
  void dicas();
  // The tool tip of the field under a point of the view.
  static std::string dica(ui::Point p);

  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(const ui::Event*) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void mouseDown(const ui::Event& e) override;
  void mouseDragged(const ui::Event& e) override;
  void mouseUp(const ui::Event&) override {}
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  void drawRow(ui::GraphicsContext& ctx, const ui::Rect& dirty, int r);

  Groove g_{};
  Antes antes_;
  int passo_ = 0;
  int lin_ = 0;
  int campo_ = 0;
  int tinta_ = 0;
  double y0_ = 0;
  double v0_ = 0;
  int pincel_ = 0;
  AudioUnit au_ = nullptr;
};

}  // namespace ritmello::editor
