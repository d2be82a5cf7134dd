// Bitmap contexts over caller pixels in the layouts the stages and eyes use, images made from
// them, PNG reading and writing, and the maker's symbol.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>
#include <vector>

#include "tests/platform_ui/ui_test_support.h"
#include "resources/logo/logo_drawing.h"
#include "resources/logo/simbolo_png.h"

namespace ui::test {
namespace {

TEST(Bitmaps, XrgbLittleEndianWordsAreTheCallersPixels) {
  // The stages' layout: 0xFFRRGGBB words written by the caller, read as opaque pixels.
  std::vector<uint32_t> px(4 * 2, 0xFF000000);
  px[0] = 0xFF123456;
  {
    BitmapContext ctx(4, 2, PixelLayout::XRGB32LE, px.data(), 16);
    ASSERT_TRUE(ctx.valid());
    ctx.context().fillRect({3, 0, 1, 1}, Color::rgb(0xFF8000));  // origin bottom left: the last row
    const auto image = ctx.makeImage();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isOpaque());
    const Snapshot s = image->snapshot();
    EXPECT_EQ(s.at(0, 0), (Snapshot::Pixel{0x12, 0x34, 0x56, 255}));
    EXPECT_EQ(s.at(3, 1), (Snapshot::Pixel{0xFF, 0x80, 0x00, 255}));
  }
  EXPECT_EQ(px[7] & 0x00FFFFFF, 0xFF8000u);  // drawn straight into the caller's words
  uint8_t bytes[4];
  std::memcpy(bytes, &px[0], 4);
  EXPECT_EQ(bytes[0], 0x56);  // little-endian: blue first
  EXPECT_EQ(bytes[2], 0x12);
}

TEST(Bitmaps, PremultipliedRgbaBytesComeBackToTheCaller) {
  std::vector<uint8_t> px(2 * 2 * 4, 0);
  {
    BitmapContext ctx(2, 2, PixelLayout::RGBA8Premultiplied, px.data(), 8);
    // Top-left drawing space, as the eye bitmaps use: translate by the height, scale y by −1.
    ctx.context().translate(0, 2);
    ctx.context().scale(1, -1);
    ctx.context().fillRect({0, 0, 1, 1}, Color::rgb(0xFF0000, 0.5));
    EXPECT_EQ(ctx.makeImage()->snapshot().at(0, 0), (Snapshot::Pixel{255, 0, 0, 128}));
  }
  EXPECT_NEAR(px[0], 128, 1);  // R premultiplied
  EXPECT_EQ(px[1], 0);
  EXPECT_NEAR(px[3], 128, 1);  // A
  EXPECT_EQ(px[4 * 3 + 3], 0);  // bottom right untouched
  EXPECT_FALSE(BitmapContext(0, 10, PixelLayout::RGBA8Premultiplied).valid());
  EXPECT_FALSE(BitmapContext(4, 4, PixelLayout::XRGB32LE, px.data(), 7).valid());
}

TEST(Bitmaps, PngBytesRoundTripAndGarbageIsRefused) {
  const uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 64};
  Snapshot s{2, 1, std::vector<uint8_t>(rgba, rgba + 8)};
  const auto png = s.encodePNG();
  const auto image = Image::fromPNG(png.data(), png.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (Size{2, 1}));
  EXPECT_EQ(image->snapshot().at(0, 0), (Snapshot::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image->snapshot().at(1, 0).a, 64);
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(Image::fromPNG(junk, sizeof junk));
  EXPECT_FALSE(Image::fromPNG(png.data(), png.size() / 2));
  EXPECT_FALSE(Image::fromFile("/nonexistent/trombone.png"));
}

// A picture wider or taller than 4096 pixels, or a file larger than the limit, is refused as if
// it were missing; pictures at the limits still load.
TEST(Bitmaps, PngDecodingIsBoundedInSizeAndDimensions) {
  auto png = [](int w, int h) { return Snapshot{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 200)}.encodePNG(); };
  struct Case {
    int w, h;
    bool loads;
  };
  for (const auto& [w, h, loads] : {Case{4096, 1, true}, Case{1, 4096, true}, Case{4097, 1, false}, Case{1, 4097, false}}) {
    const auto bytes = png(w, h);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bool(Image::fromPNG(bytes.data(), bytes.size())), loads) << w << " x " << h;
  }
  // A small picture padded past the limit: the decoder would stop at its end and show it.
  const auto small = png(2, 2);
  const std::string path = (std::filesystem::temp_directory_path() / ("vorlano_big_" + std::to_string(::getpid()) + ".png")).string();
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(small.data()), std::streamsize(small.size()));
    out.close();
    ASSERT_TRUE(Image::fromFile(path));
    std::filesystem::resize_file(path, Image::kMaxPNGBytes + 1);
  }
  EXPECT_FALSE(Image::fromFile(path));
  std::vector<uint8_t> padded(Image::kMaxPNGBytes + 1, 0);
  std::memcpy(padded.data(), small.data(), small.size());
  EXPECT_FALSE(Image::fromPNG(padded.data(), padded.size()));
  EXPECT_TRUE(Image::fromPNG(padded.data(), Image::kMaxPNGBytes));
  std::remove(path.c_str());
}

TEST(Logo, TheEmbeddedSymbolIsA192SquareRgbaPictureWithContent) {
  const auto image = Image::fromPNG(vorlano::kSimboloPNG, vorlano::kSimboloPNGSize);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 192);
  EXPECT_EQ(image->pixelHeight(), 192);
  // Colour type 6 (RGBA) in the header.
  ASSERT_GT(vorlano::kSimboloPNGSize, 26u);
  EXPECT_EQ(vorlano::kSimboloPNG[25], 6);
  const Snapshot s = image->snapshot();
  EXPECT_EQ(s.at(0, 0).a, 0);      // transparent corners
  EXPECT_EQ(s.at(96, 96).a, 255);  // an opaque middle
  std::set<uint32_t> colours;
  int opaque = 0;
  for (int y = 0; y < 192; y += 3)
    for (int x = 0; x < 192; x += 3) {
      const auto p = s.at(x, y);
      opaque += p.a == 255;
      colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
  EXPECT_GT(opaque, 64 * 64 / 2);
  EXPECT_GT(colours.size(), 20u);
  // The build embeds exactly what the drawing makes.
  EXPECT_EQ(vorlano::logo::drawSymbol()->snapshot().rgba, s.rgba);
}

}  // namespace
}  // namespace ui::test
