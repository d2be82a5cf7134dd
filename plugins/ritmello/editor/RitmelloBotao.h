// RitmelloBotao_vst3: the percussion editor's own button, a lit or unlit rounded box with a
// caption, whose action runs on the press. It never relights itself: its owner sets `aceso` and
// redraws it.
//
// Owned by the panel; main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/view.h"

namespace ritmello::editor {

class RitmelloBotao_vst3 : public ui::View {
 public:
  explicit RitmelloBotao_vst3(const ui::Rect& frame);

  bool aceso() const { return aceso_; }
  void setAceso(bool lit) { aceso_ = lit; }
  uint32_t cor() const { return cor_; }
  void setCor(uint32_t rgb) { cor_ = rgb; }
  const std::string& texto() const { return texto_; }
  void setTexto(std::string text) { texto_ = std::move(text); }
  void setFaz(std::function<void()> faz) { faz_ = std::move(faz); }

  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(const ui::Event*) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void mouseDown(const ui::Event&) override {
    if (faz_) faz_();
  }
  std::string accessibilityLabel() const override { return texto_; }
  ui::AccessibilityValue accessibilityValue() const override;
  bool accessibilityPerformPress() override {
    if (faz_) faz_();
    return true;
  }
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  bool aceso_ = false;
  uint32_t cor_ = 0;
  std::string texto_;
  std::function<void()> faz_;
};

}  // namespace ritmello::editor
