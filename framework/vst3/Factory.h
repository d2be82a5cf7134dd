// Factory: the module's class factory, one static object without data that hosts reach through
// GetPluginFactory. It describes the bundle's one class (an audio module that is processor and
// edit controller at once) and creates its Plug objects.
//
// Bundles configured for the third factory interface hand it out through queryInterface; the
// others answer only the first two (the object's table has the third interface's slots, which
// those hosts never see). No reference counting: the factory lives as long as the module.
// Stateless: any thread.
#pragma once

#include "framework/vst3/BundleConfig.h"
#include "framework/vst3/Sdk.h"

namespace vorlano::vst3 {

constexpr char kVendor[] = "VORLANO";
constexpr char kSdkVersion[] = "VST 3.8.1";
constexpr char kAudioModuleCategory[] = "Audio Module Class";

// The 16-byte class identifier: "TOVWORLD", the subtype's four characters, "VST3".
void classIdOf(const BundleConfig& config, sb::TUID out) noexcept;

class Factory final : public sb::IPluginFactory3 {
 public:
  explicit constexpr Factory(const BundleConfig& config) noexcept : config_(config) {}

  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override { return 1; }
  sb::uint32 PLUGIN_API release() override { return 1; }

  sb::tresult PLUGIN_API getFactoryInfo(sb::PFactoryInfo* info) override;
  sb::int32 PLUGIN_API countClasses() override { return 1; }
  sb::tresult PLUGIN_API getClassInfo(sb::int32 index, sb::PClassInfo* info) override;
  sb::tresult PLUGIN_API createInstance(sb::FIDString cid, sb::FIDString iid, void** obj) override;
  sb::tresult PLUGIN_API getClassInfo2(sb::int32 index, sb::PClassInfo2* info) override;
  sb::tresult PLUGIN_API getClassInfoUnicode(sb::int32 index, sb::PClassInfoW* info) override;
  sb::tresult PLUGIN_API setHostContext(sb::FUnknown*) override { return sb::kResultOk; }

 private:
  const BundleConfig& config_;
};

// The module's factory.
Factory& moduleFactory() noexcept;

}  // namespace vorlano::vst3
