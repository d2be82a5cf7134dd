#include "resources/logo/logo_drawing.h"

#include "platform/ui/bitmap_context.h"
#include "platform/ui/color.h"
#include "platform/ui/gradient.h"
#include "platform/ui/path.h"

namespace vorlano::logo {

using namespace ui;

std::shared_ptr<Image> drawSymbol(int side) {
  if (side < 16) return nullptr;
  BitmapContext bitmap(side, side, PixelLayout::RGBA8Premultiplied);
  GraphicsContext& ctx = bitmap.context();
  // Design units: a 192-unit square with the origin at the top left.
  const double k = side / 192.0;
  ctx.translate(0, side);
  ctx.scale(k, -k);

  const Point centre{96, 96};
  Path disc;
  disc.addCircle(centre, 90);
  ctx.fill(disc, Color::rgb(0x1A0533));

  // The ring: an annulus (outer circle one way round, inner the other) filled with a diagonal
  // gradient.
  Path ring;
  ring.addArc(centre, 84, 0, 2 * kPi, ArcDirection::Increasing);
  ring.close();
  ring.addArc(centre, 71, 2 * kPi, 0, ArcDirection::Decreasing);
  ring.close();
  ctx.save();
  ctx.clip(ring);
  ctx.drawLinearGradient(Gradient(Color::rgb(0xFF1E8C), Color::rgb(0xFFD000)), Point{24, 24}, Point{168, 168},
                         kGradientExtendBoth);
  ctx.restore();

  // The V: a dark outline under a cream stroke, and a small yellow dot above its point.
  Path v;
  v.moveTo({58, 58});
  v.lineTo({96, 138});
  v.lineTo({134, 58});
  ctx.stroke(v, Color::rgb(0x0E0320), StrokeStyle::rounded(34));
  ctx.stroke(v, Color::rgb(0xFFF6DC), StrokeStyle::rounded(22));
  Path dot;
  dot.addCircle({96, 66}, 9);
  ctx.fill(dot, Color::rgb(0xFFD000));
  return bitmap.makeImage();
}

}  // namespace vorlano::logo
