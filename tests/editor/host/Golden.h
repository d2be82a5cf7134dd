// Stored pictures for editor tests: a rendered editor compared with a PNG kept beside the tests,
// within a tolerance, and rewritten instead when VORLANO_UPDATE_GOLDEN=1 is set.
//
// Two pictures differ at a pixel when any of its channels differs by more than 40; anti-aliasing
// and text rasterising may move a few edge pixels between library versions, so a picture passes
// while at most one pixel in a thousand differs. Plain functions; any thread.
#pragma once

#include <string>

#include "platform/ui/image.h"

namespace editortest {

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

}  // namespace editortest
