// UmbravelOpen_vst3: the recording target, a dashed capsule that names the loaded recording,
// invites a drop or a click, and answers a drag in progress. While an audio file is dragged over
// the panel (`alvo`) it turns yellow and says "Pode soltar!" in dark letters whatever its text;
// otherwise it shows `texto` (set by the panel: the recording's name, the invitation, or for a
// while the failure message), cut in the middle when too long so that both ends of a file name
// stay readable. A click or the accessibility press runs `abre` (the panel's file chooser).
//
// Not a parameter control: it holds no component and keeps no value. Flipped, takes the first
// click, never moves the window. Created by the panel; owned by it. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/view.h"

namespace umbravel::editor {

class UmbravelOpen_vst3 : public ui::View {
 public:
  explicit UmbravelOpen_vst3(const ui::Rect& frame);

  bool alvo() const { return alvo_; }
  void setAlvo(bool alvo) { alvo_ = alvo; }
  const std::string& texto() const { return texto_; }
  void setTexto(std::string texto) { texto_ = std::move(texto); }
  void setAbre(std::function<void()> abre) { abre_ = std::move(abre); }
  bool hasAbre() const { return static_cast<bool>(abre_); }
  // The text drawn now: the drop invitation during a drag, else `texto`.
  const std::string& shownText() const;

  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(const ui::Event*) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void mouseDown(const ui::Event&) override { open(); }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

  std::string accessibilityLabel() const override { return texto_; }
  bool accessibilityPerformPress() override {
    open();
    return true;
  }

 private:
  void open() {
    if (abre_) abre_();
  }

  bool alvo_ = false;
  std::string texto_;
  std::function<void()> abre_;
};

}  // namespace umbravel::editor
