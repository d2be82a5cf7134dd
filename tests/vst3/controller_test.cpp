// The edit-controller side through the bundles: the parameter list, conversions, value strings and
// their parsing (whatever the process locale), programs, units, and program changes.
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

#include "framework/vst3/ValueText.h"
#include "tests/vst3/TestBundles.h"

namespace vorlano::test {
namespace {

// Converts through a zeroed 128-unit buffer, the string size the interface uses. One unit goes to
// the terminator, so at most 127 survive, and text that is not valid UTF-8 comes back empty.
std::u16string wide(const std::string& text) {
  sv::String128 w{};
  vorlano::vst3::copyUtf8ToUtf16(text, w, 128);
  return std::u16string(w);
}

// Three parameters of its own plus the preset make four, so index 4 is the first past the end and
// must be refused, just as -1 is.
TEST(Parameters, EffectListsItsParametersThenPreset) {
  StartedBundle s(effectModule());
  sv::IEditController& c = s.controller();
  ASSERT_EQ(c.getParameterCount(), 4);
  sv::ParameterInfo info{};
  EXPECT_EQ(c.getParameterInfo(4, info), sb::kInvalidArgument);
  EXPECT_EQ(c.getParameterInfo(-1, info), sb::kInvalidArgument);

  struct Row {
    sv::ParamID id;
    const char* title;
    const char* units;
    int steps;
    double def;
    sb::int32 flags;
  };
  // The defaults are normalised: gain rests at 0 dB, and (0 + 24) / 48 = 0.5. A step count is one
  // less than the number of values, so three names or three presets give 2. Flags are compared
  // whole, so an extra flag fails too; the preset row, for one, must not be marked as automatable.
  const Row kRows[] = {
      {0,    "Ganho",  "dB", 0, 0.5, sv::ParameterInfo::kCanAutomate},
      {1,    "Modo",   "",   2, 0.0, sv::ParameterInfo::kCanAutomate | sv::ParameterInfo::kIsList},
      {2,    "Mix",    "%",  0, 1.0, sv::ParameterInfo::kCanAutomate},
      {1000, "Preset", "",   2, 0.0, sv::ParameterInfo::kIsProgramChange | sv::ParameterInfo::kIsList},
  };
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(c.getParameterInfo(i, info), sb::kResultOk);
    const Row& r = kRows[i];
    EXPECT_EQ(info.id, r.id);
    EXPECT_EQ(utf8(info.title), r.title);
    EXPECT_EQ(utf8(info.shortTitle), r.title);
    EXPECT_EQ(utf8(info.units), r.units);
    EXPECT_EQ(info.stepCount, r.steps) << r.title;
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, r.def) << r.title;
    EXPECT_EQ(info.unitId, sv::kRootUnitId);
    EXPECT_EQ(info.flags, r.flags) << r.title;
  }
}

TEST(Parameters, InstrumentAddsHiddenMidiParameters) {
  StartedBundle s(instrumentModule());
  sv::IEditController& c = s.controller();
  // Two parameters of its own, the preset, then 130 MIDI parameters with ids 2000 to 2129. Indices
  // follow that order: 2 is the preset, 3 the first MIDI parameter and 3 + 129 = 132 the last.
  ASSERT_EQ(c.getParameterCount(), 2 + 1 + 130);
  sv::ParameterInfo info{};
  ASSERT_EQ(c.getParameterInfo(1, info), sb::kResultOk);
  EXPECT_EQ(utf8(info.units), "st");
  // −12..12 holds 25 whole semitones, hence 24 steps.
  EXPECT_EQ(info.stepCount, 24);
  ASSERT_EQ(c.getParameterInfo(3, info), sb::kResultOk);
  EXPECT_EQ(info.id, kMidiFirst);
  EXPECT_EQ(utf8(info.title), "MIDI 0");
  EXPECT_EQ(info.flags, sv::ParameterInfo::kIsHidden);
  EXPECT_EQ(info.defaultNormalizedValue, 0.0);
  ASSERT_EQ(c.getParameterInfo(132, info), sb::kResultOk);
  EXPECT_EQ(info.id, kPitchBendId);
  EXPECT_EQ(utf8(info.title), "MIDI 129");
  // Pitch bend rests in the middle of its range, unlike the first two MIDI parameters checked
  // here, which rest at 0.
  EXPECT_EQ(info.defaultNormalizedValue, 0.5);
  EXPECT_EQ(c.getParamNormalized(kPitchBendId), 0.5);
  EXPECT_EQ(c.getParamNormalized(kMidiFirst + 1), 0.0);
  EXPECT_EQ(c.setParamNormalized(kMidiFirst + 1, 0.7), sb::kResultOk);  // accepted, no effect
}

TEST(Conversions, PlainAndNormalisedValues) {
  StartedBundle s(effectModule());
  sv::IEditController& c = s.controller();
  struct Row {
    sv::ParamID id;
    double normalized;
    double plain;
  };
  // For the gain, 0.625 * 48 − 24 = 6. For three slots the value is multiplied by 3 and cut to a
  // whole number: 0.999 gives 2.997, so 2, and 0.33 gives 0.99, so 0. Exactly 1.0 would give 3 and
  // is held at the last slot, 2.
  const Row kToPlain[] = {
      {0, 0.0, -24},   {0, 0.625, 6},  {0, 1.5, 24},  {0, -1, -24},  // continuous, clamped first
      {1, 1.0, 2},     {1, 0.999, 2},  {1, 0.5, 1},   {1, 0.33, 0},  // stepped: (steps + 1) slots
      {1000, 1.0, 2},  {1000, 0.5, 1}, {1000, 0.2, 0},                // preset index
      {4242, 7.5, 7.5},                                                 // anything else: unchanged
  };
  for (const Row& r : kToPlain) EXPECT_DOUBLE_EQ(c.normalizedParamToPlain(r.id, r.normalized), r.plain) << r.id << " " << r.normalized;
  // Columns keep the order of Row, so the expected result stands before the input. −30 dB is held
  // at −24 and gives 0, while preset 3 of a list ending at 2 gives 3 / 2 = 1.5.
  const Row kToNormalized[] = {
      {0, 0.625, 6}, {0, 0, -30}, {0, 1, 99},  // clamped
      {1000, 0.5, 1}, {1000, 1.5, 3},          // preset: not clamped
      {4242, 9, 9},
  };
  for (const Row& r : kToNormalized) EXPECT_DOUBLE_EQ(c.plainParamToNormalized(r.id, r.plain), r.normalized) << r.id << " " << r.plain;
}

// The texts hosts show and send back, as each parameter kind has them.
class ValueStrings : public ::testing::Test {
 protected:
  // A refusal becomes a marker text, so refused and accepted conversions can be compared in the
  // same way.
  std::string text(StartedBundle& s, sv::ParamID id, double v) {
    sv::String128 out{};
    if (s.controller().getParamStringByValue(id, v, out) != sb::kResultOk) return "<refused>";
    return utf8(out);
  }
  std::optional<double> parse(StartedBundle& s, sv::ParamID id, const std::string& t) {
    std::u16string w = wide(t);
    // Starts outside 0..1, so a call that reports success without writing a value cannot match an
    // expected result.
    sv::ParamValue v = -1;
    if (s.controller().getParamValueByString(id, w.data(), v) != sb::kResultOk) return std::nullopt;
    return v;
  }
  // Shared by both tests below, so the run under a comma locale has to produce exactly the same
  // texts and values as the plain run.
  void expectTexts(StartedBundle& fx, StartedBundle& inst) {
    EXPECT_EQ(text(fx, 0, 0.625), "6.0");
    EXPECT_EQ(text(fx, 0, 0.0), "-24.0");
    EXPECT_EQ(text(fx, 2, 0.125), "12.5");  // a point, never a comma
    EXPECT_EQ(text(fx, 1, 0.5), "Sujo");
    EXPECT_EQ(text(fx, 1, 1.0), "Mudo");
    EXPECT_EQ(text(fx, 1000, 1.0), "Silêncio");
    EXPECT_EQ(text(fx, 1000, 0.0), "Padrão");
    EXPECT_EQ(text(fx, 77, 0.5), "<refused>");
    // Showing uses slots and parsing uses steps, yet they agree: 0.625 * 25 = 15.6 picks slot 15,
    // and −12 + 15 = 3; reading "+3" back below gives (3 + 12) / 24 = 0.625.
    EXPECT_EQ(text(inst, 1, 0.625), "+3");  // relative semitones keep their sign
    EXPECT_EQ(text(inst, 1, 0.0), "-12");
    EXPECT_EQ(text(inst, 1, 0.5), "+0");
    EXPECT_EQ(text(inst, 0, 0.8), "80.0");
    EXPECT_EQ(text(inst, kPitchBendId, 0.5), "<refused>");

    EXPECT_EQ(parse(fx, 2, "12,5"), 0.125);  // the editors' decimal comma
    EXPECT_EQ(parse(fx, 2, "12.5"), 0.125);
    EXPECT_EQ(parse(fx, 2, "  50 %"), 0.5);  // white space before, text after
    // Numbers beyond the range are held at its edge rather than refused.
    EXPECT_EQ(parse(fx, 2, "250"), 1.0);
    EXPECT_EQ(parse(fx, 0, "-12"), 0.25);
    EXPECT_EQ(parse(fx, 1, "SUJO"), 0.5);  // value names ignore case
    EXPECT_EQ(parse(fx, 1, "mudo"), 1.0);
    // An indexed parameter also takes its plain number: 1 of 0..2 is 0.5. The preset below does
    // not.
    EXPECT_EQ(parse(fx, 1, "1"), 0.5);
    EXPECT_EQ(parse(fx, 1, "abc"), std::nullopt);
    // The C library's own number parsing accepts "nan" and "inf"; here they must be refused, so
    // that no such value reaches a parameter.
    EXPECT_EQ(parse(fx, 2, "nan"), std::nullopt);
    EXPECT_EQ(parse(fx, 2, "inf"), std::nullopt);
    EXPECT_EQ(parse(fx, 2, ""), std::nullopt);
    EXPECT_EQ(parse(fx, 1000, "Alto"), 0.5);  // the preset names the program change shows
    // Ignoring case has to cover accented letters too: Ê must match ê.
    EXPECT_EQ(parse(fx, 1000, "SILÊNCIO"), 1.0);
    EXPECT_EQ(parse(fx, 1000, "Baixo"), std::nullopt);
    EXPECT_EQ(parse(fx, 1000, "1"), std::nullopt);  // a program is named, not numbered
    EXPECT_EQ(parse(inst, kMidiFirst, "0"), std::nullopt);
    EXPECT_EQ(parse(inst, 1, "+3"), 0.625);
    sv::ParamValue v = 0;
    EXPECT_EQ(fx.controller().getParamValueByString(2, nullptr, v), sb::kResultFalse);
  }
};

TEST_F(ValueStrings, FollowEachParameterKind) {
  StartedBundle fx(effectModule());
  StartedBundle inst(instrumentModule());
  expectTexts(fx, inst);
}

// A host process whose numeric locale writes decimal commas changes none of the texts.
TEST_F(ValueStrings, IgnoreTheProcessLocale) {
  // The process id keeps test processes running at the same time from building into the same
  // directory.
  const std::string dir = ::testing::TempDir() + "vorlano-locale-" + std::to_string(getpid());
  const std::string make = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(("mkdir -p " + dir).c_str()) != 0 || std::system(make.c_str()) != 0) {
    GTEST_SKIP() << "cannot build a German locale here";
  }
  // The C library looks for locales under LOCPATH, so it must be set before setlocale asks for the
  // one just built.
  setenv("LOCPATH", dir.c_str(), 1);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "locale not usable";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the process really writes commas now
  StartedBundle fx(effectModule());
  StartedBundle inst(instrumentModule());
  expectTexts(fx, inst);
  // The locale belongs to the whole process, and later tests would otherwise run with decimal
  // commas. The text checks are non-fatal, so this line is reached even when one of them fails.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(Programs, OneUnitWithThePresetList) {
  StartedBundle s(effectModule());
  sv::IUnitInfo* units = s.instance->units();
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->getUnitCount(), 1);
  sv::UnitInfo unit{};
  EXPECT_EQ(units->getUnitInfo(1, unit), sb::kResultFalse);
  ASSERT_EQ(units->getUnitInfo(0, unit), sb::kResultOk);
  EXPECT_EQ(unit.id, sv::kRootUnitId);
  EXPECT_EQ(unit.parentUnitId, sv::kNoParentUnitId);
  EXPECT_EQ(utf8(unit.name), "Efeito de Teste Ação");
  // This is the list's id, not its index. The same list is index 0 for getProgramListInfo and id 1
  // for getProgramName, which is why 1 fails in the first and works in the second.
  EXPECT_EQ(unit.programListId, 1);

  EXPECT_EQ(units->getProgramListCount(), 1);
  sv::ProgramListInfo list{};
  EXPECT_EQ(units->getProgramListInfo(1, list), sb::kResultFalse);
  ASSERT_EQ(units->getProgramListInfo(0, list), sb::kResultOk);
  EXPECT_EQ(list.id, 1);
  EXPECT_EQ(utf8(list.name), "Presets");
  EXPECT_EQ(list.programCount, 3);
  sv::String128 name{};
  const char* kNames[] = {"Padrão", "Alto", "Silêncio"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(units->getProgramName(1, i, name), sb::kResultOk);
    EXPECT_EQ(utf8(name), kNames[i]);
  }
  EXPECT_EQ(units->getProgramName(1, 3, name), sb::kResultFalse);
  EXPECT_EQ(units->getProgramName(1, -1, name), sb::kResultFalse);
  EXPECT_EQ(units->getProgramName(2, 0, name), sb::kResultFalse);
  EXPECT_EQ(units->getProgramInfo(1, 0, "x", name), sb::kResultFalse);
  EXPECT_EQ(units->hasProgramPitchNames(1, 0), sb::kResultFalse);
  EXPECT_EQ(units->getSelectedUnit(), sv::kRootUnitId);
  EXPECT_EQ(units->selectUnit(0), sb::kResultOk);
  EXPECT_EQ(units->selectUnit(1), sb::kResultFalse);
  // Starts at a value that is not the root unit's id, so the check below proves the call wrote its
  // result.
  sv::UnitID byBus = -7;
  EXPECT_EQ(units->getUnitByBus(sv::kAudio, sv::kInput, 0, 0, byBus), sb::kResultOk);
  EXPECT_EQ(byBus, sv::kRootUnitId);
}

// A program change applies the preset's values and asks the host, once, to re-read them; the same
// program again changes nothing and asks nothing.
TEST(Programs, ChangingProgramAppliesThePresetAndTellsTheHostOnce) {
  StartedBundle s(effectModule());
  sv::IEditController& c = s.controller();
  ASSERT_EQ(c.setParamNormalized(kPresetId, 0.5), sb::kResultOk);  // "Alto": 12 dB, Sujo, 50 %
  EXPECT_DOUBLE_EQ(plainValue(c, 0), 12.0);
  EXPECT_DOUBLE_EQ(plainValue(c, 1), 1.0);
  EXPECT_DOUBLE_EQ(plainValue(c, 2), 50.0);
  EXPECT_DOUBLE_EQ(c.getParamNormalized(kPresetId), 0.5);
  // Moves the gain off the preset's 12 dB, so that applying "Alto" a second time would show.
  ASSERT_EQ(c.setParamNormalized(0, 0.5), sb::kResultOk);
  // 0.6 * 3 = 1.8 falls in slot 1, the program already selected.
  ASSERT_EQ(c.setParamNormalized(kPresetId, 0.6), sb::kResultOk);  // still "Alto"
  EXPECT_DOUBLE_EQ(plainValue(c, 0), 0.0);                           // untouched
  EXPECT_EQ(s.restarts(), 0);  // nothing reaches the host before its loop runs
  ASSERT_TRUE(s.pumpUntilRestarts(1));
  // The condition is never true, so this pumps for the full 50 ms and gives a second, unwanted
  // request time to arrive before the exact count.
  s.loop.pumpUntil([] { return false; }, std::chrono::milliseconds(50));
  ASSERT_EQ(s.restarts(), 1);
  // The restart is the very first entry recorded, so the values the host set itself were not
  // reported back to it as edits.
  EXPECT_EQ(s.handler.edits()[0].value, double(sv::kParamValuesChanged));

  // From the audio thread, through the block's parameter changes, the same.
  Block block(64, true);
  block.changes.add(kPresetId, 0, 1.0);  // "Silêncio"
  ASSERT_EQ(block.run(s.processor(), 64), sb::kResultOk);
  // Read straight after the block, before the loop is pumped: the preset's values apply during
  // processing, and only the request to the host waits for the loop.
  EXPECT_DOUBLE_EQ(plainValue(c, 0), -24.0);
  // The count runs over the whole test, so 2 means one new request since the first program change.
  EXPECT_TRUE(s.pumpUntilRestarts(2));
  EXPECT_EQ(c.setParamNormalized(77, 0.5), sb::kResultFalse);
}

}  // namespace
}  // namespace vorlano::test
