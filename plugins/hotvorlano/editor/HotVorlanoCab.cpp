/*
 * Builds a fixed tree of layers for the cabinet and its two eyes, then animates it by replacing
 * paths, colours and transforms. Until prepare has made root_, shape and tick return without
 * effect. shape redraws what depends on the two knobs; tick eases open_ and level_ towards the
 * meters and takes the lids, swelling and lamp from them. Eye coordinates have their origin at the
 * eye's centre with y growing downwards, so the upper lid lies at negative y.
 */
#include "plugins/hotvorlano/editor/HotVorlanoCab.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "framework/editor/StageLayers.h"
#include "plugins/hotvorlano/editor/HotVorlanoEditorMath.h"

namespace hotvorlano::editor {

namespace {

using vorlano::editor::shapeLayer;
using ui::Color;

constexpr uint32_t kInk = 0x1A0533;
constexpr uint32_t kCream = 0xFFF6DC;
// Indexed by eye, then by blob from the largest to the smallest, the order of irisBlob's radii.
constexpr uint32_t kRingColours[2][5] = {
    {0x1A0420, 0xFF3A2A, 0x1A0420, 0xFFB000, 0x1A0420},
    {0x1A0420, 0x9A3CFF, 0x1A0420, 0xFF1E8C, 0x1A0420},
};
constexpr uint32_t kLowerLid[2] = {0xD04A10, 0xC0156E};
constexpr uint32_t kUpperLid[2] = {0xFF6A1F, 0xFF1E8C};
constexpr double kEyeInset = 142;

ui::Path polygon(const std::vector<ui::Point>& points, bool closed) {
  ui::Path path;
  for (size_t i = 0; i < points.size(); ++i) i == 0 ? path.moveTo(points[i]) : path.lineTo(points[i]);
  if (closed && !points.empty()) path.close();
  return path;
}

ui::Path circle(double radius) {
  ui::Path path;
  path.addCircle({0, 0}, radius);
  return path;
}

// side is 1 for the lower lid and -1 for the upper. The curved edge passes x = 0 at 7 · side +
// control / 2, so lid(1, 6) and lid(-1, 34) both pass through y = 10 and meet there when the eye
// is shut.
ui::Path lid(double side, double control) {
  ui::Path path;
  path.moveTo({-110, 260 * side});
  path.lineTo({-110, 14 * side});
  path.quadTo({0, control}, {110, 14 * side});
  path.lineTo({110, 260 * side});
  path.close();
  return path;
}

ui::Path lashes() {
  ui::Path path;
  for (int k = 0; k <= 8; ++k) {
    const double u = 0.19 * k - 0.76, x = 86 * u;
    // The upper lid's edge is 10 - 24 (x / 110)², so the roots sit 2 units below it, inside its
    // 6-wide outline. Changing that lid's curve means changing this too.
    const double y0 = 12 - 24 * (x / 110) * (x / 110);
    path.moveTo({x, y0});
    path.quadTo({x + 5 * u, y0 + 13}, {x + 17 * u, y0 + 21 - 5 * std::fabs(u)});
  }
  return path;
}

ui::AffineTransform scaled(double s) { return ui::AffineTransform::scaling(s, s); }

}  // namespace

void HotVorlanoCab_vst3::prepare() {
  setLayer(ui::Layer::make());
  setWantsLayer(true);
  const double w = bounds().width(), h = bounds().height();
  root_ = ui::Layer::make();
  root_->setFrame(bounds());
  root_->setGeometryFlipped(true);
  layer()->addSublayer(root_);
  // Out-of-range values make the next shape call build the flame and iris paths, which are left
  // unset here.
  hot_ = drive_ = -1;
  open_ = 0.4;

  ui::Path box;
  box.addRoundedRect({3, 3, w - 6, h - 6}, 26);
  shapeLayer(*root_, Color::rgb(0x2A0A2E), Color::rgb(kInk), 6)->setPath(box);
  ui::Path grille;
  for (double x = 14; x < w - 12; x += 8) {
    grille.moveTo({x, 16});
    grille.lineTo({x, h - 16});
  }
  for (double y = 18; y < h - 14; y += 8) {
    grille.moveTo({14, y});
    grille.lineTo({w - 14, y});
  }
  shapeLayer(*root_, std::nullopt, Color::rgb(0x7A2458, 0.55), 1.5)->setPath(grille);
  ui::Path frame;
  frame.addRoundedRect({8, 8, w - 16, h - 16}, 21);
  shapeLayer(*root_, std::nullopt, Color::rgb(0xFF8A1F), 3)->setPath(frame);
  lamp_ = shapeLayer(*root_, Color::rgb(0xFF3A2A), Color::rgb(kCream), 2.5);
  lamp_->setPath(circle(9));
  lamp_->setPosition({w / 2, h - 38});

  for (int e = 0; e < 2; ++e) {
    eye_[e] = ui::Layer::make();
    // With no size, the layer has its origin at its position, so its children are laid out around
    // the eye's centre and tick's scaling grows from there.
    eye_[e]->setBounds({0, 0, 0, 0});
    eye_[e]->setPosition({e == 0 ? kEyeInset : w - kEyeInset, h / 2});
    root_->addSublayer(eye_[e]);
    fire_[e][0] = shapeLayer(*eye_[e], Color::rgb(0xFF1E5A), std::nullopt, 0);
    fire_[e][1] = shapeLayer(*eye_[e], Color::rgb(0xFFB000), std::nullopt, 0);
    shapeLayer(*eye_[e], Color::rgb(kInk), Color::rgb(kInk), 5)->setPath(circle(91));
    ball_[e] = ui::Layer::make();
    ball_[e]->setBounds({-86, -86, 172, 172});
    ball_[e]->setPosition({0, 0});
    ball_[e]->setCornerRadius(86);
    // The lids are 220 wide and reach 260 units out; the round mask cuts them to the ball.
    ball_[e]->setMasksToBounds(true);
    eye_[e]->addSublayer(ball_[e]);
    white_[e] = shapeLayer(*ball_[e], Color::rgb(kCream), std::nullopt, 0);
    ui::Path square;
    square.addRect({-100, -100, 200, 200});
    white_[e]->setPath(square);
    vein_[e] = shapeLayer(*ball_[e], std::nullopt, Color::rgb(0xE0102A), 2.6);
    ui::Path veins;
    for (int i = 0; i < 14; ++i) veins.addPath(polygon(veinPoints(e, i), false));
    vein_[e]->setPath(veins);
    for (int i = 0; i < 5; ++i) ring_[e][i] = shapeLayer(*ball_[e], Color::rgb(kRingColours[e][i]), std::nullopt, 0);
    // The sixth entry is the glint, a stroked line whose path is set once; shape rebuilds only
    // entries 0 to 4.
    ring_[e][5] = shapeLayer(*ball_[e], std::nullopt, Color::srgb(1, 1, 1), 8);
    ui::Path glint;
    glint.moveTo({14, -20});
    glint.lineTo({27, -37});
    ring_[e][5]->setPath(glint);
    lidDown_[e] = shapeLayer(*ball_[e], Color::rgb(kLowerLid[e]), Color::rgb(kInk), 6);
    lidDown_[e]->setPath(lid(1, 6));
    lidUp_[e] = shapeLayer(*ball_[e], Color::rgb(kUpperLid[e]), Color::rgb(kInk), 6);
    lidUp_[e]->setPath(lid(-1, 34));
    shapeLayer(*lidUp_[e], std::nullopt, Color::rgb(kInk), 6)->setPath(lashes());
    // The rim belongs to the eye, not the ball, whose mask would cut off the outer half of its
    // stroke.
    shapeLayer(*eye_[e], std::nullopt, Color::rgb(kCream), 4)->setPath(circle(86));
  }
}

void HotVorlanoCab_vst3::shape(double hot, double drive) {
  if (hot == hot_ && drive == drive_) return;
  if (!root_) return;
  hot_ = hot;
  drive_ = drive;
  ui::ScopedTransaction transaction;
  const Color white = Color::rgb(whiteOfEye(hot));
  for (int e = 0; e < 2; ++e) {
    for (int k = 0; k < 2; ++k) fire_[e][k]->setPath(polygon(flameCrown(e, k, hot), true));
    vein_[e]->setOpacity(veinOpacity(hot));
    white_[e]->setFillColor(white);
    for (int i = 0; i < 5; ++i) ring_[e][i]->setPath(polygon(irisBlob(e, i, hot, drive), true));
  }
}

// Easing advances by a share per call, not by elapsed time, so the tick rate sets its speed. calm
// stops the drifting and the rocking of the flames; the flanger swing, lids and level still move.
void HotVorlanoCab_vst3::tick(double t, const HotMeters& m, bool awake, double flanger, bool calm) {
  if (!root_) return;
  const EyeTargets target = eyeTargets(m, awake);
  open_ = approach(open_, target.open, 0.8, 0.5);
  level_ = approach(level_, target.level, 0.8, 0.35);
  ui::ScopedTransaction transaction;
  const double a = calm ? 0 : 1;
  const double wx = 4 * a * std::sin(0.7 * t), wy = 3 * a * std::sin(0.53 * t + 1);
  // A non-finite phase would spread through the sine and cosine into the transforms. Phase counts
  // turns, and the second eye runs a quarter turn ahead.
  const double phase = std::isfinite(m.phase) ? double(m.phase) : 0.0;
  for (int e = 0; e < 2; ++e) {
    const double angle = 2 * std::numbers::pi * (phase + 0.25 * e);
    const double cs = std::cos(angle), sn = std::sin(angle);
    for (int i = 0; i < 6; ++i) {
      // Smaller blobs swing further, which gives the iris depth: at full flanger the outermost
      // moves 3.2 units and the innermost 16.
      const double swing = 3.2 * (i + 1) * flanger;
      const double k = i == 5 ? 0.5 : 1;
      ring_[e][i]->setAffineTransform(scaled(1 + k * level_ * (0.05 * i + 0.05))
                                          .concat(ui::AffineTransform::translation(cs * swing + wx, 0.7 * sn * swing + wy)));
    }
    // At open_ = 1 the middle of the upper edge is at 10 - 100 = -90 and that of the lower at 102,
    // both outside the ball's radius of 86.
    lidUp_[e]->setPosition({0, -100 * open_});
    lidDown_[e]->setPosition({0, 92 * open_});
    const double rho = calm ? 0 : 0.035 * std::sin(5 * t + e);
    const double s = 1 + 0.05 * level_;
    fire_[e][0]->setAffineTransform(ui::AffineTransform::rotation(rho).concat(scaled(s)));
    fire_[e][1]->setAffineTransform(ui::AffineTransform::rotation(-rho).concat(scaled(s)));
    eye_[e]->setAffineTransform(scaled(1 + 0.025 * level_));
  }
  lamp_->setFillColor(Color::rgb(lampColour(level_)));
}

}  // namespace hotvorlano::editor
