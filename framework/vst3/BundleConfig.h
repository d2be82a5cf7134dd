// What one bundle tells the VST 3 layer about its plug-in: the class information hosts read, how
// the bridge registers and drives the bundle's own component, and the names it derives from the
// product.
//
// Each bundle defines exactly one `kBundle` in a small source of its plug-in's folder, compiled
// into that bundle together with the bridge (see cmake/VorlanoVst3.cmake):
//
//   extern "C" AudioComponentPlugInInterface* MurkettFactory(const AudioComponentDescription*);
//   const vorlano::vst3::BundleConfig vorlano::vst3::kBundle = {
//       .title = "Delay Distort Tov", .product = "Murkett", .subtype = fourCC("MrKt"), ...};
//
// The layer itself knows no plug-in; everything product-specific reaches it through this record.
// Constant data, read from any thread.
#pragma once

#include "framework/component/Mode.h"
#include "platform/audio_types.h"

namespace vorlano::vst3 {

// Which class-factory interface the module hands out (the third adds Unicode class information).
enum class FactoryVersion { Factory2, Factory3 };

struct BundleConfig {
  const char* title;          // UTF-8 display title: class name, unit name, component name
  const char* product;        // product name: "<product>ViewFactory_vst3" names the editor factory
  OSType subtype;             // the component's subtype; also part of the class identifier
  const char* version;        // class version string, e.g. "1.2.0"
  const char* subcategories;  // e.g. "Fx|Delay|Distortion"
  FactoryVersion factory;
  Mode mode;
  bool asksLatency;           // getLatencySamples reads the component's Latency property
  bool passesOfflineFlag;     // setupProcessing sets the component's OfflineRender property
  AudioComponentFactoryFunction componentFactory;
};

// Defined by the bundle (one per module).
extern const BundleConfig kBundle;

}  // namespace vorlano::vst3
