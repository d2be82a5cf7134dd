// The test effect as a VST 3 bundle: a third-version factory, a title with letters outside ASCII
// and a latency read from the component, so the bundle exercises those paths of the bridge.
#include "framework/vst3/BundleConfig.h"

extern "C" AudioComponentPlugInInterface* TestEffectFactory(const AudioComponentDescription*);

const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
    .title = "Efeito de Teste Ação",
    .product = "TestEffect",
    .subtype = fourCC("TsFx"),
    .version = "0.9.1",
    .subcategories = "Fx|Test",
    .factory = vorlano::vst3::FactoryVersion::Factory3,
    .mode = vorlano::Mode::Effect,
    .asksLatency = true,
    .passesOfflineFlag = false,
    .componentFactory = &TestEffectFactory,
};
