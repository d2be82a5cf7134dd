#include "plugins/umbravel/editor/UmbravelStage.h"

#include <cmath>
#include <optional>

#include "platform/ui/bitmap_context.h"
#include "platform/ui/graphics_context.h"

#include "framework/editor/StageLayers.h"

namespace umbravel::editor {

namespace {

namespace ed = vorlano::editor;

constexpr char kTitle[] = "UMBRAVEL";
// The title picture's pixels per point: the finest backing scale a display has.
constexpr double kTitleScale = 2;
constexpr double kSpaceAdvance = 22;

constexpr uint32_t kNight = 0x1A0533;
constexpr uint32_t kCream = 0xFFF6DC;
constexpr uint32_t kInk = 0x071E2B;
constexpr uint32_t kBoxFill = 0x0A2A38;
constexpr uint32_t kBoxRim = 0x16C7B0;

ui::Color rgb(uint32_t c) { return ui::Color::rgb(c); }

// The eye: a dark disc, the cream iris container, five iris circles and two lids.
constexpr double kEyeRadius = 40;
constexpr double kIrisRadius = 39;
struct Circle {
  double radius;
  ui::Point centre;
};
constexpr Circle kIrisCircles[5] = {{27, {0, 0}}, {23, {0, 0}}, {17, {0, 0}}, {11, {0, 0}}, {4.5, {7, -7}}};
constexpr uint32_t kUpperLid = 0x2BB5A0;
constexpr uint32_t kLowerLid = 0x1A8C86;

// A lid: from (−60, a) down to the eye line, a curve sagging through (0, 14), and back to (60, a).
ui::Path lidPath(double a) {
  ui::Path p;
  p.moveTo({-60, a});
  p.lineTo({-60, 0});
  p.quadTo({0, 14}, {60, 0});
  p.lineTo({60, a});
  p.close();
  return p;
}

// The boxes behind the controls, each drawn as a wide dark rim, a coloured rim and a dark face.
constexpr ui::Rect kBoxes[2] = {{560, 100, 316, 324}, {24, 442, 852, 214}};
constexpr double kBoxRadius = 28;

// The title layers, back to front: a wide dark shadow, violet, pink and teal copies stepping up
// to a dark outline and the cream face (filled only).
struct TitleLayer {
  uint32_t colour;
  std::optional<double> width;
};
constexpr TitleLayer kTitleLayers[6] = {
    {kNight, 17}, {0x7A2BE0, 5}, {0xFF1E8C, 5}, {0x16C7B0, 5}, {kNight, 5}, {kCream, std::nullopt},
};

// The title never changes: its six layers (thousands of points, strokes up to 17 points wide)
// are drawn once into a picture of `area` (rounded out to whole points) at kTitleScale pixels per
// point, shown in place of them, rather than stroked anew on every render of the panel.
std::shared_ptr<ui::Image> drawTitle(const ui::Layer& layers, ui::Rect& area) {
  area = {std::floor(area.x()), std::floor(area.y()), std::ceil(area.maxX()) - std::floor(area.x()),
          std::ceil(area.maxY()) - std::floor(area.y())};
  ui::BitmapContext bitmap(int(area.width() * kTitleScale), int(area.height() * kTitleScale),
                           ui::PixelLayout::ARGB32LEPremultiplied);
  if (!bitmap.valid()) return nullptr;
  ui::GraphicsContext& ctx = bitmap.context();
  ctx.translate(0, area.height() * kTitleScale);
  ctx.scale(kTitleScale, -kTitleScale);
  ctx.translate(-area.x(), -area.y());
  layers.render(ctx);
  return bitmap.makeImage();
}

}  // namespace

void UmbravelStage_vst3::prepare() {
  prepareLayers();
  prepareBitmap(kVortexW, kVortexH);
  buildVortexMaps(maps_);
  prepareEye();
  prepareBoxes();
  prepareTitleLayers();
}

void UmbravelStage_vst3::prepareEye() {
  olho_ = ui::Layer::make();
  olho_->setPosition(kVortexCentre);
  root_->addSublayer(olho_);
  ui::Path disc;
  disc.addOval({-kEyeRadius, -kEyeRadius, 2 * kEyeRadius, 2 * kEyeRadius});
  ed::shapeLayer(*olho_, rgb(kNight), rgb(kNight), 7)->setPath(disc);

  auto container = ui::Layer::make();
  container->setBounds({-kIrisRadius, -kIrisRadius, 2 * kIrisRadius, 2 * kIrisRadius});
  container->setPosition({0, 0});
  container->setCornerRadius(kIrisRadius);
  container->setMasksToBounds(true);
  container->setBackgroundColor(rgb(kCream));
  olho_->addSublayer(container);
  const uint32_t fills[5] = {kInk, kPaletas[1][4], kPaletas[1][1], kInk, 0xFFFFFF};
  for (size_t k = 0; k < iris_.size(); ++k) {
    ui::Path circle;
    circle.addCircle(kIrisCircles[k].centre, kIrisCircles[k].radius);
    iris_[k] = ed::shapeLayer(*container, rgb(fills[k]), std::nullopt, 0);
    iris_[k]->setPath(circle);
  }
  lid_[1] = ed::shapeLayer(*container, rgb(kLowerLid), rgb(kNight), 4);
  lid_[1]->setPath(lidPath(120));
  lid_[0] = ed::shapeLayer(*container, rgb(kUpperLid), rgb(kNight), 4);
  lid_[0]->setPath(lidPath(-120));

  ed::shapeLayer(*olho_, std::nullopt, rgb(kCream), 2.5)->setPath(disc);
}

void UmbravelStage_vst3::prepareBoxes() {
  for (const ui::Rect& box : kBoxes) {
    ui::Path shape;
    shape.addRoundedRect(box, kBoxRadius);
    ed::shapeLayer(*root_, std::nullopt, rgb(kBoxFill), 15)->setPath(shape);
    ed::shapeLayer(*root_, std::nullopt, rgb(kBoxRim), 8)->setPath(shape);
    ed::shapeLayer(*root_, rgb(kBoxFill), rgb(kBoxFill), 3)->setPath(shape);
  }
}

void UmbravelStage_vst3::prepareTitleLayers() {
  title_ = ed::layoutTitle(kTitle, ed::FontGlyphs(ed::titleFont()), kSpaceAdvance);
  letters_.clear();
  ui::Layer holder;  // the six layers' superlayer while they are drawn into the picture
  std::optional<ui::Rect> area;
  for (size_t i = 0; i < std::size(kTitleLayers); ++i) {
    const TitleLayer& l = kTitleLayers[i];
    const std::optional<ui::Color> stroke =
        l.width ? std::optional<ui::Color>(rgb(l.colour)) : std::optional<ui::Color>();
    auto layer = ed::shapeLayer(holder, rgb(l.colour), stroke, l.width.value_or(0));
    layer->setPath(umbravelTitlePath(title_, kTitleOffsets[i]));
    const double reach = l.width.value_or(0) / 2 + 1;
    const ui::Rect drawn = layer->path().controlPointBounds().insetBy(-reach, -reach);
    if (!layer->path().isEmpty()) area = area ? area->unionWith(drawn) : drawn;
    letters_.push_back(std::move(layer));
  }
  titleArt_ = ui::Layer::make();
  root_->addSublayer(titleArt_);
  if (area) {
    ui::Rect r = *area;
    std::shared_ptr<ui::Image> picture = drawTitle(holder, r);
    titleArt_->setFrame(r);
    titleArt_->setContents(std::move(picture));
  }
  holder.removeAllSublayers();
}

void UmbravelStage_vst3::paint() noexcept {
  if (px_.size() < size_t(kVortexW) * kVortexH || maps_.raio.size() < px_.size()) return;
  paintVortex(maps_, v_, sin_.data(), px_.data());
}

void UmbravelStage_vst3::tick(double dt, const Quadro& quadro) {
  if (!settled_) {
    settleColours(v_, quadro);
    settled_ = true;
  }
  advanceVortex(v_, dt, quadro);
  ui::ScopedTransaction transaction;
  paint();
  showPixels();
  moveEye(quadro);
}

void UmbravelStage_vst3::moveEye(const Quadro& quadro) {
  if (!olho_) return;
  const double s = eyeScale(v_.nivel, v_.tam);
  olho_->setAffineTransform(ui::AffineTransform::scaling(s, s));
  const ui::Point d = irisWander(v_.enjoo, v_.t, quadro.calm);
  for (size_t k = 0; k < iris_.size(); ++k) {
    const ui::AffineTransform move = ui::AffineTransform::translation(d.x * kIrisDepth[k], d.y * kIrisDepth[k]);
    if (k == 3) {
      const double p = pupilScale(v_.nivel);
      iris_[k]->setAffineTransform(ui::AffineTransform::scaling(p, p).concat(move));
    } else {
      iris_[k]->setAffineTransform(move);
    }
  }
  const uint32_t* row = kPaletas[paletteRoom(quadro.room)];
  iris_[1]->setFillColor(rgb(row[4]));
  iris_[2]->setFillColor(rgb(row[1]));
  const Lids lids = lidPositions(v_.nivel, blinkOpenness(v_.t, quadro.calm));
  lid_[0]->setPosition(lids.upper);
  lid_[1]->setPosition(lids.lower);
}

}  // namespace umbravel::editor
