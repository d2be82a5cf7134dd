// The test effect's bundle and the points of its panel the editor tests aim at
// (tests/plugins/editor/TestEffectPanel.h has the layout).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/plugins/editor/TestEffectPanel.h"

namespace vorlano::test {

inline Module& testEffect() { return bundleModule(VORLANO_TEST_EFFECT_BUNDLE); }

// The toolkit knob's centre in a frame: (W / 2, H / 2 + 1) from its top left.
inline ui::Point knobCentre(const ui::Rect& frame) { return {frame.midX(), frame.midY() + 1}; }
inline ui::Point middle(const ui::Rect& frame) { return frame.center(); }

inline const ui::Point kGanho = knobCentre(testeditor::kGanhoFrame);
inline const ui::Point kMix = knobCentre(testeditor::kMixFrame);

}  // namespace vorlano::test
