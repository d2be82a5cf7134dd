// Stored pictures for editor tests: a rendered editor compared with a PNG kept beside the tests,
// within a tolerance, and rewritten instead when VORLANO_UPDATE_GOLDEN=1 is set; and the probes
// that check the facts of a picture (colours at points, pixels of a kind inside a box).
//
// Two pictures differ at a pixel when any of its channels differs by more than 40; anti-aliasing
// and text rasterising may move a few edge pixels between library versions, so a picture passes
// while at most one pixel in a thousand differs. Plain functions; any thread, except firstFrame
// (main thread).
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "tools/host/libvst3host/Module.h"

namespace vorlano::test {

using Pixel = ui::Snapshot::Pixel;

// Pixels that differ (see above); more than all of them when the sizes differ.
int differingPixels(const ui::Snapshot& a, const ui::Snapshot& b);

struct GoldenCheck {
  bool updated = false;  // VORLANO_UPDATE_GOLDEN=1: the picture was written
  bool missing = false;  // no stored picture could be read
  int differing = 0;
  int allowed = 0;
  bool passed() const { return updated || (!missing && differing <= allowed); }
};

// Compares `s` with the PNG at `path`, or writes it there when updating.
GoldenCheck checkGolden(const ui::Snapshot& s, const std::string& path);
// The same as a test's expectation: the stored picture exists and `s` matches it.
void expectGolden(const ui::Snapshot& s, const std::string& path);

// Opens an editor of the module's class at its defaults (tests/support/EditorHost.h), and
// expects its first frame `width` × `height` pixels and like the stored picture at `goldenPath`;
// `frame` receives it for the probes. Wrap in ASSERT_NO_FATAL_FAILURE.
void firstFrame(vorlano::host::Module& module, int width, int height, const std::string& goldenPath,
                ui::Snapshot& frame);

// ---- probes; points and rectangles in the panel's points from its top left, drawn at `scale` ----

// An opaque pixel within `tolerance` per channel of the colour written 0xRRGGBB.
bool near(const Pixel& p, uint32_t rgb, int tolerance = 12);
int brightest(const Pixel& p);
Pixel at(const ui::Snapshot& s, ui::Point p, double scale = 1);

// Pixels inside `r` for which `test` holds.
template <class Test>
int count(const ui::Snapshot& s, const ui::Rect& r, Test test, double scale = 1) {
  int n = 0;
  for (int y = int(r.minY() * scale); y < int(r.maxY() * scale); ++y)
    for (int x = int(r.minX() * scale); x < int(r.maxX() * scale); ++x) n += test(s.at(x, y));
  return n;
}
// Pixels inside `r` that are nearly cream (0xFFF6DC), the colour of the panels' texts.
int creamIn(const ui::Snapshot& s, const ui::Rect& r, double scale = 1, int tolerance = 24);

}  // namespace vorlano::test
