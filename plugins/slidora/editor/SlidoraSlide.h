// SlidoraSlide_vst3: the playable slide at the bottom of the editor, a coloured keyboard strip of
// the notes 36 … 72. A press and drag play one gliding note on the engine's slide voice through
// the slide property; releasing (or the editor closing mid-drag) sends 0, which releases it. The
// marker follows the pitch the engine reports (show), never the pointer, and stays, faded, where
// the engine last played.
//
// Created and owned by the panel, which sets the component instance (not owned). Main thread only.
#pragma once

#include "platform/audio_toolbox.h"
#include "platform/ui/view.h"

namespace slidora::editor {

class SlidoraSlide_vst3 : public ui::View {
 public:
  explicit SlidoraSlide_vst3(const ui::Rect& frame);

  void setAu(AudioUnit au) { au_ = au; }
  AudioUnit au() const { return au_; }

  double xFor(double pitch) const;
  // The engine's pitch from the panel's timer (0 when no voice sounds).
  void show(float pitch);
  // Writes the slide property for `pitch` (≤ 0 releases).
  void send(double pitch);
  void move(const ui::Event& e);

  float pitch() const { return pitch_; }
  float shown() const { return shown_; }
  bool down() const { return down_; }

  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(const ui::Event*) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void mouseDown(const ui::Event& e) override;
  void mouseDragged(const ui::Event& e) override;
  void mouseUp(const ui::Event& e) override;
  void viewWillMoveToWindow(ui::Window* newWindow) override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  AudioUnit au_ = nullptr;
  float pitch_ = 0;
  float shown_ = 0;
  bool down_ = false;
};

}  // namespace slidora::editor
