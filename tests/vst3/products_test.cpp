// What every product bundle promises a host, through the bundle loaded as a host loads it: what a
// scan shows of its one class (the ID, title, version, subcategories and vendor users' projects
// rely on), every text a parameter shows reads back to a value that shows the same text, and a
// sample rate setupProcessing accepts is one the plug-in activates and renders at.
#include <cmath>

#include "tests/support/bundle_fixture.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

struct Product {
  const char* name;
  const char* bundle;
  // What a host's scan shows and users' projects find the plug-in by.
  vorlano::test::ClassPins pins;
};

const Product kProducts[] = {
    {"Murkett", VORLANO_MURKETT_BUNDLE, {"TOVWORLDMrKtVST3", "Delay Distort Tov", "Fx|Delay|Distortion", "1.2.0", false}},
    {"Umbravel", VORLANO_UMBRAVEL_BUNDLE, {"TOVWORLDUmBvVST3", "Umbravel", "Fx|Reverb", "1.0.1", true}},
    {"HotVorlano", VORLANO_HOTVORLANO_BUNDLE,
     {"TOVWORLDHotVVST3", "Hot Vorlano", "Fx|Distortion|Modulation", "1.0.0", false}},
    {"Ritmello", VORLANO_RITMELLO_BUNDLE, {"TOVWORLDRtMlVST3", "Ritmello", "Instrument|Sampler", "1.0.0", true}},
    {"Slidora", VORLANO_SLIDORA_BUNDLE, {"TOVWORLDSlDrVST3", "Slidora", "Instrument|Sampler", "1.0.4", false}},
    {"Tinela", VORLANO_TINELA_BUNDLE, {"TOVWORLDTnLaVST3", "Tinela", "Instrument|Sampler", "1.1.4", false}},
};

void PrintTo(const Product& p, std::ostream* os) { *os << p.name; }

class Products : public ::testing::TestWithParam<Product> {
 protected:
  Module& module() const { return vorlano::test::bundleModule(GetParam().bundle); }
};

TEST_P(Products, DescribesItsOneClass) { vorlano::test::expectClassInfo(module(), GetParam().pins); }

std::string textOf(sv::IEditController& c, sv::ParamID id, double v) {
  sv::String128 out{};
  if (c.getParamStringByValue(id, v, out) != sb::kResultOk) return "<refused>";
  return utf8(out);
}

// The normalised values a host shows a parameter at: each step, or a spread over the range.
std::vector<double> shownValues(const sv::ParameterInfo& p) {
  std::vector<double> values;
  if (p.stepCount > 0) {
    for (int k = 0; k <= p.stepCount; ++k) values.push_back(double(k) / p.stepCount);
  } else {
    for (int k = 0; k <= 20; ++k) values.push_back(k / 20.0);
    values.push_back(1.0 / 3.0);
  }
  return values;
}

TEST_P(Products, EveryTextAParameterShowsReadsBackToTheSameText) {
  vorlano::test::StartedBundle s(module());
  sv::IEditController& c = s.instance->controller();
  int checked = 0;
  for (const sv::ParameterInfo& p : s.instance->parameters()) {
    if ((p.flags & sv::ParameterInfo::kIsHidden) != 0) continue;
    for (const double v : shownValues(p)) {
      const std::string text = textOf(c, p.id, v);
      SCOPED_TRACE(utf8(p.title) + " at " + std::to_string(v) + ": \"" + text + "\"");
      ASSERT_NE(text, "<refused>");
      const std::optional<double> back = s.instance->parseValue(p.id, text);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(textOf(c, p.id, *back), text);
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

TEST_P(Products, SetupProcessingAcceptsOnlyRatesThePlugInActivatesAt) {
  struct Rate {
    double hz;
    bool accepted;
  };
  const Rate kRates[] = {
      {1234.5678, false}, {1234567.8, false}, {7999.0, false}, {768000.5, false},
      {0.0, false},       {-48000.0, false},  {std::nan(""), false},
      {8000, true},       {11025, true},      {16000, true},   {22050, true},
      {32000, true},      {44100, true},      {48000, true},   {88200, true},
      {96000, true},      {176400, true},     {192000, true},  {384000, true},
  };
  vorlano::test::StartedBundle s(module());
  sv::IAudioProcessor& p = s.instance->processor();
  sv::IComponent& component = s.instance->component();
  ASSERT_EQ(component.setActive(false), sb::kResultOk);
  for (const Rate& r : kRates) {
    SCOPED_TRACE(r.hz);
    sv::ProcessSetup setup{sv::kRealtime, sv::kSample32, 256, r.hz};
    const sb::tresult setupResult = p.setupProcessing(setup);
    EXPECT_EQ(setupResult, r.accepted ? sb::kResultOk : sb::kResultFalse);
    if (setupResult != sb::kResultOk) continue;
    ASSERT_EQ(component.setActive(true), sb::kResultOk);
    Block block(256, !s.instance->isInstrument());
    block.processMode = sv::kRealtime;
    ASSERT_EQ(block.run(p, 256), sb::kResultOk);
    for (int ch = 0; ch < 2; ++ch)
      for (int i = 0; i < 256; ++i) ASSERT_TRUE(std::isfinite(block.out(ch)[i]));
    ASSERT_EQ(component.setActive(false), sb::kResultOk);
  }
}

INSTANTIATE_TEST_SUITE_P(Bundles, Products, ::testing::ValuesIn(kProducts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
