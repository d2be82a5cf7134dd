// Murkett as a VST 3 bundle: what the bridge tells hosts about the dirty delay and how it drives the
// bundle's own component (latency 0 without asking, no offline flag).
#include "framework/vst3/BundleConfig.h"
#include "plugins/murkett/MurkettProduct.h"

extern "C" AudioComponentPlugInInterface* MurkettFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Delay Distort Tov",
    .product = murkett::kProduct.product,
    .subtype = fourCC("MrKt"),
    .version = "1.2.0",
    .subcategories = "Fx|Delay|Distortion",
    .factory = vorlano::vst3::FactoryVersion::Factory2,
    .mode = vorlano::Mode::Effect,
    .asksLatency = false,
    .passesOfflineFlag = false,
    .componentFactory = &MurkettFactory,
};
