/*
 * Answers a host's questions about the bundle's single class and builds its objects on request.
 * The descriptions are filled from the bundle's config record, the plainer class record supplying
 * the base for the richer ones, and the class identifier is derived from the same record each
 * time. A host reads that identifier from a description and passes it back to createInstance,
 * which compares it with a freshly computed one.
 */
#include "framework/vst3/Factory.h"

#include <cstring>
#include <new>

#include "framework/vst3/Plug.h"
#include "framework/vst3/ValueText.h"

namespace vorlano::vst3 {

namespace {

// UTF-8 text into a fixed zero-terminated field, cut at a character boundary when it is too long.
void copyUtf8Field(char* out, size_t capacity, const char* text) noexcept {
  size_t n = text != nullptr ? std::strlen(text) : 0;
  if (n > capacity - 1) {
    // text[n] is the first byte dropped; if it continues a character, n steps back to that
    // character's lead byte. With capacity 4, "abéd" (5 bytes) starts at n = 3, backs up to 2 and
    // gives "ab".
    n = capacity - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  if (n > 0) std::memcpy(out, text, n);
  // n is at most capacity - 1 here, so at least one zero always ends the field.
  std::memset(out + n, 0, capacity - n);
}

// The fields PClassInfo and PClassInfo2 begin with.
template <class Info>
void fillClass(const BundleConfig& config, Info& info) noexcept {
  info = Info();
  classIdOf(config, info.cid);
  info.cardinality = sb::PClassInfo::kManyInstances;
  copyUtf8Field(info.category, sizeof info.category, kAudioModuleCategory);
  copyUtf8Field(info.name, sizeof info.name, config.title);
}

}  // namespace

void classIdOf(const BundleConfig& config, sb::TUID out) noexcept {
  std::memcpy(out, "TOVWORLD", 8);
  // The highest byte goes first whatever the machine's byte order: 0x4D724B74 is stored as 4D 72
  // 4B 74.
  for (int i = 0; i < 4; ++i) out[8 + i] = sb::int8(config.subtype >> (8 * (3 - i)));
  std::memcpy(out + 12, "VST3", 4);
}

sb::tresult PLUGIN_API Factory::queryInterface(const sb::TUID iid, void** obj) {
  if (obj == nullptr) return sb::kInvalidArgument;
  // The factory interfaces extend one another in a single line, so one pointer serves for each
  // accepted identifier.
  if (sameIid(iid, sb::FUnknown::iid) || sameIid(iid, sb::IPluginFactory::iid) ||
      sameIid(iid, sb::IPluginFactory2::iid) ||
      (config_.factory == FactoryVersion::Factory3 && sameIid(iid, sb::IPluginFactory3::iid))) {
    *obj = static_cast<sb::IPluginFactory3*>(this);
    return sb::kResultOk;
  }
  *obj = nullptr;
  return sb::kNoInterface;
}

sb::tresult PLUGIN_API Factory::getFactoryInfo(sb::PFactoryInfo* info) {
  if (info == nullptr) return sb::kInvalidArgument;
  *info = sb::PFactoryInfo();
  copyUtf8Field(info->vendor, sizeof info->vendor, kVendor);
  info->flags = sb::PFactoryInfo::kUnicode;
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Factory::getClassInfo(sb::int32 index, sb::PClassInfo* info) {
  if (index != 0 || info == nullptr) return sb::kInvalidArgument;
  fillClass(config_, *info);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Factory::getClassInfo2(sb::int32 index, sb::PClassInfo2* info) {
  if (index != 0 || info == nullptr) return sb::kInvalidArgument;
  fillClass(config_, *info);
  info->classFlags = 0;
  copyUtf8Field(info->subCategories, sizeof info->subCategories, config_.subcategories);
  copyUtf8Field(info->vendor, sizeof info->vendor, kVendor);
  copyUtf8Field(info->version, sizeof info->version, config_.version);
  copyUtf8Field(info->sdkVersion, sizeof info->sdkVersion, kSdkVersion);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Factory::getClassInfoUnicode(sb::int32 index, sb::PClassInfoW* info) {
  if (index != 0 || info == nullptr) return sb::kInvalidArgument;
  sb::PClassInfo2 ascii;
  // Index 0 and a valid pointer are the only conditions of getClassInfo2, so its result needs no
  // test.
  getClassInfo2(0, &ascii);
  *info = sb::PClassInfoW();
  info->fromAscii(ascii);
  // The name field holds 64 units: the title as UTF-16 keeps letters outside ASCII.
  copyUtf8ToUtf16(config_.title, info->name, sizeof info->name / sizeof info->name[0]);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Factory::createInstance(sb::FIDString cid, sb::FIDString iid, void** obj) {
  if (obj == nullptr) return sb::kInvalidArgument;
  *obj = nullptr;
  sb::TUID ours;
  classIdOf(config_, ours);
  // The identifier is 16 raw bytes, not text, hence memcmp over the whole array and the null test
  // before it.
  if (cid == nullptr || std::memcmp(cid, ours, sizeof ours) != 0) return sb::kNoInterface;
  Plug* plug = new (std::nothrow) Plug(config_);
  if (plug == nullptr) return sb::kOutOfMemory;
  const sb::tresult result = iid != nullptr ? plug->queryInterface(iid, obj) : sb::kNoInterface;
  plug->release();  // the object lives on through the reference queryInterface handed out, if any
  return result;
}

Factory& moduleFactory() noexcept {
  static Factory factory(kBundle);
  return factory;
}

}  // namespace vorlano::vst3
