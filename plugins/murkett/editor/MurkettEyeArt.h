// The pictures of the echo eyes: one eye drawn into a graphics context (`eyeAt`), the
// double-resolution bitmap an eye layer shows, and a store that hands back the picture of an eye
// whose look did not change since the last rebuild.
//
// A rebuild that has many eyes to draw (a feedback or drive change at a long train) shares them
// among a few short-lived helper threads (ParallelDraw.h): each draws whole pictures into its
// own bitmap, and all are joined before the rebuild returns, so the views only ever see finished
// pictures on the main thread.
//
// Owned by the eyes view (MurkettEyes.h). Called on the main thread only.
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
// The same from shapes already made.
void drawEyeShapes(ui::GraphicsContext& ctx, const EyeShapes& shapes);

// The picture of one eye. The eye is drawn on a canvas of 2W × 2H points (W, H =
// eyeExtent(look.size)) at two pixels per point, centred on (W, H); `image` holds the part of
// that canvas the drawing touches and `box` says where it lies on the canvas, in points (whole
// pixels of the canvas). Everything outside the box is transparent, so showing the image over
// `box` gives exactly the picture of the whole canvas while compositing far fewer pixels.
struct EyePicture {
  std::shared_ptr<const ui::Image> image;  // null when it cannot be made
  ui::Rect box;
  EyeExtent extent;
};

// `scratch` is the pixel memory to draw in, kept by the caller from one eye to the next so that a
// rebuild does not fault in fresh pages for every eye. Safe to call on several threads at once,
// each with its own scratch.
EyePicture drawEyePicture(const EyeLook& look, std::vector<uint32_t>& scratch);

// The pictures of the eyes of the last rebuild, by echo number. A rebuild asks for all its eyes
// at once; an eye whose look is exactly the one drawn before gets the same picture back (a delay
// change only moves the eyes, so nothing is redrawn), any other is drawn anew. Pictures of echoes
// the rebuild did not ask for are dropped.
class EyeImageStore {
 public:
  // The pictures for `looks`, in the same order; valid until the next call. When drawing fails
  // (an exception, passed on to the caller) the store keeps the pictures it had.
  std::vector<const EyePicture*> picturesFor(const std::vector<EyeLook>& looks);
  // How many pictures the last call drew (not reused); for tests and the benchmark.
  int drawnLastCall() const { return drawn_; }

 private:
  struct Entry {
    EyeLook look;
    EyePicture picture;
  };
  void drawAll(std::vector<Entry>& todo);

  std::vector<Entry> byEcho_;
  std::vector<std::vector<uint32_t>> scratch_;  // one per drawing thread
  int drawn_ = 0;
};

}  // namespace murkett::editor
