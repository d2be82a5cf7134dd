// HotVorlano as a VST 3 bundle: what the bridge tells hosts about the amplifier and how it drives
// the bundle's own component (latency asked, no offline flag).
#include "framework/vst3/BundleConfig.h"
#include "plugins/hotvorlano/HotVorlanoProduct.h"

extern "C" AudioComponentPlugInInterface* HotVorlanoFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Hot Vorlano",
    .product = hotvorlano::kProduct.product,
    .subtype = fourCC("HotV"),
    .version = "1.0.0",
    .subcategories = "Fx|Distortion|Modulation",
    .factory = vorlano::vst3::FactoryVersion::Factory2,
    .mode = vorlano::Mode::Effect,
    .asksLatency = true,
    .passesOfflineFlag = false,
    .componentFactory = &HotVorlanoFactory,
};
