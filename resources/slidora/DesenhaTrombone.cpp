// Draws the editor's trombone picture: a cartoon brass trombone, cut out on a transparent
// background, 1312 × 500 pixels (the stage stretches it into a 717 × 250 frame). Only fixed
// shapes and colours, so every build writes the same bytes.
//
// Usage: slidora_desenha_trombone <out.png>
#include <cstdio>

#include "platform/ui/bitmap_context.h"
#include "platform/ui/gradient.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/path.h"

namespace {

constexpr int kW = 1312, kH = 500;
constexpr uint32_t kInk = 0x1A0533, kBrass = 0xE8B03A, kShine = 0xFFF0B0, kShadow = 0xA8701C;

// A tube along `path`: dark outline, brass body, a shadow along its lower side and a shine.
void tube(ui::GraphicsContext& ctx, const ui::Path& path) {
  ctx.stroke(path, ui::Color::rgb(kInk), ui::StrokeStyle::rounded(36));
  ctx.stroke(path, ui::Color::rgb(kShadow), ui::StrokeStyle::rounded(24));
  ctx.stroke(path, ui::Color::rgb(kBrass), ui::StrokeStyle::rounded(16));
  ctx.stroke(path, ui::Color::rgb(kShine, 0.85), ui::StrokeStyle::rounded(5));
}

ui::Path line(ui::Point a, ui::Point b) {
  ui::Path p;
  p.moveTo(a);
  p.lineTo(b);
  return p;
}

void draw(ui::GraphicsContext& ctx) {
  // Draw top-down, as the stage shows it.
  ctx.translate(0, kH);
  ctx.scale(1, -1);

  // The picture's lower left corner lies under the panel's logo (the stage stretches the picture
  // over {-8, 117, 717, 250} and the logo sits at {24, 312, 66, 66}: picture x 58 … 180, y 390
  // and below), so every tube keeps above y 380 there.
  // Bell section: the tube from the back bow to the bell.
  ui::Path bellTube = line({430, 200}, {1010, 200});
  // Back bow joining the bell tube to the upper slide tube.
  ui::Path bow;
  bow.moveTo({430, 200});
  bow.addArc({430, 250}, 50, -1.5707963267948966, 1.5707963267948966, ui::ArcDirection::Decreasing);
  // The slide: upper tube, front bend, lower tube up to the mouthpiece.
  ui::Path slide;
  slide.moveTo({430, 300});
  slide.lineTo({140, 300});
  slide.addArc({140, 330}, 30, -1.5707963267948966, 1.5707963267948966, ui::ArcDirection::Decreasing);
  slide.lineTo({1060, 360});
  // Braces.
  const ui::Path brace1 = line({300, 300}, {300, 360});
  const ui::Path brace2 = line({820, 200}, {820, 360});

  tube(ctx, brace2);
  tube(ctx, brace1);
  tube(ctx, bow);
  tube(ctx, bellTube);
  tube(ctx, slide);

  // Mouthpiece: a short cone and its cup.
  ui::Path mouth;
  mouth.moveTo({1060, 352});
  mouth.lineTo({1130, 346});
  mouth.lineTo({1130, 374});
  mouth.lineTo({1060, 368});
  mouth.close();
  ctx.fill(mouth, ui::Color::rgb(kBrass));
  ctx.stroke(mouth, ui::Color::rgb(kInk), ui::StrokeStyle::rounded(6));
  ui::Path cup;
  cup.addOval({1124, 336, 26, 48});
  ctx.fill(cup, ui::Color::rgb(kShadow));
  ctx.stroke(cup, ui::Color::rgb(kInk), ui::StrokeStyle::rounded(6));

  // The bell: a flare from the tube to a wide rim.
  ui::Path bell;
  bell.moveTo({1000, 188});
  bell.curveTo({1150, 182}, {1230, 120}, {1280, 20});
  bell.lineTo({1280, 380});
  bell.curveTo({1230, 280}, {1150, 218}, {1000, 212});
  bell.close();
  ctx.save();
  ctx.clip(bell);
  ctx.drawLinearGradient(ui::Gradient::evenlySpaced({ui::Color::rgb(kShine), ui::Color::rgb(kBrass),
                                                     ui::Color::rgb(kShadow)}),
                         ui::Rect{1000, 20, 280, 360}, 90);
  ctx.restore();
  ctx.stroke(bell, ui::Color::rgb(kInk), ui::StrokeStyle::rounded(10));
  ui::Path rim;
  rim.addOval({1256, 18, 48, 364});
  ctx.fill(rim, ui::Color::rgb(kShadow));
  ctx.stroke(rim, ui::Color::rgb(kInk), ui::StrokeStyle::rounded(10));
  ui::Path inside;
  inside.addOval({1268, 60, 24, 280});
  ctx.fill(inside, ui::Color::rgb(kInk, 0.75));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
    return 2;
  }
  ui::BitmapContext bitmap(kW, kH, ui::PixelLayout::ARGB32LEPremultiplied);
  if (!bitmap.valid()) return 1;
  draw(bitmap.context());
  const auto image = bitmap.makeImage();
  if (image == nullptr || !image->snapshot().writePNG(argv[1])) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
