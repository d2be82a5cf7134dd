// The pictures of the echo eyes: one eye drawn into a graphics context (`eyeAt`) and the
// double-resolution bitmap an eye layer shows, with a small store that hands back the bitmap of
// an eye whose look did not change since the last rebuild.
//
// Owned by the eyes view (MurkettEyes.h). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "plugins/murkett/editor/MurkettEyeMath.h"

namespace murkett::editor {

// Draws one eye of `look` about `centre` into `ctx` (top-left coordinates, in points).
void eyeAt(ui::GraphicsContext& ctx, ui::Point centre, const EyeLook& look);

// The bitmap of one eye: a canvas of 2W × 2H points (W, H = eyeExtent(look.size)) drawn at two
// pixels per point, the eye at its centre, transparent around it. Null when it cannot be made.
// `scratch` is the pixel memory to draw in, kept by the caller from one eye to the next so that a
// rebuild does not fault in fresh pages for every eye.
std::shared_ptr<const ui::Image> drawEyeImage(const EyeLook& look, std::vector<uint32_t>& scratch);

// The bitmaps of the eyes of the last rebuild, by echo number. A rebuild asks for each of its
// eyes; an eye whose look is exactly the one drawn before gets the same bitmap back (a delay
// change only moves the eyes, so nothing is redrawn), any other is drawn anew. Bitmaps of echoes
// the rebuild did not ask for are dropped at the next one.
class EyeImageStore {
 public:
  // Starts a rebuild: forgets what the rebuild before last drew.
  void begin();
  std::shared_ptr<const ui::Image> imageFor(const EyeLook& look);
  // How many bitmaps the current rebuild drew (not reused); for tests and the benchmark.
  int drawnThisRebuild() const { return drawn_; }

 private:
  struct Entry {
    EyeLook look;
    std::shared_ptr<const ui::Image> image;
    bool used = false;
  };
  std::vector<Entry> byEcho_;
  std::vector<uint32_t> scratch_;
  int drawn_ = 0;
};

}  // namespace murkett::editor
