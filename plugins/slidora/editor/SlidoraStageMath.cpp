/*
 * Computes the plasma's pixels, the ghosts' frames and the title's bent outline, all from the time
 * and trip passed in. The polar maps and the colour table are made once, so paintPlasma() needs no
 * trigonometry or palette arithmetic per pixel. Its index wrapping relies on 4096 sine entries and
 * 1024 colours. titlePath() sends every outline point through titlePoint(), which holds the whole
 * wave.
 */
#include "plugins/slidora/editor/SlidoraStageMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plugins/slidora/editor/SlidoraColours.h"

namespace slidora::editor {

void buildPlasmaMaps(PlasmaMaps& maps) {
  const size_t n = size_t(kPlasmaW) * kPlasmaH;
  maps.radius.assign(n, 0);
  maps.angle.assign(n, 0);
  for (int y = 0; y < kPlasmaH; ++y)
    for (int x = 0; x < kPlasmaW; ++x) {
      // Takes the pixel's centre and scales it to panel points, 2.5 per pixel: x = 0 gives 1.25 -
      // 664 = -662.75.
      const double X = (x + 0.5) * 1000.0 / kPlasmaW - kSwirlX;
      const double Y = (y + 0.5) * 780.0 / kPlasmaH - kSwirlY;
      const size_t i = size_t(y) * kPlasmaW + size_t(x);
      maps.radius[i] = float(std::hypot(X, Y));
      // The angle runs from -0.5 to 0.5 and jumps by one turn left of the centre. paintPlasma()
      // multiplies it by whole numbers, 6 and 3, so no seam shows there.
      maps.angle[i] = float(std::atan2(Y, X) / (2 * std::numbers::pi));
    }
}

std::array<uint32_t, 1024> paletteTable() {
  std::array<uint32_t, 1024> lut{};
  for (int k = 0; k < 1024; ++k) {
    const Rgb c = paletteRgb(k / 1024.0);
    lut[size_t(k)] = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
  }
  return lut;
}

namespace {

// A sine of x turns from the table. x stays far above −4096 for every input the stage makes.
inline float turnSine(const float* sine, float x) noexcept {
  // The whole-turn shift leaves the phase alone, and the double remainder keeps the index in 0 …
  // 4095. A quarter turn, 0.25, reads entry 1024.
  const long k = long(std::floor((x + 4096.0f) * 4096.0f));
  return sine[((k % 4096) + 4096) % 4096];
}

}  // namespace

void paintPlasma(const PlasmaMaps& maps, const float* sine, const uint32_t* lut, double t, double level,
                 double trip, uint32_t* px) noexcept {
  // Maps that were never built are empty and paint nothing; px needs room for n pixels.
  const size_t n = std::min(maps.radius.size(), maps.angle.size());
  // Keeps T small enough for float precision. The wrap does not show, because each speed times
  // 2000 is whole (42, 68 and 110 turns), as is half of 110 in the colour index.
  const float T = float(std::fmod(t, 2000.0));
  const float lv = float(level), tr = float(trip);
  for (size_t i = 0; i < n; ++i) {
    const float g = maps.radius[i], h = maps.angle[i];
    const float m1 = turnSine(sine, 6 * h + (0.0016f * tr + 0.0009f) * g + 0.021f * T);
    // m1 bends this wave's phase and is also added to the result, which serves as the position in
    // the palette.
    const float m2 = turnSine(sine, 0.2f * m1 + 3 * h - 0.0021f * g - 0.034f * T) * (0.1f + 0.1f * lv) +
                     0.0034f * g - 0.055f * T + (0.16f + 0.22f * tr) * m1;
    const float o = turnSine(sine, 3 * m2);
    // Brightness in 256ths, from 204 where o crosses zero up to 256, which leaves a channel of 255
    // unchanged.
    const uint32_t u = uint32_t(256 * (0.8f + 0.2f * std::min(3.5f * std::fabs(o), 1.0f)));
    // Adding 64 moves the index by whole palettes only; the remainders below turn an index of -1
    // into 1023.
    const long index = long(std::floor(1024 * (0.5f * m2 + 0.07f * o + 64)));
    const uint32_t c = lut[((index % 1024) + 1024) % 1024];
    const uint32_t r = (c >> 16 & 255) * u / 256, gg = (c >> 8 & 255) * u / 256, b = (c & 255) * u / 256;
    px[i] = 0xFF000000u | r << 16 | gg << 8 | b;
  }
}

double ghostAmplitude(double level, double trip) noexcept { return 16 * std::min(level, 1.0) + 7 * trip + 5; }

ui::Rect ghostFrame(int h, double t, double level, double trip) noexcept {
  const double amp = ghostAmplitude(level, trip);
  // Higher ghosts swing wider and are larger. The offset of 3k is half the extra width of 6k, so
  // growth stays centred: ghost 6 (k = 7) is 42 wider and starts 21 further left.
  const double k = h + 1;
  const double dx = 0.55 * amp * k * std::cos(0.8 * t + 0.35 * h);
  const double dy = 0.45 * amp * k * std::sin(1.1 * t + 0.35 * h);
  return {kHornFrame.x() + dx - 3 * k, kHornFrame.y() + dy - 2.2 * k, kHornFrame.width() + 6 * k,
          kHornFrame.height() + 4.4 * k};
}

}  // namespace slidora::editor

namespace slidora::editor {

ui::Point titlePoint(double px, double py, double gx, double titleW, double t, double trip) noexcept {
  const double X = px + gx;
  // e runs from 0 to 1 along the title, and a zero width gives 0 instead of a division by zero. v
  // is 0 on the baseline and 1 at 58 units up; subtracting it below turns y downwards. Letters are
  // 0.84 high at the ends and 1.26 in the middle.
  const double e = titleW > 0 ? X / titleW : 0;
  const double v = py / 58;
  return {X + 34 + 5 * std::sin(6 * e + 3 * v + 0.9 * t),
          84 - 58 * (v - 0.5) * (0.84 + 0.42 * std::sin(std::numbers::pi * e)) + (4 + 7 * trip) * std::sin(9 * e - 1.3 * t)};
}

ui::Path titlePath(const std::vector<TitleGlyph>& glyphs, double titleW, double t, double trip) {
  ui::Path out;
  for (const TitleGlyph& g : glyphs) {
    auto map = [&](ui::Point p) { return titlePoint(p.x, p.y, g.x, titleW, t, trip); };
    ui::Point last{}, start{};
    for (const ui::PathElement& e : g.outline.elements()) {
      switch (e.type) {
        case ui::PathElementType::MoveTo:
          out.moveTo(map(e.points[0]));
          // last and start stay in glyph units, because lines are split before the wave is
          // applied.
          last = start = e.points[0];
          break;
        case ui::PathElementType::LineTo:
          // Starts at 1 since the pen is already at `last`: a line from 0 to 40 becomes 10, 20, 30
          // and 40.
          for (int k = 1; k <= 4; ++k)
            out.lineTo(map({last.x + (e.points[0].x - last.x) * k / 4, last.y + (e.points[0].y - last.y) * k / 4}));
          last = e.points[0];
          break;
        case ui::PathElementType::QuadTo:
          out.quadTo(map(e.points[0]), map(e.points[1]));
          last = e.points[1];
          break;
        case ui::PathElementType::CurveTo:
          out.curveTo(map(e.points[0]), map(e.points[1]), map(e.points[2]));
          last = e.points[2];
          break;
        case ui::PathElementType::Close:
          out.close();
          // Closing returns the pen to the contour's start, where a line without a new MoveTo
          // would begin.
          last = start;
          break;
      }
    }
  }
  return out;
}

}  // namespace slidora::editor
