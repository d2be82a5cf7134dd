// The Umbravel editor's views on a live component instance in a headless window: the layout and
// its texts, the first tick, the pill of the user's own recording with and without a recording,
// the recording target (the chooser, drops of audio and other files, an import the component
// refuses), the randomiser's gestures and the stage as the panel drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/editor/KnobMath.h"
#include "platform/ui/open_panel.h"
#include "platform/ui/run_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/workspace.h"
#include "plugins/umbravel/editor/UmbravelFreak.h"
#include "plugins/umbravel/editor/UmbravelKnob.h"
#include "plugins/umbravel/editor/UmbravelLayout.h"
#include "plugins/umbravel/editor/UmbravelOpen.h"
#include "plugins/umbravel/editor/UmbravelPanel.h"
#include "plugins/umbravel/editor/UmbravelPill.h"
#include "plugins/umbravel/editor/UmbravelStage.h"
#include "plugins/umbravel/editor/UmbravelViewFactory.h"
#include "platform/ui/x11/xdnd.h"
#include "tests/support/EditRecorder.h"
#include "tests/support/fake_choosers.h"
#include "tests/support/xdnd_source.h"
#include "tests/support/xvfb.h"
#include "tests/umbravel/fixtures.h"
#include "tests/umbravel/umbravel_host.h"

namespace {

using namespace umbravel::editor;
using umbravel::kLugar;

using vorlano::test::Edit;
using vorlano::test::kBegin;
using vorlano::test::kEnd;
using vorlano::test::kSet;

// The one gesture an import that the component took sends: room 0 selected inside it.
const std::vector<Edit> kImportGesture = {{kBegin, 0, 0}, {kSet, 0, 0}, {kEnd, 0, 0}};

// A test works through real window events and then looks at three places: the edits the recorder
// caught, the component's own status, and what the panel shows. The last two may differ until
// tick() runs, because the panel picks up the component's state on its refresh.
class UmbravelEditor : public ::testing::Test {
 protected:
  // The queue is drained before anything is created, so that work left over from before does not
  // run into this test. The recorder is attached before open(), so edits sent while the panel is
  // being built would be recorded too; tests that compare edits therefore call takeEdits() first
  // and drop the result.
  void SetUp() override {
    vorlano::test::drainMainQueue();
    ASSERT_EQ(AudioUnitInitialize(unit.au), noErr);
    events.emplace(unit.au, umbravel::kParamCount);
    open();
  }
  // The responder and the reduced-motion setting belong to the process, not to the fixture, and
  // would carry over into the next test. A responder may also hold references to locals of the
  // test body, which are gone by now. The window goes before the panel it shows, and both go
  // before the recorder.
  void TearDown() override {
    ui::OpenPanel::setResponder(nullptr);
    window.reset();
    panel.reset();
    events.reset();
    ui::setAccessibilityDisplayShouldReduceMotion(false);
  }

  void open() {
    panel = std::make_shared<UmbravelPanel_vst3>(unit.au);
    window = std::make_unique<ui::Window>(kPanelSize);
    window->setContentView(panel);
  }
  // One refresh interval of the run loop is meant to give one step of the panel: the
  // reduced-motion test counts on three calls advancing the stage by three steps of 0.04 s.
  void tick() { ui::RunLoop::main().runFor(vorlano::editor::kRefreshInterval); }
  std::vector<Edit> takeEdits() { return events->take(); }
  // The centre of a view's frame, in window coordinates (the panel is at the window's origin).
  ui::Point centreOf(const ui::View& v) const { return window->pointFromTopLeft(v.frame().center()); }
  // The press goes through the window's hit testing instead of straight to the view, so a view
  // covering the control would make the test fail. The position comes from frame(), which is in
  // the parent's coordinates: use this for direct subviews of the panel only.
  void click(const ui::View& v) {
    window->mouseDown(centreOf(v));
    window->mouseUp(centreOf(v));
  }
  // A drag of `files` entering over the knob row and dropped there.
  ui::DragOperation enter(std::vector<std::string> files) {
    ui::Pasteboard pb;
    pb.fileURLs = std::move(files);
    // The point lies in the "Espera" knob (x 206.4 to 368.8, y 544 to 648), well away from the
    // recording target at y 378 to 420. Accepting a drag here shows that the panel as a whole
    // takes files.
    return window->dragEnter(window->pointFromTopLeft({300, 600}), pb);
  }
  // Uses the same point as enter() and carries no files of its own: the drag has to be entered
  // first.
  bool drop() { return window->dragDrop(window->pointFromTopLeft({300, 600})); }
  // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
  // returning void.
  std::string writeClap(const std::string& name, fixtures::Clap clap = {}) {
    EXPECT_TRUE(dir.write(name, clap));
    return (dir.path / name).string();
  }
  // Asks the component directly instead of reading the panel's copy, so a test can tell a finished
  // import from one the panel has already shown.
  umbravel::EstadoLugar status() const {
    uint8_t bytes[umbravel::kEstadoBytes];
    EXPECT_EQ(unit.get(umbravel::kPropEstado, bytes), noErr);
    return umbravel::readEstado(bytes);
  }

  // Members are destroyed in reverse order of declaration, so the folder and the component outlive
  // the recorder, the panel and the window that are declared after them. Keep new members that use
  // `unit` below it.
  fixtures::Folder dir;
  vorlano::test::Reverb unit;
  // Optional because it can only be built in SetUp(), once the component is initialised.
  std::optional<vorlano::test::EditRecorder> events;
  std::shared_ptr<UmbravelPanel_vst3> panel;
  std::unique_ptr<ui::Window> window;
};

// ---- layout -----------------------------------------------------------------------------------------

TEST_F(UmbravelEditor, FactoryMakesTheFixedSizePanel) {
  UmbravelViewFactory_vst3 factory;
  EXPECT_EQ(factory.description(), "Umbravel");
  EXPECT_EQ(factory.interfaceVersion(), 0u);
  // The preferred size of 100 by 100 is deliberately different from the panel's: the view must
  // come back at 900 by 680 regardless.
  const auto view = factory.uiViewForAudioUnit(unit.au, {100, 100});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 900, 680}));
  EXPECT_TRUE(view->isFlipped());
  EXPECT_EQ(view->registeredDraggedTypes(), std::vector<ui::PasteboardType>{ui::PasteboardType::FileURL});
}

TEST_F(UmbravelEditor, LayoutFromBackToFront) {
  const auto& v = panel->subviews();
  // In order: stage, randomiser, recording target, the three upper knobs, the two direction pills,
  // the eight room pills, the five knobs of the lower row and the badge. That makes 22 views, so
  // the last index is 21.
  ASSERT_EQ(v.size(), 1u + 1u + 1u + 3u + 2u + 8u + 5u + 1u);
  EXPECT_EQ(v[0].get(), &panel->stage());
  EXPECT_EQ(v[0]->frame(), (ui::Rect{0, 0, 900, 680}));
  EXPECT_EQ(v[1].get(), &panel->freak());
  EXPECT_EQ(v[1]->frame(), (ui::Rect{660, 28, 136, 46}));
  EXPECT_EQ(v[1]->accessibilityLabel(), "Surtar: sortear um som novo");
  EXPECT_EQ(v[2].get(), &panel->target());
  EXPECT_EQ(v[2]->frame(), (ui::Rect{104, 378, 360, 42}));

  struct KnobCase {
    AudioUnitParameterID param;
    const char* label;
    uint32_t tint;
    double radius;
    ui::Rect frame;
    const char* text;  // at the defaults
  };
  // The lower row divides the width from x 44 to 856 into five equal frames: 812 / 5 = 162.4, so
  // the second starts at 44 + 162.4 = 206.4.
  const KnobCase knobs[8] = {
      {1, "Tamanho", 0xFFD000, 50, {572, 116, 180, 226}, "100%"},
      {9, "Mix", 0xFF1E8C, 27, {756, 114, 106, 112}, "30%"},
      {6, "Enjoo", 0xB4F03C, 27, {756, 232, 106, 112}, "0%"},
      {2, "Cauda", 0x16C7B0, 25, {44, 544, 162.4, 104}, "100%"},
      {3, "Espera", 0x35B0FF, 25, {206.4, 544, 162.4, 104}, "0 ms"},
      {7, "Largura", 0xB48CFF, 25, {368.8, 544, 162.4, 104}, "100%"},
      {4, "Corta grave", 0xFF7A3D, 25, {531.2, 544, 162.4, 104}, "60 Hz"},
      {5, "Tom", 0xFFD000, 25, {693.6, 544, 162.4, 104}, "12,0 kHz"},
  };
  // Knobs are not contiguous among the subviews: the ten pills take indices 6 to 15, between the
  // third knob and the fourth. A view inserted earlier in the panel shifts these numbers and the 6
  // + i used for the pills.
  const size_t knobAt[8] = {3, 4, 5, 16, 17, 18, 19, 20};
  ASSERT_EQ(panel->knobs().size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const UmbravelKnob_vst3& k = *panel->knobs()[i];
    const KnobCase& c = knobs[i];
    SCOPED_TRACE(c.label);
    EXPECT_EQ(v[knobAt[i]].get(), &k);
    EXPECT_EQ(k.param(), c.param);
    EXPECT_EQ(k.label(), c.label);
    EXPECT_EQ(k.tint(), ui::Color::rgb(c.tint));
    EXPECT_EQ(k.radius(), c.radius);
    EXPECT_EQ(k.frame(), c.frame);
    EXPECT_EQ(k.valueText(), c.text);
    EXPECT_EQ(k.accessibilityLabel(), c.label);  // the parameter's own name
  }

  struct PillCase {
    AudioUnitParameterID param;
    int index;
    const char* label;
    uint32_t tint;
    ui::Rect frame;
    const char* spoken;
  };
  // Columns are 6 points apart: 44 + 198 + 6 = 248 for the rooms and 582 + 133 + 6 = 721 for the
  // directions. Room 0, the user's own, comes last although its index is the lowest, so position
  // in this list and room number are different things.
  const PillCase pills[10] = {
      {8, 0, "Normal", 0x16C7B0, {582, 366, 133, 36}, "Sentido Normal"},
      {8, 1, "Ao contrário", 0x16C7B0, {721, 366, 133, 36}, "Sentido Ao contrário"},
      {0, 1, "Quartinho", 0xFF9A3D, {44, 458, 198, 34}, "Lugar Quartinho"},
      {0, 2, "Escadaria", 0x9AD8FF, {248, 458, 198, 34}, "Lugar Escadaria"},
      {0, 3, "Cano", 0xC8F03C, {452, 458, 198, 34}, "Lugar Cano"},
      {0, 4, "Caixa d'água", 0x18D0E8, {656, 458, 198, 34}, "Lugar Caixa d'água"},
      {0, 5, "Panela", 0xFF7A1F, {44, 498, 198, 34}, "Lugar Panela"},
      {0, 6, "Mola", 0xFF5AC8, {248, 498, 198, 34}, "Lugar Mola"},
      {0, 7, "Barriga da baleia", 0xFF8A7A, {452, 498, 198, 34}, "Lugar Barriga da baleia"},
      {0, 0, "+ O seu som", 0xFFD000, {656, 498, 198, 34}, "Lugar + O seu som"},
  };
  ASSERT_EQ(panel->pills().size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    const UmbravelPill_vst3& p = *panel->pills()[i];
    const PillCase& c = pills[i];
    SCOPED_TRACE(c.label);
    EXPECT_EQ(v[6 + i].get(), &p);
    EXPECT_EQ(p.param(), c.param);
    EXPECT_EQ(p.index(), c.index);
    EXPECT_EQ(p.label(), c.label);
    EXPECT_EQ(p.tint(), ui::Color::rgb(c.tint));
    EXPECT_EQ(p.frame(), c.frame);
    EXPECT_EQ(p.accessibilityLabel(), c.spoken);
  }
  EXPECT_EQ(&panel->meu(), panel->pills().back().get());
  EXPECT_TRUE(panel->pills()[2]->selected());  // "Quartinho", the default room
  EXPECT_EQ(v[21]->frame(), (ui::Rect{812, 18, 66, 66}));
  EXPECT_EQ(v[21]->accessibilityLabel(), "VORLANO");
  // The stage lets clicks through to the panel and the controls.
  EXPECT_EQ(window->hitTest(window->pointFromTopLeft({284, 254})), panel.get());
  // The stage fills the whole panel, yet the hit must land on the control itself and not on the
  // stage behind it.
  EXPECT_EQ(window->hitTest(centreOf(*panel->knobs()[0])), panel->knobs()[0].get());
  EXPECT_EQ(window->hitTest(centreOf(panel->target())), &panel->target());
}

TEST_F(UmbravelEditor, LogarithmicKnobsMeetTheGeometricMeanHalfway) {
  const UmbravelKnob_vst3& tom = *panel->knobs()[7];
  // Halfway along a logarithmic 500 to 20000 Hz range is about 3162 Hz, where a linear one would
  // give 10250. The inverse below puts 12000 at ln(12000/500) / ln(20000/500), about 0.86 of the
  // travel.
  EXPECT_NEAR(tom.valueFor(0.5), std::sqrt(500.0 * 20000.0), 1e-6);
  EXPECT_NEAR(tom.posFor(12000), std::log(24.0) / std::log(40.0), 1e-9);
  const UmbravelKnob_vst3& mix = *panel->knobs()[1];
  // The linear counterpart: half of 0 to 100.
  EXPECT_NEAR(mix.valueFor(0.5), 50, 1e-9);
  // Only "Enjoo" melts.
  EXPECT_EQ(panel->knobs()[2]->wobble(0.7), 0.7);
  EXPECT_EQ(panel->knobs()[0]->wobble(0.7), 0);
}

TEST_F(UmbravelEditor, FirstTickSetsEveryText) {
  // The constructor's refresh: `_seen` and `_versao` started out of reach, so it wrote them all.
  EXPECT_EQ(panel->seen()[0], 1);
  EXPECT_EQ(panel->seen()[9], 30);
  EXPECT_EQ(panel->versao(), status().generation);
  EXPECT_EQ(panel->target().texto(), "Arraste aqui a sua gravação");
  EXPECT_EQ(panel->target().toolTip(),
            "Arraste um arquivo de áudio para cá ou clique para escolher. A gravação vai junto no projeto.");
  EXPECT_EQ(panel->target().accessibilityLabel(), "Arraste aqui a sua gravação");
  EXPECT_EQ(panel->target().accessibilityRole(), ui::AccessibilityRole::Button);
  EXPECT_EQ(panel->meu().label(), "+ O seu som");
  EXPECT_FALSE(panel->meu().temMeu());
  // Nothing changed: the next tick redraws no control.
  window->render();
  // render() has just cleared the redraw flags; without it the two checks that follow would see
  // flags left from the construction.
  tick();
  EXPECT_FALSE(panel->knobs()[0]->needsDisplay());
  EXPECT_FALSE(panel->meu().needsDisplay());
  // Only "Enjoo" changes, yet the flags are checked on "Tamanho" and on a pill: one changed
  // parameter makes the panel redraw its other controls as well.
  unit.setParam(umbravel::kEnjoo, 50);
  tick();
  EXPECT_TRUE(panel->knobs()[0]->needsDisplay());
  EXPECT_TRUE(panel->meu().needsDisplay());
}

// ---- the user's own recording -----------------------------------------------------------------------

TEST_F(UmbravelEditor, OwnRoomWithoutRecordingOpensTheChooserAndSendsNothing) {
  std::optional<std::string> message, prompt;
  bool audioOnly = false;
  // Stands in for the dialog and keeps what the panel asked for. The lambda writes to locals of
  // this test, which is why TearDown() removes it.
  ui::OpenPanel::setResponder([&](const ui::OpenPanel& p) -> std::optional<std::string> {
    message = p.message();
    prompt = p.prompt();
    audioOnly = p.allowedContentTypes() == std::vector<ui::ContentType>{ui::ContentType::audio()};
    return std::nullopt;  // the user cancels
  });
  // The count runs for the whole process, so tests compare against a starting value and never
  // against a fixed number.
  const unsigned shown = ui::OpenPanel::presentedCount();
  takeEdits();
  click(panel->meu());
  EXPECT_EQ(ui::OpenPanel::presentedCount(), shown + 1);
  EXPECT_TRUE(takeEdits().empty());
  EXPECT_EQ(message, "Escolha a gravação de um lugar: um balão estourando, uma palma… ou qualquer som.");
  EXPECT_EQ(prompt, "Usar");
  EXPECT_TRUE(audioOnly);
  EXPECT_EQ(unit.param(kLugar), 1);
  // The target opens the same chooser, by click and by accessibility.
  click(panel->target());
  // The third presentation: one came from the pill, one from the click on the target and this one
  // from the accessibility action, hence shown + 3.
  EXPECT_TRUE(panel->target().accessibilityPerformPress());
  EXPECT_EQ(ui::OpenPanel::presentedCount(), shown + 3);
  EXPECT_TRUE(takeEdits().empty());
}

TEST_F(UmbravelEditor, ChosenFileIsImportedAndTheOwnRoomThenSelectsLikeAnyOther) {
  const std::string file = writeClap("palma forte.wav");
  ui::OpenPanel::setResponder([&](const ui::OpenPanel&) { return std::optional<std::string>(file); });
  takeEdits();
  click(panel->meu());
  EXPECT_EQ(takeEdits(), kImportGesture);
  EXPECT_EQ(unit.param(kLugar), 0);
  EXPECT_TRUE(status().hasRecording);
  // The import has already reached the component, but the texts and the frame record change only
  // with the panel's refresh.
  tick();
  EXPECT_EQ(panel->target().texto(), "♪ palma forte");
  EXPECT_EQ(panel->meu().label(), "O seu som");
  EXPECT_TRUE(panel->meu().temMeu());
  EXPECT_EQ(panel->quadro().room, 0);
  // With a recording the pill is a plain room pill: a complete gesture, no chooser.
  unit.setParam(kLugar, 4);
  const unsigned shown = ui::OpenPanel::presentedCount();
  click(panel->meu());
  EXPECT_EQ(takeEdits(), kImportGesture);
  EXPECT_EQ(ui::OpenPanel::presentedCount(), shown);
}

// The desktop's own chooser: a file chosen there is imported; with no chooser on the desktop the
// click ends in the failure message.
TEST_F(UmbravelEditor, TheDesktopsChooserImportsAndItsAbsenceShowsTheFailure) {
  // No responder is set in this test, so the panel goes to the desktop's chooser program. The
  // installed script plays its part by printing the path of the chosen file.
  const vorlano::test::FakeChoosers desktop;
  const std::string file = writeClap("escolhido.wav");
  desktop.install("zenity", "echo '" + file + "'");
  takeEdits();
  click(panel->target());
  // The answer comes from another process and arrives later through the main queue, so the test
  // waits for its effect instead of checking right after the click.
  ASSERT_TRUE(vorlano::test::drainUntil([&] { return !events->sent().empty(); }, &vorlano::test::drainMainQueue));
  EXPECT_EQ(takeEdits(), kImportGesture);
  tick();
  EXPECT_EQ(panel->target().texto(), "♪ escolhido");

  std::filesystem::remove(desktop.dir / "zenity");
  const unsigned beeps = ui::beepCount();
  click(panel->target());
  // A failed chooser sends no edits, so the beep is the event to wait for here.
  ASSERT_TRUE(vorlano::test::drainUntil([&] { return ui::beepCount() > beeps; }, &vorlano::test::drainMainQueue));
  EXPECT_EQ(panel->target().texto(), "Não consegui usar esse arquivo");
  EXPECT_TRUE(takeEdits().empty());
  EXPECT_EQ(unit.param(kLugar), 0);  // the recording stays
  // Just past the four seconds the failure message stays up; the name of the recording, which was
  // kept, then returns.
  ui::RunLoop::main().runFor(4.1);
  EXPECT_EQ(panel->target().texto(), "♪ escolhido");
}

// ---- drops ------------------------------------------------------------------------------------------

TEST_F(UmbravelEditor, DroppedWavIsImportedInsideOneGestureAndSelectsRoomZero) {
  // Starting from room 3 makes the move to room 0 visible as a real change of the parameter.
  unit.setParam(kLugar, 3);
  tick();
  const std::string file = writeClap("balao.wav", {.rate = 44100, .channels = 1});
  takeEdits();
  EXPECT_EQ(enter({file}), ui::DragOperation::Copy);
  EXPECT_TRUE(panel->target().alvo());
  // While a file hovers, the target draws an invitation in place of its text. The text itself is
  // left alone, so it can come back when the drag leaves or ends.
  EXPECT_EQ(panel->target().shownText(), "Pode soltar!");
  EXPECT_EQ(panel->target().texto(), "Arraste aqui a sua gravação");  // kept for afterwards
  EXPECT_TRUE(drop());
  EXPECT_FALSE(panel->target().alvo());
  EXPECT_EQ(takeEdits(), kImportGesture);
  EXPECT_EQ(unit.param(kLugar), 0);
  // A new generation number is how the panel notices another recording. Right after the drop the
  // component is ahead of the panel, and the tick brings the two level.
  const umbravel::EstadoLugar s = status();
  EXPECT_TRUE(s.hasRecording);
  EXPECT_NE(s.generation, panel->versao());  // shown at the next tick
  tick();
  EXPECT_EQ(panel->versao(), s.generation);
  EXPECT_EQ(panel->target().texto(), "♪ balao");
  EXPECT_EQ(panel->target().shownText(), "♪ balao");
  EXPECT_EQ(panel->meu().label(), "O seu som");
}

TEST_F(UmbravelEditor, DragsWithoutAnAudioFileAreRefused) {
  // This file is never written to the folder, so the refusal cannot depend on reading its
  // contents.
  const std::string text = (dir.path / "notas.txt").string();
  takeEdits();
  EXPECT_EQ(enter({text}), ui::DragOperation::None);
  EXPECT_FALSE(panel->target().alvo());
  // A drop after a refused entry must do nothing and report failure.
  EXPECT_FALSE(drop());
  // A drag that leaves restores the target.
  EXPECT_EQ(enter({text, writeClap("ok.wav")}), ui::DragOperation::Copy);  // the audio file among others
  EXPECT_TRUE(panel->target().alvo());
  window->dragLeave();
  EXPECT_FALSE(panel->target().alvo());
  EXPECT_TRUE(takeEdits().empty());
  EXPECT_EQ(unit.param(kLugar), 1);
}

// The same drops made by another X client through the X drag-and-drop protocol, onto the panel
// shown in an X window of the test's own server.
TEST_F(UmbravelEditor, FilesDroppedFromAnotherXClientAreImportedAndOtherDropsRefused) {
  const vorlano::test::Xvfb server;
  ASSERT_FALSE(server.display().empty());
  vorlano::test::XdndBench bench(server.display(), *window, 0, 0);
  ASSERT_TRUE(bench.ok());
  const auto overKnobs = bench.at(300, 600);
  takeEdits();
  // Three offers that must be refused for different reasons: a URI list whose address is not a
  // local file, the path of a real audio file offered as plain text, and a local file that is not
  // audio.
  for (const auto& [types, data] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"text/uri-list"}, "http://example.com/balao.wav\r\n"},
           {{"text/plain", "UTF8_STRING"}, writeClap("texto.wav")},
           {{"text/uri-list"}, "file://" + (dir.path / "notas.txt").string() + "\r\n"},
       }) {
    SCOPED_TRACE(data);
    const auto refused = bench.play({types, data, {overKnobs}});
    EXPECT_EQ(refused.statusAccepted, std::vector<bool>{false});
    // A refused drop still has to be answered with the protocol's closing message, or the source
    // would be left waiting; the message just says that nothing was accepted.
    EXPECT_TRUE(refused.finished);
    EXPECT_FALSE(refused.finishedAccepted);
    EXPECT_FALSE(panel->target().alvo());
  }
  EXPECT_TRUE(takeEdits().empty());
  EXPECT_EQ(unit.param(kLugar), 1);

  // A name with a space and an accent, percent-encoded as file managers send it.
  writeClap("palma forte é.wav");
  // %20 is the space and %C3%A9 the two UTF-8 bytes of é, so the name must be decoded before the
  // file can be opened. The folder's path goes in unescaped and must not contain characters that
  // need encoding.
  const std::string uri = "file://" + dir.path.string() + "/palma%20forte%20%C3%A9.wav\r\n";
  // First a pass that hovers and leaves, which must neither import nor leave the target
  // highlighted; the real drop follows with the same data.
  const auto taken = bench.play({{"text/uri-list"}, uri, {overKnobs}, /*drop=*/false});
  EXPECT_EQ(taken.statusAccepted, std::vector<bool>{true});
  EXPECT_FALSE(panel->target().alvo());  // the drag left: the target is itself again
  const auto dropped = bench.play({{"text/uri-list"}, uri, {overKnobs}});
  EXPECT_EQ(dropped.statusAccepted, std::vector<bool>{true});
  EXPECT_TRUE(dropped.finishedAccepted);
  EXPECT_TRUE(dropped.finishedWithCopy);
  EXPECT_EQ(takeEdits(), kImportGesture);
  EXPECT_EQ(unit.param(kLugar), 0);
  tick();
  EXPECT_EQ(panel->target().texto(), "♪ palma forte é");
}

TEST_F(UmbravelEditor, RefusedImportShowsTheMessageForFourSeconds) {
  fixtures::Clap silent;
  // With zero gain the file is a proper WAV holding nothing but silence. The drag is therefore
  // accepted on entry, and it is the import after the drop that fails.
  silent.gain = 0;
  const std::string file = writeClap("silencio.wav", silent);
  const unsigned beeps = ui::beepCount();
  const uint32_t generation = status().generation;
  takeEdits();
  EXPECT_EQ(enter({file}), ui::DragOperation::Copy);
  // Read immediately before the drop, because the message's end time is compared with it to within
  // 1e-9 s further down.
  const double dropped = ui::mediaTime();
  EXPECT_FALSE(drop());
  // The gesture opened and closed, nothing set inside it.
  EXPECT_EQ(takeEdits(), (std::vector<Edit>{{kBegin, 0, 0}, {kEnd, 0, 0}}));
  EXPECT_EQ(unit.param(kLugar), 1);
  EXPECT_EQ(status().generation, generation);
  EXPECT_EQ(ui::beepCount(), beeps + 1);
  EXPECT_EQ(panel->target().texto(), "Não consegui usar esse arquivo");
  EXPECT_FALSE(panel->target().alvo());
  EXPECT_NEAR(panel->aviso(), dropped + 4, 1e-9);
  // 3.9 s and then 0.2 s more straddle the four-second limit: the message must still be there at
  // the first check and gone at the second.
  ui::RunLoop::main().runFor(3.9);
  EXPECT_EQ(panel->target().texto(), "Não consegui usar esse arquivo");
  ui::RunLoop::main().runFor(0.2);
  EXPECT_EQ(panel->target().texto(), "Arraste aqui a sua gravação");
  // Zero means that no message is waiting to expire.
  EXPECT_EQ(panel->aviso(), 0);
}

TEST_F(UmbravelEditor, RefusedImportKeepsTheCurrentRecording) {
  // Calls the import directly, without a drag or a chooser; the tick then lets the panel take up
  // the new recording before the failures begin.
  ASSERT_TRUE(panel->usa(writeClap("escada.wav")));
  tick();
  fixtures::Clap tiny;
  tiny.total = 0.0005;  // 24 frames: too short to use
  EXPECT_FALSE(panel->usa(writeClap("curto.wav", tiny)));
  // A missing file is the second kind of failure. The wait that follows starts after both, so it
  // outlasts the later message as well.
  EXPECT_FALSE(panel->usa((dir.path / "nao-existe.wav").string()));
  ui::RunLoop::main().runFor(4.1);
  EXPECT_EQ(panel->target().texto(), "♪ escada");
  EXPECT_TRUE(status().hasRecording);
}

// ---- controls ---------------------------------------------------------------------------------------

TEST_F(UmbravelEditor, RandomiserSendsOneGesturePerParameterItDraws) {
  // A fixed seed makes the draws repeatable. The checks below do not depend on the particular
  // values drawn.
  ui::seedRandom(7);
  takeEdits();
  click(panel->freak());
  const std::vector<Edit> e = takeEdits();
  // Nine parameters with begin, set and end make 27 edits. The gesture of parameter id starts at 3
  // * id; for id 4 that is entries 12, 13 and 14.
  ASSERT_EQ(e.size(), 27u);
  for (AudioUnitParameterID id = 0; id < 9; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(e[3 * id], (Edit{kBegin, id, 0}));
    EXPECT_EQ(e[3 * id + 1].kind, kSet);
    EXPECT_EQ(e[3 * id + 1].id, id);
    // The value told to the host must be the one the component now holds.
    EXPECT_EQ(e[3 * id + 1].value, unit.param(id));
    EXPECT_EQ(e[3 * id + 2], (Edit{kEnd, id, 0}));
  }
  // Room 0 depends on a recording, so the randomiser must never land on it. Mix is left out of the
  // draw and stays at its default.
  EXPECT_GE(unit.param(kLugar), 1);
  EXPECT_EQ(unit.param(umbravel::kMix), 30);
  EXPECT_TRUE(panel->freak().accessibilityPerformPress());
  EXPECT_EQ(takeEdits().size(), 27u);
}

TEST_F(UmbravelEditor, PillClickIsOneGestureAndRedrawsEveryPill) {
  // Clears the redraw flags so that those seen after the click are the click's own.
  window->render();
  takeEdits();
  click(*panel->pills()[1]);  // "Ao contrário"
  EXPECT_EQ(takeEdits(), (std::vector<Edit>{{kBegin, 8, 0}, {kSet, 8, 1}, {kEnd, 8, 0}}));
  // Selecting one pill deselects another, so the pills are redrawn together and at once. The knobs
  // are not touched by the click itself, and no tick has run that would redraw them.
  for (const auto& p : panel->pills()) EXPECT_TRUE(p->needsDisplay()) << p->label();
  EXPECT_FALSE(panel->knobs()[0]->needsDisplay());
  click(*panel->pills()[4]);  // "Cano"
  EXPECT_EQ(takeEdits(), (std::vector<Edit>{{kBegin, 0, 0}, {kSet, 0, 3}, {kEnd, 0, 0}}));
}

// ---- the stage as the panel drives it ---------------------------------------------------------------

TEST_F(UmbravelEditor, FrameRecordFollowsTheParametersAndTheStatus) {
  unit.setParam(kLugar, 0);  // no recording: shown as room 1
  unit.setParam(umbravel::kTamanho, 250);
  unit.setParam(umbravel::kEnjoo, 40);
  unit.setParam(umbravel::kLargura, 150);
  unit.setParam(umbravel::kContrario, 1);
  tick();
  const Quadro& q = panel->quadro();
  // The parameter itself still says 0; only the picture falls back to room 1.
  EXPECT_EQ(q.room, 1);
  // Percentages reach the stage as ratios: 250 becomes 2.5, 40 becomes 0.4 and 150 becomes 1.5.
  EXPECT_DOUBLE_EQ(q.size, 2.5);
  EXPECT_DOUBLE_EQ(q.wobble, 0.4);
  EXPECT_DOUBLE_EQ(q.width, 1.5);
  EXPECT_TRUE(q.reversed);
  EXPECT_FALSE(q.calm);
  // Compares addresses, not contents: the frame record points into the panel's status and holds no
  // copy, so it is valid only as long as that status is.
  EXPECT_EQ(q.envelope, panel->estado().envelope);
  // The envelope is the last built response's (Initialize builds room 1 at once).
  EXPECT_GT(*std::max_element(q.envelope, q.envelope + 64), 0.5f);
  // The iris's middle rings take room 1's colours.
  EXPECT_EQ(panel->stage().iris()[1]->fillColor(), ui::Color::rgb(0xFF9A3D));
  EXPECT_EQ(panel->stage().iris()[2]->fillColor(), ui::Color::rgb(0xFFD98A));
}

TEST_F(UmbravelEditor, ReducedMotionJumpsToTargetsAndStillsTheEye) {
  ui::setAccessibilityDisplayShouldReduceMotion(true);
  unit.setParam(kLugar, 6);
  unit.setParam(umbravel::kTamanho, 20);
  unit.setParam(umbravel::kEnjoo, 100);
  const UmbravelStage_vst3& stage = panel->stage();
  // Copied as plain values, because vortex() returns the live state that the ticks below change.
  const double onda = stage.vortex().onda, t = stage.vortex().t;
  for (int i = 0; i < 3; ++i) tick();
  const Vortex& v = stage.vortex();
  EXPECT_EQ(v.cor[0][0], float(0xFF));  // room 6 at once
  EXPECT_EQ(v.cor[0][1], float(0x5A));
  // With normal motion the size would close 18 % of the gap at each step and, starting from 1,
  // stand near 0.64 after three; being exactly at 0.2 shows the jump.
  EXPECT_DOUBLE_EQ(v.tam, 0.2);
  // Time runs at 0.08 of its normal speed under reduced motion: three steps of 0.04 s add 0.0096 s
  // instead of 0.12 s.
  EXPECT_NEAR(v.t - t, 3 * 0.04 * 0.08, 1e-9);
  EXPECT_GT(v.onda, onda);  // the rings still move, slowly
  for (const auto& layer : stage.iris()) {
    const ui::AffineTransform m = layer->affineTransform();
    EXPECT_EQ(m.tx, 0);
    EXPECT_EQ(m.ty, 0);
  }
  const ui::AffineTransform eye = stage.eye()->affineTransform();
  // Level 0, as nothing is playing, and size 0.2: the smallest room gives the largest eye, with no
  // breathing or drift added.
  EXPECT_NEAR(eye.a, eyeScale(0, 0.2), 1e-9);
  // Wherever the blink would be, the lids stay open.
  EXPECT_EQ(stage.lids()[0]->position(), lidPositions(v.nivel, 1).upper);
}

TEST_F(UmbravelEditor, StageLayersFromBackToFront) {
  UmbravelStage_vst3& stage = panel->stage();
  EXPECT_FALSE(stage.isFlipped());
  EXPECT_EQ(stage.hitTest({284, 254}), nullptr);
  EXPECT_FALSE(stage.isAccessibilityElement());
  EXPECT_EQ(stage.bitmapWidth(), 450);
  EXPECT_EQ(stage.bitmapHeight(), 340);
  const auto& root = stage.rootLayer()->sublayers();
  // The bitmap, the eye, two boxes of three layers each, the title's picture.
  ASSERT_EQ(root.size(), 1u + 1u + 6u + 1u);
  EXPECT_EQ(root[0], stage.backLayer());
  EXPECT_EQ(stage.backLayer()->contents()->pixelWidth(), 450);
  EXPECT_EQ(root[1], stage.eye());
  EXPECT_EQ(stage.eye()->position(), (ui::Point{284, 254}));
  // The three strokes of a box share one path, and narrower ones lie on top. Outside the path this
  // leaves 7.5 − 4 = 3.5 points of dark rim, then 4 − 1.5 = 2.5 of teal, then 1.5 of dark again.
  const uint32_t rims[6] = {0x0A2A38, 0x16C7B0, 0x0A2A38, 0x0A2A38, 0x16C7B0, 0x0A2A38};
  const double widths[6] = {15, 8, 3, 15, 8, 3};
  for (size_t i = 0; i < 6; ++i) {
    const auto* box = dynamic_cast<const ui::ShapeLayer*>(root[2 + i].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->strokeColor(), ui::Color::rgb(rims[i])) << i;
    EXPECT_EQ(box->lineWidth(), widths[i]) << i;
    // Only the topmost layer of each box, i = 2 and i = 5, has a fill.
    EXPECT_EQ(box->fillColor().has_value(), i % 3 == 2) << i;
    // The first box encloses the upper knobs and the direction pills, the second the rooms and the
    // lower knob row, so moving those controls means checking these bounds too.
    EXPECT_EQ(box->path().controlPointBounds(), i < 3 ? (ui::Rect{560, 100, 316, 324}) : (ui::Rect{24, 442, 852, 214}));
  }
  EXPECT_EQ(root[8], stage.titleArt());
  // The title's picture covers the drawn title from x ≈ 34 to 624 (and the shadows' reach).
  const ui::Rect art = stage.titleArt()->frame();
  ASSERT_NE(stage.titleArt()->contents(), nullptr);
  // The picture is drawn at two pixels per point.
  EXPECT_EQ(stage.titleArt()->contents()->pixelWidth(), int(2 * art.width()));
  // (The first glyph starts at its side bearing, the last ends a little before its advance.)
  EXPECT_GT(art.minX(), 20);
  EXPECT_LT(art.minX(), 45);
  EXPECT_GT(art.maxX(), 600);
  EXPECT_LT(art.maxX(), 650);
  EXPECT_GT(art.minY(), -10);
  EXPECT_LT(art.maxY(), 140);
  // Its six layers: shadow, violet, pink, teal, outline and the cream face, filled in their colour.
  const uint32_t colours[6] = {0x1A0533, 0x7A2BE0, 0xFF1E8C, 0x16C7B0, 0x1A0533, 0xFFF6DC};
  // A stroke in the fill's own colour thickens the letters by half its width on each side: 8.5
  // points for the shadow, 2.5 for the four layers above it. The face has no stroke and keeps the
  // plain letter shape.
  const double titleWidths[6] = {17, 5, 5, 5, 5, 0};
  ASSERT_EQ(stage.titleLayers().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    const ui::ShapeLayer& l = *stage.titleLayers()[i];
    EXPECT_EQ(l.fillColor(), ui::Color::rgb(colours[i])) << i;
    EXPECT_EQ(l.strokeColor(), i < 5 ? std::optional<ui::Color>(ui::Color::rgb(colours[i])) : std::nullopt) << i;
    EXPECT_EQ(l.lineWidth(), titleWidths[i]) << i;
    // One path element per dot: a layer that lost or added a point would no longer match the
    // others.
    EXPECT_EQ(l.path().elements().size(), stage.titleDots().dots.size()) << i;
  }
  // Eight letters of dots, one word.
  int words = 0;
  // Word numbers start at 0, so the highest one plus 1 is the number of words.
  for (const auto& d : stage.titleDots().dots) words = std::max(words, int(d.word) + 1);
  EXPECT_EQ(words, 1);
}

TEST_F(UmbravelEditor, HiddenWindowStopsTheStage) {
  tick();
  const double t = panel->stage().vortex().t;
  window->setVisible(false);
  // Half a second is enough for about twelve refreshes at 0.04 s, so the exact equality below
  // shows that not a single one advanced the vortex.
  ui::RunLoop::main().runFor(0.5);
  EXPECT_EQ(panel->stage().vortex().t, t);
  window->setVisible(true);
  // Showing the window again must be enough to restart the animation; the vortex goes on from the
  // time it had reached.
  tick();
  EXPECT_GT(panel->stage().vortex().t, t);
}

}  // namespace
