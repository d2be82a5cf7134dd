// Slidora as a VST 3 bundle: what the bridge tells hosts about the trombone and how it drives the
// bundle's own component (an instrument; latency 0 without asking, no offline flag).
#include "framework/vst3/BundleConfig.h"
#include "plugins/slidora/SlidoraProduct.h"

extern "C" AudioComponentPlugInInterface* SlidoraFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Slidora",
    .product = slidora::kProduct.product,
    .subtype = fourCC("SlDr"),
    .version = "1.0.4",
    .subcategories = "Instrument|Sampler",
    .factory = vorlano::vst3::FactoryVersion::Factory2,
    .mode = vorlano::Mode::Instrument,
    .asksLatency = false,
    .passesOfflineFlag = false,
    .componentFactory = &SlidoraFactory,
};
