// Golden pictures: a small editor-like panel (knob, pill, captions, gradient, a stage layer with
// bitmap contents and a glyph-outline title, the logo) rendered at 1x and 2x and compared with
// stored PNGs within a tolerance, plus a few probe pixels. VORLANO_UPDATE_GOLDEN=1 rewrites the
// stored pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform_ui/ui_test_support.h"
#include "resources/logo/simbolo_png.h"

namespace ui::test {
namespace {

constexpr uint32_t kCream = 0xFFF6DC, kInk = 0x071E2B, kTint = 0xFFD000;

class SheetKnob : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    const Rect b = bounds();
    const Point c{b.width() / 2, b.height() / 2 + 6};
    const double r = 22, p = 0.6;
    drawString(ctx, "Tamanho", {0, 0, b.width(), 16},
               {Font::namedOrBoldSystem("AvenirNext-Bold", 11), Color::rgb(kCream), TextAlignment::Center,
                LineBreak::WordWrap});
    for (const auto& [f, colour] : {std::pair{1.0, 0x1D4A5Cu}, std::pair{p, kTint}}) {
      Path arc;
      arc.addArc(c, 1.2 * r, degrees(135), degrees(135 + 270 * f));
      ctx.stroke(arc, Color::rgb(colour), StrokeStyle::rounded(0.14 * r));
    }
    const double radii[] = {1, 0.87, 0.74, 0.58, 0.47, 0.3};
    for (int k = 0; k < 6; ++k) {
      Path disc;
      disc.addCircle(c, r * radii[k]);
      ctx.fill(disc, Color::rgb(k == 0 ? kCream : k % 2 ? kInk : kTint));
    }
    const double a = degrees(135 + 270 * p);
    Path pointer;
    pointer.moveTo(c + Point{std::cos(a), std::sin(a)} * (0.3 * r));
    pointer.lineTo(c + Point{std::cos(a), std::sin(a)} * (0.86 * r));
    ctx.stroke(pointer, Color::rgb(kInk), StrokeStyle::rounded(0.28 * r));
    ctx.stroke(pointer, Color::rgb(kCream), StrokeStyle::rounded(0.14 * r));
  }
};

class SheetPill : public View {
 public:
  using View::View;
  bool isFlipped() const override { return true; }
  void drawRect(GraphicsContext& ctx, const Rect&) override {
    const Rect b = bounds().insetBy(1.5, 1.5);
    Path capsule;
    capsule.addRoundedRect(b, b.height() / 2);
    ctx.fill(capsule, Color::rgb(0x16C7B0));
    ctx.stroke(capsule, Color::rgb(kCream), StrokeStyle::plain(2));
    drawString(ctx, "Escadaria", {0, bounds().height() / 2 - 8.5, bounds().width(), 18},
               {Font::namedOrBoldSystem("AvenirNext-Bold", 12), Color::rgb(kInk), TextAlignment::Center,
                LineBreak::WordWrap});
  }
};

// The panel: flipped, a gradient backdrop, an unflipped stage with a flipped root layer.
std::shared_ptr<View> makeSheet() {
  auto panel = std::make_shared<DrawView>(Rect{0, 0, 240, 160}, true, [](GraphicsContext& ctx, const Rect& b) {
    ctx.drawLinearGradient(Gradient(Color::rgb(0x12032B), Color::rgb(0x4A1440)), b, 90);
  });
  auto stage = std::make_shared<View>(Rect{0, 0, 240, 70});
  stage->setWantsLayer(true);
  auto root = Layer::make();
  root->setFrame(stage->bounds());
  root->setGeometryFlipped(true);
  root->setMasksToBounds(true);
  stage->layer()->addSublayer(root);
  // A 24 × 7 plasma-like bitmap, stretched smoothly.
  std::vector<uint32_t> px(24 * 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 24; ++x)
      px[size_t(y * 24 + x)] = 0xFF000000u | uint32_t(40 + 9 * x) << 16 | uint32_t(20 + 25 * y) << 8 | 0x60u;
  auto back = Layer::make();
  back->setFrame(root->bounds());
  back->setContents(Image::fromPixels(px.data(), 24, 7, 24 * 4, PixelLayout::XRGB32LE));
  root->addSublayer(back);
  // The title from glyph outlines, stroked dark under a cream face.
  const Font heavy = Font::namedOrBoldSystem("AvenirNext-Heavy", 60);
  Path title;
  double x = 0;
  for (const char32_t ch : std::u32string(U"TOV")) {
    const uint32_t g = heavy.glyphForCharacter(ch);
    title.addPath(heavy.pathForGlyph(g), AffineTransform::translation(x, 0));
    x += heavy.advanceForGlyph(g) + 3;
  }
  const double k = 120 / x;
  title = title.transformed(AffineTransform{k, 0, 0, -k, 60, 55});
  for (const auto& [width, colour] : {std::pair{8.0, 0x1A0533u}, std::pair{0.0, kCream}}) {
    auto layer = ShapeLayer::make();
    layer->setFrame(root->bounds());
    layer->setPath(title);
    layer->setFillColor(Color::rgb(colour));
    if (width > 0) layer->setStrokeColor(Color::rgb(colour));
    layer->setLineWidth(width);
    layer->setLineJoin(LineJoin::Round);
    root->addSublayer(layer);
  }
  panel->addSubview(stage);
  panel->addSubview(std::make_shared<SheetKnob>(Rect{10, 80, 80, 76}));
  panel->addSubview(std::make_shared<SheetPill>(Rect{100, 96, 90, 30}));
  auto logo = std::make_shared<ImageView>(Rect{196, 110, 40, 40});
  logo->setImage(Image::fromPNG(vorlano::kSimboloPNG, vorlano::kSimboloPNGSize));
  logo->setImageScaling(ImageScaling::ProportionallyUpOrDown);
  panel->addSubview(logo);
  return panel;
}

// Fraction of pixels whose channels differ by more than 24 out of 255, and the mean difference.
std::pair<double, double> difference(const Snapshot& a, const Snapshot& b) {
  size_t off = 0;
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) {
      const int d = std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
      worst = std::max(worst, d);
      sum += d;
    }
    off += worst > 24;
  }
  return {double(off) / double(a.rgba.size() / 4), sum / double(a.rgba.size())};
}

void compareWithGolden(const Snapshot& snap, const std::string& name) {
  const std::string path = std::string(VORLANO_TEST_GOLDEN_DIR) + "/" + name;
  if (const char* update = std::getenv("VORLANO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    ASSERT_TRUE(snap.writePNG(path));
    return;
  }
  const Snapshot golden = Snapshot::readPNG(path);
  ASSERT_GT(golden.width, 0) << path << " is missing; run with VORLANO_UPDATE_GOLDEN=1 to create it";
  ASSERT_EQ(golden.width, snap.width);
  ASSERT_EQ(golden.height, snap.height);
  const auto [offFraction, mean] = difference(snap, golden);
  if (offFraction > 0.005 || mean > 1.0) snap.writePNG(::testing::TempDir() + "/actual_" + name);
  EXPECT_LE(offFraction, 0.005) << name << ": actual picture in " << ::testing::TempDir();
  EXPECT_LE(mean, 1.0) << name;
}

class Golden : public ::testing::TestWithParam<double> {};

TEST_P(Golden, PanelSheetMatchesItsPicture) {
  const double s = GetParam();
  Window window({240, 160}, s);
  window.setContentView(makeSheet());
  const Snapshot snap = window.render();
  ASSERT_EQ(snap.width, int(240 * s));
  auto at = [&](double x, double y) { return snap.at(int(x * s), int(y * s)); };
  EXPECT_TRUE(near(at(110, 111), 0x16C7B0));  // the pill's body, left of its caption
  EXPECT_TRUE(near(at(50, 144), kCream));     // the knob's outer disc, below the centre
  EXPECT_TRUE(near(at(50, 141), kInk));       // its first inner ring
  EXPECT_EQ(at(216, 130).a, 255);             // the logo
  compareWithGolden(snap, s == 1 ? "panel_sheet_1x.png" : "panel_sheet_2x.png");
}

// The same sheet shown frame after frame with nothing changed: its shape layers and (here) every
// view's drawing come from kept pictures from the third render on, and must show the same picture.
TEST_P(Golden, PanelSheetFromKeptPicturesMatchesItsPicture) {
  const double s = GetParam();
  Window window({240, 160}, s);
  const auto sheet = makeSheet();
  std::function<void(View&)> keep = [&](View& v) {
    v.setCachesDrawing(true);
    for (const auto& sub : v.subviews()) keep(*sub);
  };
  keep(*sheet);
  window.setContentView(sheet);
  const Snapshot drawn = window.render();  // drawn directly
  window.render();
  window.render();
  const Snapshot kept = window.render();
  ASSERT_EQ(kept.rgba.size(), drawn.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < kept.rgba.size(); ++i) worst = std::max(worst, std::abs(int(kept.rgba[i]) - int(drawn.rgba[i])));
  EXPECT_LE(worst, 3);  // the rounding of compositing ink as one picture: a few 1/255 steps at edges
  compareWithGolden(kept, s == 1 ? "panel_sheet_1x.png" : "panel_sheet_2x.png");
}

INSTANTIATE_TEST_SUITE_P(Scales, Golden, ::testing::Values(1.0, 2.0));

}  // namespace
}  // namespace ui::test
