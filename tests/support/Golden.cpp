/*
 * Compares rendered editor frames with stored PNGs and probes their colours. checkGolden does the
 * comparing or rewriting and returns a result, expectGolden turns that into test expectations, and
 * firstFrame feeds it a freshly opened editor's picture.
 */
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/EditorHost.h"

namespace vorlano::test {

int differingPixels(const ui::Snapshot& a, const ui::Snapshot& b) {
  // One more than all of a's pixels, so a size mismatch exceeds the allowance even when `a` is
  // empty.
  if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 4; ++c) differs = differs || std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 40;
    n += differs;
  }
  return n;
}

GoldenCheck checkGolden(const ui::Snapshot& s, const std::string& path) {
  GoldenCheck check;
  const char* update = std::getenv("VORLANO_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    check.updated = s.writePNG(path);
    // A failed write counts as missing, so an update run cannot pass without its picture.
    check.missing = !check.updated;
    return check;
  }
  const ui::Snapshot golden = ui::Snapshot::readPNG(path);
  check.missing = golden.width == 0;
  check.differing = differingPixels(s, golden);
  // Integer division rounds down: 640 × 480 pixels allow 307 to differ, and a picture under 1000
  // pixels allows none.
  check.allowed = s.width * s.height / 1000;
  return check;
}

void expectGolden(const ui::Snapshot& s, const std::string& path) {
  const GoldenCheck check = checkGolden(s, path);
  EXPECT_FALSE(check.missing) << "no stored picture " << path << " (VORLANO_UPDATE_GOLDEN=1 writes it)";
  EXPECT_TRUE(check.passed()) << path << ": " << check.differing << " pixels differ, " << check.allowed << " allowed";
}

void firstFrame(vorlano::host::Module& module, int width, int height, const std::string& goldenPath,
                ui::Snapshot& frame) {
  EditorHost host(module);
  ASSERT_TRUE(host.ok()) << host.error();
  frame = host.editor().render();
  ASSERT_EQ(frame.width, width);
  ASSERT_EQ(frame.height, height);
  expectGolden(frame, goldenPath);
}

bool near(const Pixel& p, uint32_t rgb, int tolerance) {
  // The mask keeps the lowest byte after the caller's shift: 0xFFF6DC >> 8 is 0xFFF6, which leaves
  // 0xF6 for green.
  auto close = [&](int a, uint32_t b) { return std::abs(a - int(b & 255)) <= tolerance; };
  return p.a == 255 && close(p.r, rgb >> 16) && close(p.g, rgb >> 8) && close(p.b, rgb);
}

int brightest(const Pixel& p) { return std::max({p.r, p.g, p.b}); }

// Scales first, then truncates: x = 10.5 reads column 10 at scale 1 and column 21 at scale 2.
Pixel at(const ui::Snapshot& s, ui::Point p, double scale) { return s.at(int(p.x * scale), int(p.y * scale)); }

int creamIn(const ui::Snapshot& s, const ui::Rect& r, double scale, int tolerance) {
  return count(s, r, [&](const Pixel& p) { return near(p, 0xFFF6DC, tolerance); }, scale);
}

}  // namespace vorlano::test
