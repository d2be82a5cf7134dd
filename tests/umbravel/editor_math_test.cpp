// The Umbravel editor's arithmetic, called directly: the knob texts and curves, the randomiser's
// recipe on scripted draws, the vortex (its maps, the way it follows the frame record, its rings),
// the eye's scale, wander and blink, the title's mapping and the panel's text rules.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <vector>

#include "framework/editor/StageLayers.h"
#include "platform/ui/workspace.h"
#include "plugins/umbravel/editor/UmbravelFreakRecipe.h"
#include "plugins/umbravel/editor/UmbravelKnobMath.h"
#include "plugins/umbravel/editor/UmbravelLayout.h"
#include "plugins/umbravel/editor/UmbravelStageMath.h"

namespace {

using namespace umbravel::editor;
using namespace umbravel;

// ---- knobs ------------------------------------------------------------------------------------------

TEST(UmbravelKnobMath, TextsPerParameter) {
  struct Case {
    AudioUnitParameterID id;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {kEspera, 0, "0 ms"},          {kEspera, 250, "250 ms"},       {kEspera, 20.4, "20 ms"},
      {kCortaGrave, 60, "60 Hz"},    {kCortaGrave, 999, "999 Hz"},   {kCortaGrave, 1000, "1,0 kHz"},
      {kTom, 12000, "12,0 kHz"},     {kTom, 500, "500 Hz"},          {kTom, 3540, "3,5 kHz"},
      {kTom, 20000, "20,0 kHz"},     {kTamanho, 100, "100%"},        {kTamanho, 600, "600%"},
      {kCauda, 10, "10%"},           {kEnjoo, 0, "0%"},              {kLargura, 200, "200%"},
      {kMix, 30, "30%"},
  };
  for (const Case& c : cases) EXPECT_EQ(knobText(c.id, c.value), c.text) << c.id << " " << c.value;
}

TEST(UmbravelKnobMath, OnlySizeLowCutAndToneAreLogarithmic) {
  for (AudioUnitParameterID id = 0; id < kParamCount; ++id)
    EXPECT_EQ(isLogarithmicKnob(id), id == kTamanho || id == kCortaGrave || id == kTom) << id;
}

// ---- the randomiser ---------------------------------------------------------------------------------

// Answers the recipe's draws from a script and records the bounds it asked for.
struct Script {
  std::deque<uint32_t> answers;
  std::vector<uint32_t> bounds;
  bool top = false;  // with no script left: 0, or the largest value (n − 1)
  uint32_t operator()(uint32_t n) {
    bounds.push_back(n);
    if (answers.empty()) return top ? n - 1 : 0;
    const uint32_t a = answers.front();
    answers.pop_front();
    return a;
  }
};

std::array<FreakValue, kFreakParams> run(Script& s) {
  return freakRecipe([&](uint32_t n) { return s(n); });
}

TEST(UmbravelFreakRecipe, LowestDrawsAndTheirCount) {
  Script s;
  const auto v = run(s);
  const double expected[kFreakParams] = {1, 25, 100, 0, 30, 2000, 0, 60, 1};
  for (int i = 0; i < kFreakParams; ++i) {
    EXPECT_EQ(v[size_t(i)].id, AudioUnitParameterID(i));
    EXPECT_DOUBLE_EQ(v[size_t(i)].value, expected[i]) << i;
  }
  // The room, then one draw per parameter: full tail, no pre-delay and no wobble need no more.
  ASSERT_EQ(s.bounds.size(), 9u);
  EXPECT_EQ(s.bounds[0], 7u);
  for (size_t i = 1; i < s.bounds.size(); ++i) EXPECT_EQ(s.bounds[i], 10001u);
}

TEST(UmbravelFreakRecipe, HighestDrawsTakeTheSecondDraws) {
  Script s;
  s.top = true;
  const auto v = run(s);
  const double expected[kFreakParams] = {7, 500, 100, 200, 300, 18000, 100, 200, 0};
  for (int i = 0; i < kFreakParams; ++i) EXPECT_NEAR(v[size_t(i)].value, expected[i], 1e-9) << i;
  // Cauda takes a second draw, Espera and Enjoo two more each.
  EXPECT_EQ(s.bounds.size(), 14u);
}

TEST(UmbravelFreakRecipe, DrawsAreUsedInTheOrderWritten) {
  Script s;
  s.answers = {2,            // room 3
               5000,         // Tamanho 25 · 20^0.5
               5000, 2500,   // Cauda: not below 0.5, then 20 + 80 · 0.25
               6000, 5000, 2500,  // Espera: on, then 200 · 0.5 · 0.25
               10000,        // Corta grave 300
               0,            // Tom 2000
               3999,         // Enjoo: below 0.4, off
               5000,         // Largura 130
               2499};        // Contrário: below 0.25
  const auto v = run(s);
  EXPECT_EQ(v[0].value, 3);
  EXPECT_NEAR(v[1].value, 25 * std::sqrt(20.0), 1e-9);
  EXPECT_NEAR(v[2].value, 40, 1e-9);
  EXPECT_NEAR(v[3].value, 25, 1e-9);
  EXPECT_NEAR(v[4].value, 300, 1e-9);
  EXPECT_NEAR(v[5].value, 2000, 1e-9);
  EXPECT_EQ(v[6].value, 0);
  EXPECT_NEAR(v[7].value, 130, 1e-9);
  EXPECT_EQ(v[8].value, 1);
  EXPECT_TRUE(s.answers.empty());
  EXPECT_EQ(s.bounds.size(), 12u);
}

TEST(UmbravelFreakRecipe, SystemDrawsStayInRangeAndNeverPickTheUsersRoom) {
  ui::seedRandom(20240611);
  std::set<int> rooms;
  int full = 0, reversed = 0;
  const int n = 4000;
  for (int k = 0; k < n; ++k) {
    const auto v = freakRecipe(&ui::randomUniform);
    rooms.insert(int(v[0].value));
    EXPECT_GE(v[1].value, 25);
    EXPECT_LE(v[1].value, 500);
    EXPECT_GE(v[3].value, 0);
    EXPECT_LE(v[3].value, 200);
    EXPECT_GE(v[5].value, 2000);
    EXPECT_LE(v[5].value, 18000);
    full += v[2].value == 100;
    reversed += v[8].value == 1;
    for (const FreakValue& f : v) ASSERT_NE(f.id, kMix);
  }
  EXPECT_EQ(rooms, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_NEAR(double(full) / n, 0.5, 0.04);
  EXPECT_NEAR(double(reversed) / n, 0.25, 0.04);
}

// ---- the vortex ---------------------------------------------------------------------------------------

TEST(UmbravelVortex, MapsCentreOnTheEyeAndClampTheRadius) {
  VortexMaps maps;
  buildVortexMaps(maps);
  ASSERT_EQ(maps.raio.size(), size_t(kVortexW) * kVortexH);
  // Pixels 141 and 142 of rows 126 and 127 surround the panel point (284, 254).
  for (int y : {126, 127})
    for (int x : {141, 142}) {
      const size_t k = size_t(y) * kVortexW + size_t(x);
      EXPECT_FLOAT_EQ(maps.raio[k], float(std::log(6.0 / 40))) << x << "," << y;
      EXPECT_FLOAT_EQ(maps.raio[k], float(vortexPolar(x, y).raio));
    }
  // Straight right of the centre the angle is two turns; straight below it is 2.25.
  EXPECT_NEAR(vortexPolar(300, 126).ang, 2.0, 0.002);
  EXPECT_NEAR(vortexPolar(141, 300).ang, 2.25, 0.002);
  // Vertical distances count 1.12 times: 40 points right lies further out than 40 points down
  // would if unflattened, and ln(1) sits at 40 points.
  EXPECT_NEAR(vortexPolar(161, 126).raio, std::log(std::hypot(39, 1.12) / 40), 1e-9);
}

TEST(UmbravelVortex, LevelInDecibelsAndItsSmoothing) {
  EXPECT_EQ(levelTarget(0), 0);
  EXPECT_NEAR(levelTarget(std::pow(10, -48 / 20.0)), 0, 1e-4);
  EXPECT_NEAR(levelTarget(std::pow(10, -27 / 20.0)), 0.5, 1e-4);
  EXPECT_NEAR(levelTarget(std::pow(10, -6 / 20.0)), 1, 1e-4);
  EXPECT_EQ(levelTarget(2), 1);
  EXPECT_EQ(levelTarget(NAN), 0);
  EXPECT_DOUBLE_EQ(followLevel(0, 1), 0.8);  // rising fast
  EXPECT_DOUBLE_EQ(followLevel(1, 0), 0.7);  // falling slowly
}

TEST(UmbravelVortex, FollowsTheFrameByEighteenPercentOrAtOnceWhenCalm) {
  float envelope[kEnvelopePoints];
  for (int i = 0; i < kEnvelopePoints; ++i) envelope[i] = i / 63.0f;
  Quadro q;
  q.room = 3;
  q.size = 6;
  q.wobble = 1;
  q.width = 0;
  q.envelope = envelope;
  Vortex v;
  advanceVortex(v, 0.04, q);
  EXPECT_NEAR(v.tam, 1 + 5 * 0.18, 1e-12);
  EXPECT_NEAR(v.enjoo, 0.18, 1e-12);
  EXPECT_NEAR(v.larg, 0.82, 1e-12);
  EXPECT_NEAR(v.des[63], 0.18, 1e-6);
  EXPECT_NEAR(v.cor[0][0], 0xC8 * 0.18, 1e-3);  // from black towards room 3's first colour
  q.calm = true;
  advanceVortex(v, 0.04, q);
  EXPECT_EQ(v.tam, 6);
  EXPECT_EQ(v.enjoo, 1);
  EXPECT_EQ(v.des[63], 1.0f);
  EXPECT_EQ(v.cor[3][2], float(0x50));
  // Rooms out of range take the nearest palette.
  Vortex w;
  q.room = 12;
  settleColours(w, q);
  EXPECT_EQ(w.cor[0][0], float(0xE0));
  q.room = -3;
  settleColours(w, q);
  EXPECT_EQ(w.cor[1][1], float(0x1E));
}

TEST(UmbravelVortex, RingsStreamWithTheLevelAndTurnBackWhenReversed) {
  Quadro q;
  Vortex v;
  advanceVortex(v, 1, q);  // silence: 0.35 per second
  EXPECT_DOUBLE_EQ(v.t, 1);
  EXPECT_NEAR(v.onda, 0.35, 1e-12);
  q.reversed = true;
  Vortex r;
  advanceVortex(r, 1, q);
  EXPECT_NEAR(r.onda, 256 - 0.35, 1e-9);  // never negative
  q.reversed = false;
  q.level = 1;  // 0 dBFS: the level jumps 0.8 of the way
  Vortex loud;
  advanceVortex(loud, 0.1, q);
  EXPECT_NEAR(loud.nivel, 0.8, 1e-12);
  EXPECT_NEAR(loud.onda, (0.35 + 2.2 * 0.8) * 0.1, 1e-12);
}

// Colour changes along the row through the centre, from the centre to the right edge.
int ringChanges(const std::vector<uint32_t>& px) {
  auto ringOf = [](uint32_t c) { return c & 0xFFFFFF; };
  int changes = 0;
  uint32_t last = 0;
  bool dark = false;
  for (int x = 150; x < kVortexW; ++x) {
    const uint32_t c = ringOf(px[size_t(126) * kVortexW + size_t(x)]);
    // A seam is where the brightness drops: count each dark dip once.
    const int sum = int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255);
    const int lastSum = int((last >> 16) & 255) + int((last >> 8) & 255) + int(last & 255);
    if (!dark && x > 150 && sum < lastSum * 0.6) {
      ++changes;
      dark = true;
    } else if (sum > lastSum) {
      dark = false;
    }
    last = c;
  }
  return changes;
}

TEST(UmbravelVortex, PixelsTakeTheRingColoursAndBiggerRoomsPackMoreRings) {
  VortexMaps maps;
  buildVortexMaps(maps);
  const float* sine = vorlano::editor::sineTable().data();
  std::vector<uint32_t> px(maps.raio.size());
  Quadro q;
  q.room = 2;
  Vortex v;
  settleColours(v, q);
  paintVortex(maps, v, sine, px.data());
  // Every pixel is opaque and a darkened copy of one of the room's four ring colours.
  for (size_t k = 0; k < px.size(); k += 97) {
    ASSERT_EQ(px[k] >> 24, 0xFFu);
    bool matches = false;
    for (int ring = 0; ring < 4 && !matches; ++ring) {
      // The brightness factor read from the ring colour's strongest channel.
      const uint32_t c = kPaletas[2][ring];
      int strongest = 0;
      for (int shift : {8, 16})
        if (((c >> shift) & 255) > ((c >> strongest) & 255)) strongest = shift;
      const double b = double((px[k] >> strongest) & 255) / double((c >> strongest) & 255);
      matches = true;
      for (int shift : {0, 8, 16})
        matches = matches && std::fabs(double((px[k] >> shift) & 255) - b * double((c >> shift) & 255)) <= 2;
    }
    EXPECT_TRUE(matches) << k << " " << std::hex << px[k];
  }
  // A loud envelope brightens the rings.
  auto meanBrightness = [&] {
    double sum = 0;
    for (uint32_t c : px) sum += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
    return sum / double(px.size());
  };
  const double quiet = meanBrightness();
  std::fill(std::begin(v.des), std::end(v.des), 1.0f);
  paintVortex(maps, v, sine, px.data());
  EXPECT_GT(meanBrightness(), 1.6 * quiet);
  // Size 20 % against 600 %: the big room has many more rings along the same radius.
  v.tam = 0.2;
  paintVortex(maps, v, sine, px.data());
  const int small = ringChanges(px);
  v.tam = 6;
  paintVortex(maps, v, sine, px.data());
  const int big = ringChanges(px);
  EXPECT_GT(small, 3);
  EXPECT_GT(big, 2 * small);
}

// ---- the eye ------------------------------------------------------------------------------------------

TEST(UmbravelEye, ScaleGrowsInSmallRooms) {
  EXPECT_NEAR(eyeScale(0, 0.2), 3.8, 0.05);
  EXPECT_NEAR(eyeScale(0, 6), 0.92, 0.01);
  EXPECT_NEAR(eyeScale(0, 1), 1.95, 1e-12);
  EXPECT_NEAR(eyeScale(1, 1), 1.95 * 1.06, 1e-12);
  EXPECT_TRUE(std::isfinite(eyeScale(0, 0)));
  EXPECT_DOUBLE_EQ(pupilScale(1), 1.35);
}

TEST(UmbravelEye, WanderAndBlinkStopWhenCalm) {
  EXPECT_EQ(irisWander(1, 3.7, true), (ui::Point{0, 0}));
  const ui::Point d = irisWander(0.5, 1, false);
  EXPECT_NEAR(d.x, 1.5 * std::sin(0.6) * 6, 1e-12);
  EXPECT_NEAR(d.y, 1.5 * std::sin(1.43) * 4, 1e-12);
  struct Case {
    double t, openness;
  };
  const Case cases[] = {{0, 1}, {0.055, 0.5}, {0.11, 0}, {0.165, 0.5}, {0.22, 1}, {2, 1}, {5.3 + 0.11, 0}};
  for (const Case& c : cases) EXPECT_NEAR(blinkOpenness(c.t, false), c.openness, 1e-9) << c.t;
  for (const Case& c : cases) EXPECT_EQ(blinkOpenness(c.t, true), 1) << c.t;
  // Silence: the eye half open; loud: wide open; a blink brings both lids to the eye line.
  const Lids quiet = lidPositions(0, 1), loud = lidPositions(1, 1), shut = lidPositions(1, 0);
  EXPECT_NEAR(quiet.upper.y, -34 * 0.55 - 8, 1e-12);
  EXPECT_NEAR(quiet.lower.y, 36 * 0.55 - 4, 1e-12);
  EXPECT_NEAR(loud.upper.y, -42, 1e-12);
  EXPECT_NEAR(loud.lower.y, 32, 1e-12);
  EXPECT_EQ(shut.upper, (ui::Point{0, -8}));
  EXPECT_EQ(shut.lower, (ui::Point{0, -4}));
}

// ---- the title ----------------------------------------------------------------------------------------

TEST(UmbravelTitle, MappingRunsFromLeftToRightAndShrinks) {
  const double w = 500;
  const ui::Point start = titlePoint(0, 21.5, w, 0);
  EXPECT_NEAR(start.x, 34, 1e-12);
  EXPECT_NEAR(start.y, 57, 1e-12);
  EXPECT_NEAR(titlePoint(w, 0, w, 0).x, 624, 1e-9);
  EXPECT_EQ(titlePoint(0, 21.5, w, 4.5), (ui::Point{38.5, 61.5}));
  // Letters stand upright (higher font y is higher on the stage) and shrink towards the right.
  const double leftHeight = titlePoint(0, 21.5, w, 0).y - titlePoint(0, 43, w, 0).y;
  const double rightHeight = titlePoint(w, 21.5, w, 0).y - titlePoint(w, 43, w, 0).y;
  EXPECT_GT(leftHeight, 0);
  EXPECT_LT(rightHeight, 0.7 * leftHeight);

  vorlano::editor::TitleDots title;
  EXPECT_TRUE(umbravelTitlePath(title, 0).isEmpty());
  title.width = 100;
  title.dots = {{0, 0, 0, 1}, {10, 0, 0, 0}, {10, 10, 0, 0}, {50, 0, 0, 1}, {60, 5, 0, 0}};
  const ui::Path p = umbravelTitlePath(title, 3);
  ASSERT_EQ(p.elements().size(), 5u);
  EXPECT_EQ(p.elements()[0].type, ui::PathElementType::MoveTo);
  EXPECT_EQ(p.elements()[3].type, ui::PathElementType::MoveTo);
  EXPECT_EQ(p.elements()[4].type, ui::PathElementType::LineTo);
  EXPECT_EQ(p.elements()[4].points[0], titlePoint(60, 5, 100, 3));
}

// ---- layout and text rules ----------------------------------------------------------------------------

TEST(UmbravelLayoutRules, RoomTintsAreThePalettesLastColour) {
  const uint32_t tints[8] = {0xFFD000, 0xFF9A3D, 0x9AD8FF, 0xC8F03C, 0x18D0E8, 0xFF7A1F, 0xFF5AC8, 0xFF8A7A};
  for (int room = 0; room < 8; ++room) EXPECT_EQ(roomTint(room), tints[room]) << room;
}

TEST(UmbravelLayoutRules, TextsFollowTheRecording) {
  EXPECT_EQ(meuLabel(true), "O seu som");
  EXPECT_EQ(meuLabel(false), "+ O seu som");
  EXPECT_EQ(targetText(true, "palma forte"), "♪ palma forte");
  EXPECT_EQ(targetText(true, ""), "Arraste aqui a sua gravação");
  EXPECT_EQ(targetText(false, "resto"), "Arraste aqui a sua gravação");
  struct Case {
    double lugar;
    bool has;
    int32_t room;
  };
  const Case cases[] = {{0, false, 1}, {0, true, 0}, {0.4, false, 1}, {2.4, false, 2}, {2.5, false, 3},
                        {7, true, 7},  {NAN, true, 1}};
  for (const Case& c : cases) EXPECT_EQ(shownRoom(c.lugar, c.has), c.room) << c.lugar << " " << c.has;
}

}  // namespace
