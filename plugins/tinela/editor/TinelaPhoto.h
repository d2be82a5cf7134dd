// TinelaPhoto_vst3: the playable picture of the kalimba's editor. A click or a drag strikes the
// tines it crosses (note-on and note-off through the component's MIDI entry, scheduled 14 ms
// apart so a strum sounds as one), or, while the arpeggiator holds its keys, toggles the struck
// tine's note in the latch through property 64001. Each sounding tine glows and vibrates with the
// engine's level (property 64000); each shows its note on a badge, outlined while latched.
//
// Created and given the component (not owned) and the picture by the panel, which calls tick()
// from its timer. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio_toolbox.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace tinela::editor {

class TinelaPhoto_vst3 : public ui::View {
 public:
  explicit TinelaPhoto_vst3(const ui::Rect& frame);

  void setAu(AudioUnit au) { au_ = au; }
  AudioUnit au() const { return au_; }
  void setPhoto(std::shared_ptr<ui::Image> photo) { photo_ = std::move(photo); }
  const std::shared_ptr<ui::Image>& photo() const { return photo_; }

  double scale() const;
  int tineAt(ui::Point p) const;
  UInt32 offsetAfter(double delay);
  void play(int tine, ui::Point p);
  void tick();

  // ---- for tests ----
  const std::array<float, 8>& level() const { return level_; }
  uint32_t latched() const { return latched_; }
  int held() const { return held_; }

  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(const ui::Event*) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void mouseDown(const ui::Event& e) override;
  void mouseDragged(const ui::Event& e) override;
  void mouseUp(const ui::Event& e) override;
  void viewWillMoveToWindow(ui::Window* newWindow) override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

 private:
  void send(UInt32 status, int note, int velocity, UInt32 offset);
  bool latchMode() const;

  std::array<float, 8> level_{};
  uint32_t latched_ = 0;
  int held_ = -1;
  int frame_ = 0;
  bool toggling_ = false;
  ui::Point last_{};
  double due_ = 0;
  AudioUnit au_ = nullptr;
  std::shared_ptr<ui::Image> photo_;
};

}  // namespace tinela::editor
