/*
 * Builds the backdrop's layers once in prepare() and animates them in anima(). Each tick first
 * advances the clock, the smoothed level and the startle, then turns changed hit counters into
 * plucks, and only then paints the field and moves the strings, iris and lids from those values.
 * The title is shaped once: its height scale is measured from the prepared dots and then used by
 * deform() for every outline. prepare() must therefore run before anima(), which uses the maps and
 * layers it makes.
 */
#include "plugins/ritmello/editor/RitmelloStage.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/path.h"

namespace ritmello::editor {

namespace {

namespace ed = vorlano::editor;

constexpr double kPi = 3.14159265358979323846;
constexpr ui::Point kCentro{762, 50};
constexpr double kTitleWidth = 650;
// Points kept free between the title's highest outline and the panel's top edge.
constexpr double kTitleMargin = 2;
// How far each title layer is shifted right and down, in the order of kTitleLayers. The last two
// share offset 0, so the cream fill sits exactly on its dark outline.
constexpr double kOff[6] = {4.5, 9, 6, 3, 0, 0};
struct TitleLayer {
  uint32_t colour;
  double width;  // 0: filled only
};
constexpr TitleLayer kTitleLayers[6] = {
    {0x1A0533, 17}, {0x8A6CFF, 5}, {0xFF3E9A, 5}, {0xFF5A1F, 5}, {0x1A0533, 5}, {0xFFF6DC, 0},
};
constexpr ui::Rect kFrames[2] = {{24, 146, 992, 338}, {24, 502, 992, 258}};

ui::Color rgb(uint32_t c) { return ui::Color::rgb(c); }

ui::Path circle(ui::Point c, double r) {
  ui::Path p;
  p.addCircle(c, r);
  return p;
}

// The lid's curved rim runs through y = 0 at both ends and sags to 6 in the middle, half the
// control point's 12. The sign of edge decides which side is filled: 100 extends the lid downward,
// −100 upward.
ui::Path lidPath(double edge) {
  ui::Path p;
  p.moveTo({-50, 0});
  p.quadTo({0, 12}, {50, 0});
  p.lineTo({50, edge});
  p.lineTo({-50, edge});
  p.close();
  return p;
}

}  // namespace

// Layers are added back to front: strings, eye, frames, title.
void RitmelloStage_vst3::prepare() {
  prepareLayers();
  prepareBitmap(kCampoW, kCampoH);
  // The maps depend only on pixel positions, so one computation serves every frame.
  fazMapas(mapas_);

  // The strings get no path here; anima() draws them at its first tick because the path is still
  // empty.
  for (int i = 0; i < kCordas; ++i)
    corda_[size_t(i)] = ed::shapeLayer(*root_, std::nullopt, rgb(i < 3 ? 0xE8B060 : 0xFFF0D0), 3.6 - 0.45 * i);

  olho_ = ui::Layer::make();
  olho_->setPosition(kCentro);
  root_->addSublayer(olho_);
  const double ring[4] = {46, 43, 39, 37};
  const uint32_t ringColour[4] = {0x240B12, 0xFFB43C, 0x240B12, 0xFF3E9A};
  for (int k = 0; k < 4; ++k) ed::shapeLayer(*olho_, rgb(ringColour[k]), std::nullopt, 0)->setPath(circle({0, 0}, ring[k]));
  auto ball = ui::Layer::make();
  ball->setBounds({-33, -33, 66, 66});
  ball->setPosition({0, 0});
  ball->setCornerRadius(33);
  // Clips the iris and both lids to the round eyeball, so the lids can be plain wide shapes.
  ball->setMasksToBounds(true);
  ball->setBackgroundColor(rgb(0xFFF6DC));
  olho_->addSublayer(ball);
  const double irisR[5] = {22, 19, 14, 9, 3.6};
  const uint32_t irisC[5] = {0x240B12, 0xFF5A1F, 0xFFD000, 0x240B12, 0xFFFFFF};
  for (size_t k = 0; k < 5; ++k) {
    iris_[k] = ed::shapeLayer(*ball, rgb(irisC[k]), std::nullopt, 0);
    iris_[k]->setPath(circle(k == 4 ? ui::Point{5.5, -5.5} : ui::Point{0, 0}, irisR[k]));
  }
  lid_[0] = ed::shapeLayer(*ball, rgb(0x9A4420), rgb(0x1A0533), 3.5);
  lid_[0]->setPath(lidPath(100));
  lid_[1] = ed::shapeLayer(*ball, rgb(0xC4622A), rgb(0x1A0533), 3.5);
  lid_[1]->setPath(lidPath(-100));

  for (const ui::Rect& f : kFrames) {
    ui::Path shape;
    shape.addRoundedRect(f, 24);
    ed::shapeLayer(*root_, std::nullopt, rgb(0x2A0E14), 13)->setPath(shape);
    ed::shapeLayer(*root_, std::nullopt, rgb(0xFFB43C), 7)->setPath(shape);
    ed::shapeLayer(*root_, rgb(0x2A0E14), rgb(0x2A0E14), 2.5)->setPath(shape);
  }

  prepareTitle("RITMELLO", 22, {kTitleWidth, 32, 76});
  // The order matters: the scale is measured from the prepared title, and deform() reads altura_
  // when the outlines are built below.
  altura_ = titleHeightScale();
  for (size_t i = 0; i < 6; ++i) {
    const TitleLayer& l = kTitleLayers[i];
    auto layer = ed::shapeLayer(*root_, rgb(l.colour), l.width > 0 ? std::optional<ui::Color>(rgb(l.colour)) : std::nullopt,
                                l.width);
    layer->setPath(title(kOff[i], kOff[i]));
    letters_.push_back(std::move(layer));
  }
}

// Leaves x alone, stretches or squeezes the height by up to 16 % along the title and adds a wave
// of 5 panel points. The wave is divided by s because dots are in the title's own units, before
// scaling to 650 points.
ui::Point RitmelloStage_vst3::deform(const ed::Dot& dot) const {
  const double w = title_.width > 0 ? title_.width : 1;
  const double u = dot.x / w, s = kTitleWidth / w;
  return {dot.x, altura_ * dot.y * (1 + 0.16 * std::sin(21 * u)) + 5 * std::sin(13 * u + 1) / s};
}

double RitmelloStage_vst3::titleHeightScale() const {
  // The title keeps its width whatever the face; a face taller for its width than the one the
  // layout was drawn for would push the letters' tops (and their outlines) past the panel's top
  // edge, so the height is bounded there.
  double reach = 0;  // how far the outlines reach above a dot: half a stroke less the layer's offset
  // The widest layer decides: 17 / 2 − 4.5 = 4. The others reach 2.5 at most.
  for (size_t i = 0; i < 6; ++i) reach = std::max(reach, kTitleLayers[i].width / 2 - kOff[i]);
  const double w = title_.width > 0 ? title_.width : 1;
  const double s = kTitleWidth / w;
  double bound = 1;
  for (const ed::Dot& dot : title_.dots) {
    const double u = dot.x / w;
    const double rise = dot.y * s * (1 + 0.16 * std::sin(21 * u));  // above the baseline at full height
    // The wave is subtracted at full size because deform() does not scale it by altura_. With a
    // reach of 4 and the margin of 2, the room lies between 65 and 75 points.
    const double room = 76 - 5 * std::sin(13 * u + 1) - reach - kTitleMargin;
    // The tightest dot sets the scale: a rise of 80 with room for 70 gives 0.875. The scale never
    // exceeds 1.
    if (rise > room) bound = std::min(bound, room / rise);
  }
  return bound;
}

void RitmelloStage_vst3::anima(double dt, const PercuInfo& info, double strangeness, bool reduce) {
  // The clock runs up to 2.5 times faster at full level, using the level of the previous tick.
  t_ += (1 + 1.5 * nivel_) * dt;
  nivel_ = proximoNivel(nivel_, info.level);
  // Decays before the hits are examined, so a new startle is shown at full strength.
  susto_ *= 0.72;
  for (int s = 0; s < kBatidaCount; ++s) {
    // Any change of the counter gives one full pluck, however many hits came since the last tick.
    if (ja_ && info.hitsSound[s] != visto_[size_t(s)]) {
      forca_[size_t(cordaDe(s))] = 1;
      // The maximum keeps a weaker hit from cutting short a stronger startle that is still fading.
      susto_ = std::max(susto_, sustoDe(s));
    }
    visto_[size_t(s)] = info.hitsSound[s];
  }
  ja_ = true;

  ui::ScopedTransaction transaction;
  pinta(px_.data(), mapas_, sin_, t_, nivel_, strangeness);
  showPixels();

  for (int i = 0; i < kCordas; ++i) {
    double& f = forca_[size_t(i)];
    ui::ShapeLayer& layer = *corda_[size_t(i)];
    // A string at rest keeps its path. The first tick draws even a still one, since its path is
    // empty.
    if (layer.path().isEmpty() || f != 0) {
      const double y0 = 22 + 11.5 * i;
      const double a = reduce ? 0 : 5 * f * std::sin(60 * t_ + i);
      ui::Path p;
      p.moveTo({-5, y0});
      // Strings carry 2, 3 or 4 half waves, by i % 3, so the displacement is zero at both ends.
      for (int n = 1; n <= 52; ++n)
        p.lineTo({1050.0 * n / 52 - 5, y0 + a * std::sin(kPi * (n / 52.0) * (i % 3 + 2))});
      layer.setPath(p);
    }
    f = decai(f);
  }

  const double m = reduce ? 0 : 1;
  const ui::Point g{m * (5 * std::sin(0.5 * t_) - 2), m * (3 * std::sin(0.37 * t_ + 1) + 4)};
  for (size_t k = 0; k < 5; ++k) {
    // Inner discs move up to 1.4 times as far as the outermost, which makes the eye look round.
    const double depth = 1 + 0.1 * double(k);
    ui::AffineTransform tr = ui::AffineTransform::translation(g.x * depth, g.y * depth);
    // Disc 3 is the pupil; a full startle widens it by 40 %, even with reduced motion.
    if (k == 3) tr = tr.scaled(1 + 0.4 * susto_, 1 + 0.4 * susto_);
    iris_[k]->setAffineTransform(tr);
  }
  const double grow = 1 + 0.07 * susto_ * m;
  olho_->setAffineTransform(ui::AffineTransform::scaling(grow, grow));
  const double o = abertura(t_, susto_, nivel_, reduce);
  // At the quiet opening of 0.5 the lids sit at −21.5 and 12.5; at 1 they sit at −36 and 28.
  lid_[1]->setPosition({0, -29 * o - 7});
  lid_[0]->setPosition({0, 31 * o - 3});
}

}  // namespace ritmello::editor
