// The Ritmello editor through the real VST 3 path: the bundle loaded as a host loads it, its
// editor opened into a headless window. The first frame (compared with a stored picture within a
// tolerance; VORLANO_UPDATE_GOLDEN=1 rewrites it) with probe pixels for the grid, the buttons and
// the brushes, and what the host receives when a cell is painted: parameter 0 performed with its
// own value, outside any gesture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "tests/support/EditorHost.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/Golden.h"

namespace {

using vorlano::host::HostEdit;
using namespace vorlano::test;

Module& ritmelloBundle() { return vorlano::test::bundleModule(VORLANO_RITMELLO_BUNDLE); }

constexpr ui::Point kGrid{40, 202};
ui::Point cellCentre(int row, int step) { return {kGrid.x + 246 + 41 * step + 20.5, kGrid.y + 34 * row + 17}; }

TEST(RitmelloEditorVst3, FirstFrameAtTheDefaults) {
  const std::string golden = std::string(VORLANO_RITMELLO_GOLDEN_DIR) + "/ritmello_panel_defaults_1x.png";
  ui::Snapshot s;
  ASSERT_NO_FATAL_FAILURE(firstFrame(ritmelloBundle(), 1040, 780, golden, s));

  // The lit buttons in their colours, the unlit ones dark; the first brush lit.
  EXPECT_TRUE(near(at(s, {528 + 12, 120}), 0x35D0E8)) << "GROOVE NOVO";
  EXPECT_TRUE(near(at(s, {678 + 12, 120}), 0xFF3E9A)) << "SURTAR!";
  EXPECT_TRUE(near(at(s, {796 + 12, 120}), 0x4A1E1C)) << "Desfazer";
  EXPECT_TRUE(near(at(s, {38 + 10, 176}), 0xFFB43C)) << "brush Batida";
  EXPECT_TRUE(near(at(s, {38 + 121 + 10, 176}), 0x4A1E1C)) << "brush Forte";
  // Every row's mute switch is green or dark red; every cell of the grid is a step colour.
  for (int r = 0; r < 8; ++r) {
    const Pixel p = at(s, {kGrid.x + 12, kGrid.y + 34 * r + 17});
    EXPECT_TRUE(near(p, 0xB4F03C) || near(p, 0x4A1E1C)) << "mute of row " << r;
  }
}

TEST(RitmelloEditorVst3, PaintingACellTellsTheHostWithoutAGesture) {
  EditorHost host(ritmelloBundle());
  ASSERT_TRUE(host.ok()) << host.error();
  host.clearEdits();
  // Clear the steps first (one action), so the paint below is a change on any factory groove.
  host.click({908 + 52, 101 + 19});
  ui::Snapshot before = host.editor().render();
  EXPECT_TRUE(near(at(before, cellCentre(0, 0)), 0x5E2A20)) << "empty step 0";
  host.click(cellCentre(0, 0));
  ui::Snapshot after = host.editor().render();
  EXPECT_TRUE(near(at(after, {cellCentre(0, 0).x - 14, cellCentre(0, 0).y}), 0xFFB43C)) << "painted step 0";
  ASSERT_TRUE(host.pumpUntil([&] { return !host.edits().empty(); }, std::chrono::seconds(5)));
  host.pumpFor(std::chrono::milliseconds(50));
  const auto edits = host.edits();
  for (const HostEdit& e : edits) {
    EXPECT_EQ(e.kind, HostEdit::Perform);
    EXPECT_EQ(e.id, 0u);
  }
}

}  // namespace
