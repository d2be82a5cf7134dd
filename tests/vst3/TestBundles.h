// The framework's two test bundles as the bridge's tests reach them (tests/support/bundle_fixture.h
// loads and starts them): the test effect (gain 0 "Ganho" dB −24..24, 1 "Modo" indexed 0..2 named
// Limpo/Sujo/Mudo, 2 "Mix" % 0..100; presets Padrão, Alto, Silêncio) and the test instrument
// (0 "Volume" % 0..100, 1 "Transpor" semitones −12..12; presets Teste, Grave).
//
// The bundles' paths come from the build (VORLANO_TEST_EFFECT_BUNDLE, VORLANO_TEST_INSTRUMENT_BUNDLE).
#pragma once

#include <string>

#include "tests/support/bundle_fixture.h"

namespace vorlano::test {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

constexpr sv::ParamID kPresetId = 1000;
constexpr sv::ParamID kMidiFirst = 2000;
constexpr sv::ParamID kPitchBendId = 2129;

inline Module& effectModule() { return bundleModule(VORLANO_TEST_EFFECT_BUNDLE); }
inline Module& instrumentModule() { return bundleModule(VORLANO_TEST_INSTRUMENT_BUNDLE); }

inline std::string tuidText(const sb::TUID id) { return std::string(reinterpret_cast<const char*>(id), 16); }

// The plain value the controller reports for a parameter (normalised, converted back).
inline double plainValue(sv::IEditController& c, sv::ParamID id) {
  return c.normalizedParamToPlain(id, c.getParamNormalized(id));
}

}  // namespace vorlano::test
