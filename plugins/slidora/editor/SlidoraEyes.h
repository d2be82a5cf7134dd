// SlidoraEyes_vst3: the twelve eye sounds as cartoon eyes in a 4 × 3 grid. A click (or a drag
// entering an eye) plays that eye's sound as the note 24 + eye, as keys 24 … 35 do; eye sounds
// are one-shots, so no note-off follows. The eyes open while their sound plays, blink, look at
// the pointer, and their irises drift through the palette; only the panel's timer moves them.
//
// Created and owned by the panel, which sets the component instance (not owned). Main thread only.
#pragma once

#include <array>

#include "platform/audio_toolbox.h"
#include "platform/ui/view.h"

namespace slidora::editor {

class SlidoraEyes_vst3 : public ui::View {
 public:
  explicit SlidoraEyes_vst3(const ui::Rect& frame);

  void setAu(AudioUnit au) { au_ = au; }
  void tick(const float* flags, double t);
  void poke(const ui::Event& e);

  float pop(int i) const { return pop_[size_t(i)]; }
  float lid(int i) const { return lid_[size_t(i)]; }
  int held() const { return held_; }

  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(const ui::Event*) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void mouseDown(const ui::Event& e) override;
  void mouseDragged(const ui::Event& e) override { poke(e); }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  AudioUnit au_ = nullptr;
  std::array<float, 12> pop_{}, lid_{};
  double t_ = 0;
  ui::Point look_{};
  int held_ = -1;
};

}  // namespace slidora::editor
