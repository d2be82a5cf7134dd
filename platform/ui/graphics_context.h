// GraphicsContext: the 2D drawing surface handed to View::drawRect and owned by BitmapContext.
//
// It draws with cairo into a bitmap. The current transform maps user space (the view's or the
// caller's coordinates, in points) to device pixels; save/restore keep and bring back the
// transform, clip, alpha, blend mode and interpolation quality. Fills use the non-zero winding
// rule. Images and text always come out upright on the device whichever way user space is flipped
// (isFlipped tells which way y grows).
//
// Every call checks its geometry first: a non-finite coordinate, size, radius, width, alpha or
// colour component, a transform that cannot be inverted, or an unbalanced restore is ignored, so
// the context never enters an error state and later drawing still works.
//
// Who owns it: the Window while it renders a view tree, or a BitmapContext. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/gradient.h"
#include "platform/ui/image.h"
#include "platform/ui/path.h"

struct _cairo;

namespace ui {

struct TextInk;

enum class BlendMode {
  Normal,      // source over
  SourceAtop,  // paints only where the destination already has coverage, keeping its alpha
  Copy,        // replaces the destination inside the shape
  Clear,       // erases inside the shape
  Multiply,
  Screen,
  PlusLighter,  // adds
};

enum class InterpolationQuality {
  None,  // nearest pixel
  Low,   // linear (bilinear)
  High,  // smooth, also when shrinking
};

class GraphicsContext {
 public:
  // Borrows `cr` for the context's lifetime. The transform in `cr` at this point is the base.
  explicit GraphicsContext(_cairo* cr);
  GraphicsContext(const GraphicsContext&) = delete;
  GraphicsContext& operator=(const GraphicsContext&) = delete;

  // ---- state ----
  void save();
  void restore();  // ignored without a matching save
  size_t saveDepth() const { return states_.size(); }
  void restoreToDepth(size_t depth);  // pops until saveDepth() == depth
  // Draws what follows into a separate group, composited when the matching end (or restore)
  // comes: with the alpha and blend mode in force at the begin, times `opacity`. Inside the group
  // alpha starts at 1 and the blend mode at Normal. Counts as one save level.
  void beginTransparencyLayer(double opacity = 1);
  void endTransparencyLayer() { restore(); }

  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void rotate(double radians);
  void concat(const AffineTransform& t);
  // User space to device pixels.
  AffineTransform currentTransform() const;
  // True when user-space y grows downwards on the device (a flipped view, a flipped bitmap).
  bool isFlipped() const;

  void setAlpha(double alpha);  // multiplies everything drawn afterwards; clamped to 0 … 1
  double alpha() const { return cur_.alpha; }
  void setBlendMode(BlendMode mode);
  BlendMode blendMode() const { return cur_.blend; }
  void setInterpolationQuality(InterpolationQuality q) { cur_.interpolation = q; }
  InterpolationQuality interpolationQuality() const { return cur_.interpolation; }

  // Narrows the clip to the inside of the path (non-zero rule) or the rectangle.
  void clip(const Path& path);
  void clipToRect(const Rect& r);

  // ---- drawing ----
  void fill(const Path& path, Color color);
  void fillRect(const Rect& r, Color color);
  void stroke(const Path& path, Color color, const StrokeStyle& style);
  // Makes the rectangle fully transparent (ignores alpha and blend mode).
  void clearRect(const Rect& r);

  // Fill the whole clip region with a gradient (extend: GradientExtend flags).
  void drawLinearGradient(const Gradient& g, Point start, Point end, unsigned extend);
  void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter,
                          double endRadius, unsigned extend);
  // A linear gradient across a rectangle, clipped to it, running from one edge to the opposite one
  // in the direction `angleDegrees` (0 = towards +x, 90 = towards +y of user space).
  void drawLinearGradient(const Gradient& g, const Rect& r, double angleDegrees);
  // A radial gradient inside a path, clipped to it: the first colour at the centre of the path's
  // bounds moved by relativeCenter × half its size (each in −1 … 1), the last colour at the circle
  // about the bounds' centre through its corners.
  void drawRadialGradient(const Gradient& g, const Path& path, Point relativeCenter);

  // The whole image scaled into `dest`, upright, with the current interpolation quality, alpha and
  // blend mode, times `opacity`.
  void drawImage(const Image& image, const Rect& dest, double opacity = 1);

  // While a log is set, every string drawn into this context adds where it went (text.h); for
  // tests that check that text stays inside its boxes. Null: no log (the default).
  void setTextLog(std::vector<TextInk>* log) { textLog_ = log; }
  std::vector<TextInk>* textLog() const { return textLog_; }

  // The underlying cairo context, for the text and layer code of this layer.
  _cairo* cairo() const { return cr_; }
  // Whether a colour is usable (finite); drawing with an unusable colour does nothing.
  static bool usable(const Color& c);
  // Sets the cairo source to `c` with the current alpha; false when `c` is unusable.
  bool setSourceColor(const Color& c);

 private:
  struct State {
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    InterpolationQuality interpolation = InterpolationQuality::Low;
    bool opensGroup = false;  // on a saved entry: the level above it is a transparency layer
    double groupOpacity = 1;
  };
  void emitPath(const Path& path);
  void applyBlend();
  void paintGradient(const Gradient& g, bool radial, Point p0, double r0, Point p1, double r1, unsigned extend);

  _cairo* cr_;
  State cur_;
  std::vector<State> states_;
  std::vector<TextInk>* textLog_ = nullptr;
};

}  // namespace ui
