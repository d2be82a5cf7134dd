/*
 * Works on RGBA bytes, four to a pixel. The check reads the environment first: when updating it
 * writes the picture and returns before anything is read or compared.
 */
#include "tests/editor/host/Golden.h"

#include <cstdlib>

namespace editortest {

int differingPixels(const ui::Snapshot& a, const ui::Snapshot& b) {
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
    check.missing = !check.updated;
    return check;
  }
  const ui::Snapshot golden = ui::Snapshot::readPNG(path);
  check.missing = golden.width == 0;
  check.differing = differingPixels(s, golden);
  // Integer division: 600 × 420 allows 252 pixels, and a picture under 1000 pixels allows none.
  check.allowed = s.width * s.height / 1000;
  return check;
}

}  // namespace editortest
