// The Ritmello editor's views on a live component instance in a headless window: grid edits as
// the component receives them (and the host's parameter-0 nudge without a gesture), painting and
// erasing along a row, lengthening by a click past the end, value boxes by drag and double
// click, sound arrows with their audition, undo, the panel's buttons and brushes, and a groove
// changed elsewhere reaching the grid without an undo entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/bitmap_context.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/window.h"
#include "plugins/ritmello/RitmelloTables.h"
#include "plugins/ritmello/editor/RitmelloBotao.h"
#include "plugins/ritmello/editor/RitmelloControls.h"
#include "plugins/ritmello/editor/RitmelloGrade.h"
#include "plugins/ritmello/editor/RitmelloPanel.h"
#include "plugins/ritmello/editor/RitmelloStage.h"
#include "tests/support/ComponentHost.h"
#include "tests/support/EditRecorder.h"

extern "C" AudioComponentPlugInInterface* RitmelloFactory(const AudioComponentDescription*);

namespace {

using namespace vorlano::test;
using namespace ritmello;
using namespace ritmello::editor;

AudioComponent ritmelloUnit() {
  static AudioComponent c = registerComponent({kAudioUnitType_MusicDevice, fourCC("RtMl"), fourCC("ToV3"), 0, 0},
                                              CFSTR("VORLANO VST3: Ritmello"), &RitmelloFactory);
  return c;
}

using vorlano::test::kBegin;
using vorlano::test::kEnd;
using vorlano::test::kSet;
// A recorded parameter event without its value: the grid's edits are compared by kind and parameter.
struct Edit {
  AudioUnitEventType kind;
  AudioUnitParameterID id;
  friend bool operator==(const Edit&, const Edit&) = default;
};
constexpr ui::Point kGridOrigin{40, 202};

class RitmelloEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    vorlano::test::drainMainQueue();
    ASSERT_EQ(AudioUnitInitialize(unit.au), noErr);
    events.emplace(unit.au, AudioUnitParameterID(kPanelParams));
    panel = std::make_shared<RitmelloPanel_vst3>(unit.au);
    window = std::make_unique<ui::Window>(ui::Size{1040, 780});
    window->setContentView(panel);
    takeEdits();
  }
  void TearDown() override {
    window.reset();
    panel.reset();
    events.reset();
  }
  std::vector<Edit> takeEdits() {
    std::vector<Edit> out;
    for (const vorlano::test::Edit& e : events->take()) out.push_back({e.kind, e.id});
    return out;
  }
  Groove component() const {
    Groove g{};
    EXPECT_EQ(unit.get(kPropGroove, g), noErr);
    return g;
  }
  void put(const Groove& g) {
    ASSERT_EQ(AudioUnitSetProperty(unit.au, kPropGroove, kAudioUnitScope_Global, 0, &g, sizeof g), noErr);
  }
  // A point of the grid (its own coordinates) in the window.
  ui::Point at(double x, double y) const {
    return window->pointFromTopLeft({kGridOrigin.x + x, kGridOrigin.y + y});
  }
  ui::Point cell(int row, int step) const { return at(246 + 41 * step + 20, 34 * row + 17); }
  void click(ui::Point p, int count = 1) {
    window->mouseDown(p, 0, count);
    window->mouseUp(p);
  }
  double param(AudioUnitParameterID id) const {
    AudioUnitParameterValue v = 0;
    EXPECT_EQ(AudioUnitGetParameter(unit.au, id, kAudioUnitScope_Global, 0, &v), noErr);
    return v;
  }
  RitmelloGrade_vst3& grade() const { return panel->grade(); }

  Unit unit{ritmelloUnit()};
  std::optional<vorlano::test::EditRecorder> events;
  std::shared_ptr<RitmelloPanel_vst3> panel;
  std::unique_ptr<ui::Window> window;
};

TEST_F(RitmelloEditor, FirstRefreshShowsTheComponentsGroove) {
  const Groove g = component();
  EXPECT_TRUE(mesmo(grade().groove(), g));
  EXPECT_EQ(grade().pincel(), 1);
  ASSERT_EQ(panel->pinceis().size(), 8u);
  EXPECT_TRUE(panel->pinceis()[0]->aceso());
  EXPECT_EQ(panel->pinceis()[1]->texto(), "● Forte");
  EXPECT_EQ(panel->pinceis()[7]->texto(), "Apagar");
  EXPECT_EQ(grade().accessibilityLabel(), "Grade do groove, 8 trilhas de até 16 passos");
  EXPECT_EQ(RitmelloGrade_vst3::dica({50, 10}), "Clique para ouvir");
  int pills = 0;
  for (const auto& v : panel->subviews())
    if (auto* p = dynamic_cast<RitmelloPill_vst3*>(v.get())) {
      const std::string label = p->accessibilityLabel();
      if (pills == 0) {
        EXPECT_EQ(label, "Tocar: Parado");
      }
      if (p->param() == 17 && p->index() == 0) {
        EXPECT_EQ(label, "Picote Sem");
      }
      ++pills;
    }
  EXPECT_EQ(pills, 3 + 3 + 5 + 4);
  EXPECT_EQ(RitmelloGrade_vst3::dica({930, 10}),
            "Tamanho da trilha: arraste. Tamanhos diferentes fazem o groove se desencontrar.");
}

TEST_F(RitmelloEditor, PaintingWritesTheGrooveAndNudgesParameterZeroWithoutGesture) {
  Groove g = component();
  std::memset(g.t[2].passo, 0, sizeof g.t[2].passo);
  g.t[2].passos = 16;
  put(g);
  panel->refresh();

  window->mouseDown(cell(2, 1));
  EXPECT_EQ(component().t[2].passo[1], 1);
  window->mouseDragged(cell(2, 4));
  window->mouseDragged(cell(3, 6));  // stays on the row of the mouse-down
  window->mouseUp(cell(3, 6));
  Groove now = component();
  EXPECT_EQ(now.t[2].passo[4], 1);
  EXPECT_EQ(now.t[2].passo[6], 1);
  EXPECT_TRUE(std::memcmp(&now.t[3], &g.t[3], sizeof g.t[3]) == 0);
  for (const Edit& e : takeEdits()) EXPECT_EQ(e, (Edit{kSet, 0}));

  // A drag that starts on a painted cell with the same brush erases along the row.
  window->mouseDown(cell(2, 4));
  window->mouseDragged(at(246 - 30, 34 * 2 + 10));  // left of the first cell: still step 0
  window->mouseUp(cell(2, 0));
  now = component();
  EXPECT_EQ(now.t[2].passo[4], 0);
  EXPECT_EQ(now.t[2].passo[0], 0);
  EXPECT_EQ(now.t[2].passo[1], 1);
  EXPECT_EQ(grade().undoDepth(), 2u);
}

TEST_F(RitmelloEditor, ClickPastTheEndLengthensAndDragsNeverDo) {
  Groove g = component();
  g.t[0].passos = 8;
  for (int k = 0; k < 16; ++k) g.t[0].passo[k] = uint8_t(k >= 8 ? 3 : 0);
  put(g);
  panel->refresh();
  panel->pega(5);
  window->mouseDown(cell(0, 12));
  window->mouseDragged(cell(0, 14));
  window->mouseUp(cell(0, 14));
  const Groove now = component();
  EXPECT_EQ(now.t[0].passos, 13);
  EXPECT_EQ(now.t[0].passo[12], 5);
  EXPECT_EQ(now.t[0].passo[11], 3);
  EXPECT_EQ(now.t[0].passo[14], 3);
}

TEST_F(RitmelloEditor, ValueBoxesDragAndReset) {
  // Volume: a double click sets 80 and the drag goes on from there.
  const ui::Point vol = at(215, 17);
  window->mouseDown(vol, 0, 2);
  window->mouseDragged({vol.x, vol.y + 10});
  window->mouseUp({vol.x, vol.y + 10});
  EXPECT_EQ(component().t[0].volume, 90);
  // Pitch: 60 points up from 0 is +12, 200 is the limit.
  const ui::Point tom = at(165, 34 + 17);
  window->mouseDown(tom, 0, 2);
  window->mouseDragged({tom.x, tom.y + 60});
  EXPECT_EQ(component().t[1].tom, 12);
  window->mouseDragged({tom.x, tom.y + 200});
  window->mouseUp({tom.x, tom.y + 200});
  EXPECT_EQ(component().t[1].tom, 24);
  // Length: a double click gives 16.
  Groove g = component();
  g.t[2].passos = 5;
  put(g);
  panel->refresh();
  click(at(930, 34 * 2 + 17), 2);
  EXPECT_EQ(component().t[2].passos, 16);
}

TEST_F(RitmelloEditor, ArrowsChangeTheSoundAndTheNameOnlyAuditions) {
  Groove g = component();
  g.t[4].batida = 0;
  put(g);
  panel->refresh();
  const size_t depth = grade().undoDepth();
  click(at(30, 34 * 4 + 17));
  EXPECT_EQ(component().t[4].batida, 15);
  EXPECT_EQ(grade().undoDepth(), depth + 1);
  click(at(80, 34 * 4 + 17));
  EXPECT_EQ(grade().undoDepth(), depth + 1);
  click(at(130, 34 * 4 + 17));
  EXPECT_EQ(component().t[4].batida, 0);
}

TEST_F(RitmelloEditor, UndoSkipsUnchangedEntriesAndButtonsAct) {
  const Groove before = component();
  auto& buttons = panel->botoes();
  ASSERT_EQ(buttons.size(), 4u);
  click(window->pointFromTopLeft(buttons[0]->frame().center()));  // GROOVE NOVO
  click(window->pointFromTopLeft(buttons[0]->frame().center()));
  click(at(215, 17));  // a click on a value box: an undo entry of an unchanged groove
  click(window->pointFromTopLeft(buttons[2]->frame().center()));  // Desfazer
  click(window->pointFromTopLeft(buttons[2]->frame().center()));
  EXPECT_TRUE(mesmo(component(), before));

  // Limpar empties every step, beyond the lengths too, and keeps the rest.
  click(window->pointFromTopLeft(buttons[3]->frame().center()));
  const Groove clear = component();
  for (int r = 0; r < kTrackCount; ++r) {
    EXPECT_EQ(clear.t[r].batida, before.t[r].batida);
    EXPECT_EQ(clear.t[r].passos, before.t[r].passos);
    EXPECT_EQ(clear.t[r].volume, before.t[r].volume);
    for (int k = 0; k < kMaxSteps; ++k) EXPECT_EQ(clear.t[r].passo[k], 0);
  }
  click(window->pointFromTopLeft(buttons[2]->frame().center()));
  EXPECT_TRUE(mesmo(component(), before));
}

TEST_F(RitmelloEditor, RandomiserSendsSixteenGesturesAndLeavesPlayModeSpeedAndVolume) {
  const double tocar = param(0), speed = param(1), volume = param(18);
  panel->surta();
  const std::vector<Edit> got = takeEdits();
  std::vector<Edit> want;
  for (AudioUnitParameterID id = 2; id <= 17; ++id) {
    want.push_back({kBegin, id});
    want.push_back({kSet, id});
    want.push_back({kEnd, id});
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(param(0), tocar);
  EXPECT_EQ(param(1), speed);
  EXPECT_EQ(param(18), volume);
}

TEST_F(RitmelloEditor, BrushChoiceAndGrooveChangedElsewhere) {
  panel->pega(0);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(panel->pinceis()[i]->aceso(), i == 7) << i;
  const size_t depth = grade().undoDepth();
  Groove g = component();
  g.t[6].volume = 33;
  put(g);
  panel->refresh();
  EXPECT_EQ(grade().groove().t[6].volume, 33);
  EXPECT_EQ(grade().undoDepth(), depth);
}

TEST_F(RitmelloEditor, StageFirstTickOnlyRecordsThenHitsPluckAndStartle) {
  RitmelloStage_vst3 stage({0, 0, 1040, 780});
  stage.prepare();
  PercuInfo info{};
  info.step = -1;
  for (uint32_t& h : info.hitsSound) h = 7;
  stage.anima(0, info, 0, false);
  for (double f : stage.forca()) EXPECT_EQ(f, 0);
  EXPECT_EQ(stage.susto(), 0);
  info.hitsSound[4] += 1;
  stage.anima(1.0 / 30, info, 0, false);
  EXPECT_EQ(stage.forca()[1], 0.82);  // plucked, then one tick of decay
  EXPECT_EQ(stage.susto(), 1.0);
  info.hitsSound[15] += 1;
  stage.anima(1.0 / 30, info, 0, false);
  EXPECT_EQ(stage.forca()[5], 0.82);
  EXPECT_NEAR(stage.susto(), 0.72, 1e-12);  // the earlier fright fades; the half one is smaller
}

}  // namespace

namespace {

// The stage's layers drawn on their own, unclipped, into a bitmap reaching `margin` points past
// every edge of the panel, with the pixel field left out: what of them lies outside the panel.
ui::Snapshot stageLayersBeyondThePanel(RitmelloStage_vst3& stage, double margin) {
  const ui::Rect b = stage.bounds();
  ui::BitmapContext bitmap(int(b.width() + 2 * margin), int(b.height() + 2 * margin),
                           ui::PixelLayout::ARGB32LEPremultiplied);
  stage.rootLayer()->setMasksToBounds(false);
  stage.backLayer()->setHidden(true);
  bitmap.context().translate(margin, margin);  // the backing layer's space: y up from the bottom
  stage.layer()->render(bitmap.context());
  stage.backLayer()->setHidden(false);
  stage.rootLayer()->setMasksToBounds(true);
  return bitmap.makeImage()->snapshot();
}

// Whatever face stands in for the title's, the title keeps its 650-point width and every
// outline of it stays below the panel's top edge.
TEST(RitmelloStageTitle, InkStaysInsideThePanelAtItsFullWidth) {
  RitmelloStage_vst3 stage({0, 0, 1040, 780});
  stage.prepare();
  constexpr int kMargin = 120;
  const ui::Snapshot s = stageLayersBeyondThePanel(stage, kMargin);
  int above = 0, left = s.width, right = 0, cream = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const auto p = s.at(x, y);
      if (p.a == 0) continue;
      if (y < kMargin) ++above;
      // The cream face of the letters, in the band of the title.
      if (y >= kMargin && y < kMargin + 140 && p.a == 255 && p.r > 240 && p.g > 230 && p.b > 200 && p.b < 235) {
        ++cream;
        left = std::min(left, x - kMargin), right = std::max(right, x - kMargin);
      }
    }
  EXPECT_EQ(above, 0) << "ink above the panel's top edge";
  EXPECT_GT(cream, 8000) << "the title's face";
  // From the pen's start at 32 to its end 650 points on, less the letters' side bearings.
  EXPECT_GE(left, 32);
  EXPECT_LE(right, 32 + 650);
  EXPECT_GT(right - left, 610);
}

}  // namespace
