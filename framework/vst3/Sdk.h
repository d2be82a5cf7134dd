// The VST 3 interface declarations the bridge and the host tools use, in one include. Their
// identifiers are defined once per binary by the vorlano_vst3_sdk library (SdkIids.cpp).
#pragma once

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace vorlano::vst3 {

namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

// The identifier test every queryInterface makes.
inline bool sameIid(const sb::TUID iid, const sb::FUID& interfaceIid) noexcept {
  return iid != nullptr && sb::FUnknownPrivate::iidEqual(iid, interfaceIid);
}

}  // namespace vorlano::vst3
