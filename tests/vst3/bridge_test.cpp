// The bridge linked into the test itself with the test effect, for what a host cannot reach from
// outside a bundle: editor gestures sent through the platform's listener calls (as the editor
// toolkit sends them), an editor class registered for the view, and the bridge's plain helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/vst3/Plug.h"
#include "framework/vst3/StateBlob.h"
#include "framework/vst3/ValueText.h"
#include "platform/ui/view.h"
#include "platform/ui/view_registry.h"
#include "tools/host/libvst3host/Instance.h"

extern "C" Steinberg::IPluginFactory* GetPluginFactory();

namespace {

using namespace vorlano::host;
using vorlano::vst3::Plug;

struct InProcess : ::testing::Test {
  RunLoop loop;
  HostApplication context{&loop};
  HandlerRecorder handler;
  std::unique_ptr<Instance> instance;
  AudioUnit au = nullptr;

  void SetUp() override {
    std::string error;
    instance = Instance::create(*GetPluginFactory(), error);
    ASSERT_NE(instance, nullptr) << error;
    ASSERT_EQ(instance->start(&context, &handler, 48000, 512, sv::kRealtime), sb::kResultOk);
    au = static_cast<Plug&>(instance->component()).audioUnit();
    ASSERT_NE(au, nullptr);
  }
  void TearDown() override {
    loop.pump();
    instance.reset();
  }

  // What an editor control does: gesture notifications around the platform's parameter set.
  void gesture(AudioUnitEventType type, AudioUnitParameterID id) {
    AudioUnitEvent e{};
    e.mEventType = type;
    e.mArgument.mParameter = {au, id, kAudioUnitScope_Global, 0};
    ASSERT_EQ(AUEventListenerNotify(nullptr, nullptr, &e), noErr);
  }
  void set(AudioUnitParameterID id, float value) {
    const AudioUnitParameter p{au, id, kAudioUnitScope_Global, 0};
    ASSERT_EQ(AUParameterSet(nullptr, nullptr, &p, value, 0), noErr);
  }
  std::vector<HostEdit> settle() {
    // Long enough for the listener's coalescing interval to pass and deliver.
    loop.pumpUntil([] { return false; }, std::chrono::milliseconds(80));
    return handler.edits();
  }
};

TEST_F(InProcess, EditorGesturesBecomeHostEdits) {
  gesture(kAudioUnitEvent_BeginParameterChangeGesture, 0);
  set(0, 12.0f);
  gesture(kAudioUnitEvent_EndParameterChangeGesture, 0);
  const std::vector<HostEdit> edits = settle();
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].kind, HostEdit::Begin);
  EXPECT_EQ(edits[1].kind, HostEdit::Perform);
  EXPECT_EQ(edits[1].id, 0u);
  EXPECT_DOUBLE_EQ(edits[1].value, 0.75);  // 12 dB of −24..24
  EXPECT_EQ(edits[2].kind, HostEdit::End);
}

TEST_F(InProcess, APlainSetIsAPerformEditAndFastDragsEndOnTheirLastValue) {
  set(2, 10.0f);  // no gesture: the host still hears the value
  for (float v : {20.0f, 30.0f, 40.0f, 90.0f}) set(2, v);
  const std::vector<HostEdit> edits = settle();
  ASSERT_FALSE(edits.empty());
  EXPECT_LE(edits.size(), 5u);
  for (const HostEdit& e : edits) EXPECT_EQ(e.kind, HostEdit::Perform);
  EXPECT_DOUBLE_EQ(edits.back().value, 0.9);
}

TEST_F(InProcess, ValuesFromTheHostAreNotEchoedBack) {
  instance->controller().setParamNormalized(0, 0.25);
  Block block(64, true);
  block.changes.add(2, 0, 0.5);
  ASSERT_EQ(block.run(instance->processor(), 64), sb::kResultOk);
  EXPECT_TRUE(settle().empty());
}

TEST_F(InProcess, WithoutAHandlerGesturesGoNowhere) {
  instance->controller().setComponentHandler(nullptr);
  EXPECT_EQ(handler.held(), 0);
  gesture(kAudioUnitEvent_BeginParameterChangeGesture, 1);
  set(1, 2.0f);
  EXPECT_TRUE(settle().empty());
}

// An editor class as the toolkit registers one: a panel of fixed size for the unit it was made for.
struct FakePanel final : ui::View {
  static inline void* unit = nullptr;
  static inline int alive = 0;
  explicit FakePanel(void* au) : ui::View(ui::Rect(7, 9, 860.6, 596.2)) {
    unit = au;
    ++alive;
  }
  ~FakePanel() override { --alive; }
};

const bool kPanelRegistered = ui::registerViewClass(
    "TestEffectViewFactory_vst3", [](void* au, ui::Size) { return std::make_shared<FakePanel>(au); });

TEST_F(InProcess, TheViewPlacesTheProductsEditorAtItsFixedSize) {
  ASSERT_TRUE(kPanelRegistered);
  sb::IPlugView* view = instance->controller().createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(FakePanel::alive, 1);
  EXPECT_EQ(FakePanel::unit, au);
  auto window = std::make_shared<ui::View>(ui::Rect(0, 0, 1000, 800));
  EXPECT_EQ(view->attached(window.get(), "HWND"), sb::kResultFalse);
  EXPECT_EQ(view->attached(window.get(), "NSView"), sb::kResultOk);
  ASSERT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(window->subviews()[0]->frame().origin, (ui::Point{0, 0}));  // placed at the origin
  sb::ViewRect rect{};
  ASSERT_EQ(view->getSize(&rect), sb::kResultOk);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 860);
  EXPECT_EQ(rect.bottom, 596);
  sb::ViewRect asked{10, 10, 100, 100};
  ASSERT_EQ(view->checkSizeConstraint(&asked), sb::kResultOk);
  EXPECT_EQ(asked.left, 0);
  EXPECT_EQ(asked.right, 860);
  EXPECT_EQ(asked.bottom, 596);
  EXPECT_EQ(view->removed(), sb::kResultOk);
  EXPECT_TRUE(window->subviews().empty());
  EXPECT_EQ(view->attached(window.get(), "NSView"), sb::kResultOk);
  view->release();  // the last reference takes the editor out of the host's view
  EXPECT_TRUE(window->subviews().empty());
  EXPECT_EQ(FakePanel::alive, 0);
}

TEST(StateBlob, LengthFramingAndLimit) {
  using namespace vorlano::vst3;
  EXPECT_FALSE(stateLengthAcceptable(0));
  EXPECT_TRUE(stateLengthAcceptable(1));
  EXPECT_TRUE(stateLengthAcceptable(4194304));
  EXPECT_FALSE(stateLengthAcceptable(4194305));
  uint8_t head[4];
  encodeStateLength(0x01020304, head);
  EXPECT_EQ(head[0], 0x04);
  EXPECT_EQ(head[3], 0x01);
  EXPECT_EQ(decodeStateLength(head), 0x01020304u);
}

TEST(ParamShape, EdgesOfTheRange) {
  using vorlano::vst3::ParamShape;
  const ParamShape flat{5, 5, 5, kAudioUnitParameterUnit_Generic, false};
  EXPECT_EQ(flat.toNormalized(5), 0.0);  // an empty range divides by nothing
  const ParamShape gain{-24, 24, 0, kAudioUnitParameterUnit_Decibels, false};
  EXPECT_EQ(gain.toPlain(std::nan("")), -24.0);
  EXPECT_EQ(gain.toNormalized(std::nan("")), 0.0);
  EXPECT_EQ(vorlano::vst3::presetIndexFor(0.99, 1), 0);
  EXPECT_EQ(vorlano::vst3::presetIndexFor(1.0, 5), 4);
}

TEST(ValueText, ScanningAndCopying) {
  using namespace vorlano::vst3;
  EXPECT_EQ(scanDecimal(" \t-1.5e2x"), -150.0);
  EXPECT_EQ(scanDecimal("+.5"), 0.5);
  EXPECT_EQ(scanDecimal("--1"), std::nullopt);
  EXPECT_EQ(scanDecimal("1e999"), std::nullopt);
  char16_t field[4];
  copyUtf8ToUtf16("Saída!", field, 4);  // three units fit
  EXPECT_EQ(std::u16string(field), u"Saí");
  copyUtf8ToUtf16("a\xF0\x9F\x8E\xB5", field, 3);  // a pair never split
  EXPECT_EQ(std::u16string(field), u"a");
  copyUtf8ToUtf16("\xFF", field, 4);  // not UTF-8
  EXPECT_EQ(std::u16string(field), u"");
  EXPECT_EQ(utf16ToUtf8(u"Saída"), "Saída");
}

}  // namespace
