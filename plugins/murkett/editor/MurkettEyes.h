// MurkettEyes_vst3: the echo train as a row of eyes on the time axis, one layer per eye. The dry
// signal is a large white eye at time 0; each audible repeat is a smaller, coloured eye at its
// echo time, melting with the drive, its lashes growing with the tone (MurkettEyeMath.h).
//
// rebuild() (sent by the panel when a parameter or the effective delay time changed) lays the
// eyes out again and gives each layer its bitmap; an eye whose look did not change keeps the
// bitmap it had, so a change of the delay time alone only moves the layers. tick() (every panel
// tick) sets the layers' transforms: the pulse running along the train and the sway of melted
// eyes. Some settings leave no eye at all (a fully wet mix with a delay past the right edge); a
// tick then does nothing, as does a tick before the first rebuild.
//
// Lies over the time display, ignores the mouse, is not an accessibility element. Created by the
// panel; owned by it; holds the component instance without owning it. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio_types.h"
#include "platform/ui/layer.h"
#include "platform/ui/view.h"
#include "plugins/murkett/editor/MurkettEyeArt.h"
#include "plugins/murkett/editor/MurkettEyeMath.h"
#include "plugins/murkett/editor/MurkettEyeTrain.h"
#include "plugins/murkett/editor/MurkettReadout.h"

namespace murkett::editor {

class MurkettEyes_vst3 : public ui::View {
 public:
  explicit MurkettEyes_vst3(const ui::Rect& frame);

  AudioUnit au() const { return au_; }
  void setAu(AudioUnit au) { au_ = au; }

  void rebuild();
  void tick(double t, bool calm);

  // What the last rebuild laid out, its layers in the same order, and the delay it used.
  const std::vector<Eye>& eyes() const { return eyes_; }
  const std::vector<std::shared_ptr<ui::Layer>>& eyeLayers() const { return layers_; }
  double delay() const { return delay_; }
  // How many eye bitmaps the last rebuild drew (the others were kept).
  int drawnLastRebuild() const { return images_.drawnLastCall(); }

  bool isFlipped() const override { return true; }
  ui::View* hitTest(ui::Point) override { return nullptr; }

 private:
  void makeRoot();

  std::vector<Eye> eyes_;
  std::vector<std::shared_ptr<ui::Layer>> layers_;
  std::shared_ptr<EyeTrainLayer> root_;
  double delay_ = kDefaultDelaySeconds;
  AudioUnit au_ = nullptr;
  EyeImageStore images_;
};

}  // namespace murkett::editor
