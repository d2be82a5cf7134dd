// Every text of every product's editor stays whole: each panel opened through the real VST 3
// path at 1× and 2×, every string its views draw is found with its box (tests/support/
// TextInk.h), and the ink of its glyphs lies inside that box and inside the panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/EditorHost.h"
#include "tests/support/TextInk.h"
#include "tests/support/bundle_fixture.h"

namespace vorlano::test {
namespace {

struct Panel {
  const char* product;
  ui::Size size;
  size_t texts;  // at least this many strings are drawn
};

struct Case {
  Panel panel;
  double scale;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.panel.product << " at " << c.scale << "x"; }

class EditorTextInk : public ::testing::TestWithParam<Case> {};

TEST_P(EditorTextInk, EveryTextsInkLiesInsideItsBoxAndThePanel) {
  const auto [panel, scale] = GetParam();
  Module& module = vorlano::test::bundleModule(std::string(VORLANO_VST3_DIR) + "/" + panel.product + ".vst3");
  EditorHost host(module, scale);
  ASSERT_TRUE(host.ok()) << host.error();
  host.editor().render();
  const auto texts = textsOf(*host.panel(), scale);
  EXPECT_GE(texts.size(), panel.texts);
  EXPECT_EQ(host.panel()->frame().size, panel.size);
  EXPECT_EQ(inkOutsideBoxes(texts, panel.size), "");
}

constexpr Panel kPanels[] = {
    {"Murkett", {860, 596}, 20},   {"Umbravel", {900, 680}, 15}, {"Ritmello", {1040, 780}, 60},
    {"Slidora", {1000, 780}, 25}, {"Tinela", {940, 706}, 25},    {"HotVorlano", {960, 640}, 40},
};

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Panel& p : kPanels)
    for (double scale : {1.0, 2.0}) out.push_back({p, scale});
  return out;
}

// The faces the editors' texts are set in travel in every bundle, each with its licence.
TEST(EditorFonts, EveryBundleCarriesItsFacesAndTheirLicences) {
  for (const Panel& p : kPanels) {
    const std::filesystem::path fonts =
        std::filesystem::path(VORLANO_VST3_DIR) / (std::string(p.product) + ".vst3") / "Contents/Resources/fonts";
    for (const char* file : {"Cantarell-ExtraBold.otf", "fonts-cantarell.copyright", "Lato-Bold.ttf", "Lato-Semibold.ttf",
                             "fonts-lato.copyright", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "fonts-dejavu-core.copyright"})
      EXPECT_TRUE(std::filesystem::is_regular_file(fonts / file)) << p.product << ": " << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Panels, EditorTextInk, ::testing::ValuesIn(cases()), [](const auto& info) {
  return std::string(info.param.panel.product) + (info.param.scale == 1 ? "_1x" : "_2x");
});

}  // namespace
}  // namespace vorlano::test
