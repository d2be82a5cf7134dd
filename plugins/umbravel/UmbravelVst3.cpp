// Umbravel as a VST 3 bundle: what the bridge tells hosts about the room reverb and how it drives
// the bundle's own component (latency asked, offline process mode passed on).
#include "framework/vst3/BundleConfig.h"
#include "plugins/umbravel/UmbravelProduct.h"

extern "C" AudioComponentPlugInInterface* UmbravelFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Umbravel",
    .product = umbravel::kProduct.product,
    .subtype = fourCC("UmBv"),
    .version = "1.0.1",
    .subcategories = "Fx|Reverb",
    .factory = vorlano::vst3::FactoryVersion::Factory3,
    .mode = vorlano::Mode::Effect,
    .asksLatency = true,
    .passesOfflineFlag = true,
    .componentFactory = &UmbravelFactory,
};
