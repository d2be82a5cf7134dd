// EyeTrainLayer: the eyes view's masked root, which composites the eye layers itself. At the
// worst settings some seventy eye pictures, each turned and sheared by the sway and filtered, are
// composited on every render, more than all the rest of the panel; the layer shares that work
// among the calling thread and a few helpers (ParallelDraw.h), each compositing every eye into
// one strip of rows of the window's pixels at a time (pixel_strips.h). Each helper draws through images of its own over
// the pictures' pixels (Image::sharingPixels), so no cairo object is used by two threads.
//
// The eye layers are the sublayers of `train()`, a layer that is never rendered itself: they are
// drawn in its sublayer order, each as a plain layer with contents would be (its transform about
// the anchor, its contents over its bounds), in the root's flipped sublayer space and under the
// root's rounded mask, so the picture is the one of the same layers as sublayers of the root (to
// within a step of rounding where clips meet).
// Where the window's pixels cannot be reached (drawing into a group or a non-image surface) the
// calling thread draws everything.
//
// Main thread only; the helpers live only inside a render.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/layer.h"

namespace murkett::editor {

class EyeTrainLayer : public ui::Layer {
 public:
  EyeTrainLayer();
  ui::Layer& train() const { return *train_; }

 protected:
  void drawContent(ui::GraphicsContext& ctx) const override;

 private:
  // The helpers' images for the current pictures, made again when the pictures changed.
  void shareImages(const std::vector<std::shared_ptr<ui::Layer>>& eyes, unsigned helpers) const;

  std::shared_ptr<ui::Layer> train_ = ui::Layer::make();
  mutable std::vector<const ui::Image*> sharedFor_;
  mutable std::vector<std::vector<std::shared_ptr<const ui::Image>>> shared_;  // [helper − 1][eye]
};

}  // namespace murkett::editor
