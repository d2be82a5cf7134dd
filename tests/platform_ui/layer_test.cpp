// Layer trees over views: sublayer order, group opacity, flipped root geometry, contents
// filtering, transforms about the anchor, rounded masks, shape layers, and where a view's layer
// sits between its drawing and its subviews, and kept pictures of drawing that holds still.
#include <gtest/gtest.h>

#include "tests/platform_ui/ui_test_support.h"

namespace ui::test {
namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

std::shared_ptr<Layer> solid(const Rect& frame, uint32_t rgb) {
  auto l = Layer::make();
  l->setFrame(frame);
  l->setBackgroundColor(Color::rgb(rgb));
  return l;
}

// A 100 × 100 unflipped, layer-backed stage with a geometry-flipped root over it (top-left
// coordinates, like the editors' stages).
struct Stage {
  Window window{{100, 100}};
  std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
  std::shared_ptr<Layer> root = Layer::make();
  Stage() {
    view->setWantsLayer(true);
    root->setFrame(view->bounds());
    root->setGeometryFlipped(true);
    root->setMasksToBounds(true);
    view->layer()->addSublayer(root);
    window.setContentView(view);
  }
};

TEST(Layers, SublayersCompositeInOrderAndAGeometryFlippedRootCountsFromTheTop) {
  Stage s;
  s.root->addSublayer(solid({10, 10, 40, 20}, kRed));
  s.root->addSublayer(solid({30, 10, 40, 20}, kBlue));
  s.root->insertSublayer(solid({0, 10, 100, 20}, kGreen), 0);  // underneath both
  const Snapshot snap = s.window.render();
  EXPECT_TRUE(near(snap.at(20, 15), kRed));
  EXPECT_TRUE(near(snap.at(40, 15), kBlue));  // the later sublayer on top
  EXPECT_TRUE(near(snap.at(5, 15), kGreen));
  EXPECT_TRUE(isBlank(snap.at(20, 85)));      // y 10 … 30 from the top, not the bottom
}

TEST(Layers, OpacityCompositesALayerAndItsSublayersAsOneGroup) {
  Stage s;
  auto group = Layer::make();
  group->setFrame({0, 0, 100, 100});
  group->setOpacity(0.5);
  group->addSublayer(solid({10, 10, 40, 40}, kRed));
  group->addSublayer(solid({30, 10, 40, 40}, kRed));
  s.root->addSublayer(group);
  auto hidden = solid({0, 60, 100, 40}, kBlue);
  hidden->setHidden(true);
  s.root->addSublayer(hidden);
  const Snapshot snap = s.window.render();
  // The overlap is no darker than either square alone.
  EXPECT_NEAR(snap.at(40, 20).a, 128, 2);
  EXPECT_EQ(snap.at(40, 20), snap.at(20, 20));
  EXPECT_TRUE(isBlank(snap.at(50, 80)));
}

TEST(Layers, ContentsStretchWithTheChosenFilterAndMasksRoundTheCorners) {
  Stage s;
  const uint32_t px[2] = {0xFF000000, 0xFFFFFFFF};  // black | white
  const auto image = Image::fromPixels(px, 2, 1, 8, PixelLayout::XRGB32LE);
  auto smooth = Layer::make();
  smooth->setFrame({0, 0, 100, 20});
  smooth->setContents(image);
  auto sharp = Layer::make();
  sharp->setFrame({0, 20, 100, 20});
  sharp->setContents(image);
  sharp->setMagnificationFilter(LayerFilter::Nearest);
  auto rounded = solid({0, 50, 100, 50}, kGreen);
  rounded->setCornerRadius(20);
  rounded->setMasksToBounds(true);
  rounded->addSublayer(solid({0, 0, 100, 50}, kBlue));
  s.root->addSublayer(smooth);
  s.root->addSublayer(sharp);
  s.root->addSublayer(rounded);
  const Snapshot snap = s.window.render();
  EXPECT_NEAR(snap.at(50, 10).r, 128, 20);  // blended across the middle
  EXPECT_LT(snap.at(45, 30).r, 5);
  EXPECT_GT(snap.at(55, 30).r, 250);
  EXPECT_TRUE(isBlank(snap.at(1, 51)));         // cut off by the rounded mask
  EXPECT_TRUE(near(snap.at(50, 75), kBlue));    // the sublayer inside the mask
}

TEST(Layers, TransformsTurnAboutTheAnchorAndShapeLayersFillAndStroke) {
  Stage s;
  // A bar 60 × 10 centred at (50, 30), turned a quarter: it stands upright about its centre.
  auto bar = solid({20, 25, 60, 10}, kRed);
  bar->setAffineTransform(AffineTransform::rotation(kPi / 2));
  s.root->addSublayer(bar);
  auto shape = ShapeLayer::make();
  shape->setFrame(s.root->bounds());
  Path tri;
  tri.moveTo({60, 70});
  tri.lineTo({95, 70});
  tri.lineTo({95, 95});
  tri.close();
  shape->setPath(tri);
  shape->setFillColor(Color::rgb(kGreen));
  shape->setStrokeColor(Color::rgb(kBlue));
  shape->setLineWidth(4);
  s.root->addSublayer(shape);
  auto eye = Layer::make();  // a zero-sized layer positioned at a point holds sublayers about it
  eye->setPosition({20, 80});
  auto ball = ShapeLayer::make();
  Path disc;
  disc.addCircle({0, 0}, 8);
  ball->setPath(disc);
  eye->addSublayer(ball);
  s.root->addSublayer(eye);
  const Snapshot snap = s.window.render();
  EXPECT_TRUE(near(snap.at(50, 5), kRed));
  EXPECT_TRUE(near(snap.at(50, 55), kRed));
  EXPECT_TRUE(isBlank(snap.at(25, 30)));
  EXPECT_TRUE(near(snap.at(88, 76), kGreen));
  EXPECT_TRUE(near(snap.at(94, 72), kBlue, 40));
  EXPECT_TRUE(near(snap.at(20, 80), 0x000000));  // shape layers fill black unless told
  EXPECT_TRUE(isBlank(snap.at(20, 90)));
}

// A shape that holds still is shown from a kept picture; every change of its look, its path or
// its place shows at the next render, and so does a view's drawing after it is marked (and only
// then: a view that keeps its drawing is drawn again only when marked).
TEST(Layers, KeptPicturesFollowEveryChange) {
  Stage s;
  auto shape = ShapeLayer::make();
  shape->setFrame(s.root->bounds());
  Path bar;
  bar.moveTo({10, 20});
  bar.lineTo({90, 20});
  shape->setPath(bar);
  shape->setStrokeColor(Color::rgb(kRed));
  shape->setLineWidth(10);
  s.root->addSublayer(shape);
  uint32_t behind = kGreen;
  int draws = 0;
  auto back = std::make_shared<DrawView>(Rect{0, 0, 100, 40}, true, [&](GraphicsContext& ctx, const Rect& b) {
    ++draws;
    ctx.fillRect(b, Color::rgb(behind));
  });
  back->setCachesDrawing(true);
  s.view->addSubview(back);
  for (int i = 0; i < 4; ++i) s.window.render();
  EXPECT_EQ(draws, 2);  // drawn directly, then once into its picture
  shape->setStrokeColor(Color::rgb(kBlue));
  Snapshot snap = s.window.render();
  EXPECT_TRUE(near(snap.at(50, 20), kBlue));
  for (int i = 0; i < 3; ++i) s.window.render();
  Path lower;
  lower.moveTo({10, 40});
  lower.lineTo({90, 40});
  shape->setPath(lower);
  snap = s.window.render();
  EXPECT_TRUE(isBlank(snap.at(50, 20)));
  EXPECT_TRUE(near(snap.at(50, 40), kBlue));
  for (int i = 0; i < 3; ++i) s.window.render();
  shape->setPosition({shape->position().x, shape->position().y + 10.5});
  snap = s.window.render();
  EXPECT_TRUE(isBlank(snap.at(50, 40)));
  EXPECT_TRUE(near(snap.at(50, 51), kBlue));
  // The view, unmarked, keeps its picture; marked, it is drawn again.
  behind = kRed;
  EXPECT_TRUE(near(s.window.render().at(50, 80), kGreen));
  back->setNeedsDisplay();
  EXPECT_TRUE(near(s.window.render().at(50, 80), kRed));
}

TEST(Layers, AViewsLayerLiesOverItsDrawingAndUnderItsSubviews) {
  Window window({60, 20});
  auto view = std::make_shared<DrawView>(Rect{0, 0, 60, 20}, true,
                                         [](GraphicsContext& ctx, const Rect& b) { ctx.fillRect(b, Color::rgb(kRed)); });
  view->setWantsLayer(true);
  view->layer()->addSublayer(solid({20, 0, 40, 20}, kGreen));  // backing layer: y up, same either way here
  view->addSubview(std::make_shared<DrawView>(Rect{40, 0, 20, 20}, true, [](GraphicsContext& ctx, const Rect& b) {
    ctx.fillRect(b, Color::rgb(kBlue));
  }));
  window.setContentView(view);
  const Snapshot snap = window.render();
  EXPECT_TRUE(near(snap.at(10, 10), kRed));
  EXPECT_TRUE(near(snap.at(30, 10), kGreen));
  EXPECT_TRUE(near(snap.at(50, 10), kBlue));
}

TEST(Layers, TreeOperationsKeepOneParent) {
  auto a = Layer::make(), b = Layer::make(), c = Layer::make();
  a->addSublayer(c);
  b->addSublayer(c);  // moves
  EXPECT_TRUE(a->sublayers().empty());
  EXPECT_EQ(c->superlayer(), b.get());
  c->addSublayer(b);  // would be a cycle: refused
  EXPECT_TRUE(c->sublayers().empty());
  c->removeFromSuperlayer();
  EXPECT_EQ(c->superlayer(), nullptr);
  {
    ScopedTransaction t;
    EXPECT_TRUE(Transaction::disableActions());
    EXPECT_EQ(Transaction::depth(), 1);
  }
  EXPECT_EQ(Transaction::depth(), 0);
  EXPECT_FALSE(Transaction::disableActions());
}

}  // namespace
}  // namespace ui::test
