// Ritmello as a VST 3 bundle: what the bridge tells hosts about the percussion groove instrument
// and how it drives the bundle's own component (latency asked, offline process mode passed on,
// third-version factory with Unicode class information).
#include "framework/vst3/BundleConfig.h"
#include "plugins/ritmello/RitmelloProduct.h"

extern "C" AudioComponentPlugInInterface* RitmelloFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Ritmello",
    .product = ritmello::kProduct.product,
    .subtype = fourCC("RtMl"),
    .version = "1.0.0",
    .subcategories = "Instrument|Sampler",
    .factory = vorlano::vst3::FactoryVersion::Factory3,
    .mode = vorlano::Mode::Instrument,
    .asksLatency = true,
    .passesOfflineFlag = true,
    .componentFactory = &RitmelloFactory,
};
