// The test instrument as a VST 3 bundle: a second-version factory that passes the offline flag on.
#include "framework/vst3/BundleConfig.h"

extern "C" AudioComponentPlugInInterface* TestInstrumentFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Instrumento de Teste",
    .product = "TestInstrument",
    .subtype = fourCC("TsIn"),
    .version = "0.9.2",
    .subcategories = "Instrument|Synth",
    .factory = vorlano::vst3::FactoryVersion::Factory2,
    .mode = vorlano::Mode::Instrument,
    .asksLatency = false,
    .passesOfflineFlag = true,
    .componentFactory = &TestInstrumentFactory,
};
