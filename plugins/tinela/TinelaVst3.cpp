// Tinela as a VST 3 bundle: what the bridge tells hosts about the kalimba and how it drives the
// bundle's own component (an instrument; latency 0 without asking, no offline flag).
#include "framework/vst3/BundleConfig.h"

extern "C" AudioComponentPlugInInterface* TinelaFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Tinela",
    .product = "Tinela",
    .subtype = fourCC("TnLa"),
    .version = "1.1.4",
    .subcategories = "Instrument|Sampler",
    .factory = vorlano::vst3::FactoryVersion::Factory2,
    .mode = vorlano::vst3::BridgeMode::Instrument,
    .asksLatency = false,
    .passesOfflineFlag = false,
    .componentFactory = &TinelaFactory,
};
