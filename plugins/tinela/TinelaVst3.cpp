// Tinela as a VST 3 bundle: what the bridge tells hosts about the kalimba and how it drives the
// bundle's own component (an instrument; latency 0 without asking, no offline flag).
#include "framework/vst3/BundleConfig.h"
#include "plugins/tinela/TinelaProduct.h"

extern "C" AudioComponentPlugInInterface* TinelaFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Tinela",
    .product = tinela::kProduct.product,
    .subtype = fourCC("TnLa"),
    .version = "1.1.4",
    .subcategories = "Instrument|Sampler",
    .factory = vorlano::vst3::FactoryVersion::Factory2,
    .mode = vorlano::Mode::Instrument,
    .asksLatency = false,
    .passesOfflineFlag = false,
    .componentFactory = &TinelaFactory,
};
