// HotVorlanoCab_vst3: the loudspeaker cabinet of the amplifier's editor, with two cartoon eyes
// in place of speakers. Built once from shape layers (prepare); HOT and Drive reshape flames,
// veins, whites and irises (shape), and every timer tick moves lids, irises, flames and the lamp
// from the engine's meters (tick). Draws nothing itself, ignores the mouse and is not an
// accessibility element.
//
// Owned by the panel; main thread only.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/layer.h"
#include "platform/ui/view.h"
#include "plugins/hotvorlano/HotMeters.h"

namespace hotvorlano::editor {

class HotVorlanoCab_vst3 : public ui::View {
 public:
  explicit HotVorlanoCab_vst3(const ui::Rect& frame) : View(frame) {}

  void prepare();
  // hot and drive 0 … 1; nothing changes when both equal the last shape's.
  void shape(double hot, double drive);
  void tick(double t, const HotMeters& meters, bool awake, double flanger, bool calm);

  ui::View* hitTest(ui::Point) override { return nullptr; }
  bool isAccessibilityElement() const override { return false; }

  double opening() const { return open_; }
  double level() const { return level_; }
  double shapedHot() const { return hot_; }
  const ui::ShapeLayer& lamp() const { return *lamp_; }
  const ui::ShapeLayer& lidUp(int e) const { return *lidUp_[e]; }
  const ui::ShapeLayer& ring(int e, int i) const { return *ring_[e][i]; }

 private:
  std::shared_ptr<ui::Layer> root_;
  std::array<std::shared_ptr<ui::Layer>, 2> eye_, ball_;
  std::array<std::array<std::shared_ptr<ui::ShapeLayer>, 2>, 2> fire_;
  std::array<std::array<std::shared_ptr<ui::ShapeLayer>, 6>, 2> ring_;
  std::array<std::shared_ptr<ui::ShapeLayer>, 2> lidUp_, lidDown_, vein_, white_;
  std::shared_ptr<ui::ShapeLayer> lamp_;
  double hot_ = -1, drive_ = -1, open_ = 0.4, level_ = 0;
};

}  // namespace hotvorlano::editor
