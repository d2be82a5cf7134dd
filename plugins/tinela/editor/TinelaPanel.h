// TinelaPanel_vst3: the kalimba's editor, a fixed 940 × 706 panel: the playable picture in the
// middle, four sound knobs on each side, the arpeggiator's buttons (on, hold, six orders, six
// rhythms, three octave counts) and its swing knob below, the logo, and a warm background with
// looped bands along the top and bottom edges and the stroked title.
//
// Every 1/30 s while visible, refresh() reads the 14 parameters, redraws every control after a
// change, and ticks the picture (which polls the tine levels and the latch mask).
//
// Made with std::make_shared by the view factory; holds the component instance without owning
// it. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "framework/editor/Panel.h"
#include "plugins/tinela/TinelaTables.h"

namespace tinela::editor {

class TinelaPhoto_vst3;

inline constexpr ui::Size kPanelSize{940, 706};

class TinelaPanel_vst3 : public vorlano::editor::Panel {
 public:
  explicit TinelaPanel_vst3(AudioUnit au);

  void refresh() override;
  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

  const std::array<float, kParamCount>& seen() const { return seen_; }
  TinelaPhoto_vst3& photo() const { return *photo_; }

 private:
  std::array<float, kParamCount> seen_{};
  std::shared_ptr<TinelaPhoto_vst3> photo_;
};

// The stroked title "TINELA" as one path, starting at x = 40, letters from y 104 to 142.
ui::Path titlePath();

}  // namespace tinela::editor
