// Plug as edit controller: the parameter list (component parameters, "Preset", the instruments'
// hidden MIDI parameters), conversions and value strings, programs and units, the MIDI mapping,
// and the two ways the bridge talks back to the host: the parameter-event listener that turns
// editor gestures into host edits, and tellHost.
#include <charconv>
#include <cmath>

#include "framework/vst3/Plug.h"
#include "framework/vst3/ValueText.h"

namespace vorlano::vst3 {

namespace {

constexpr char16_t kPresetTitle[] = u"Preset";
// Title of the one program list that getProgramListInfo reports.
constexpr char kProgramListName[] = "Presets";
// A String128 holds 128 UTF-16 units including the terminator, so text is cut at 127 units.
constexpr int kString128Units = 128;

// The bound leaves room for the terminator: a longer title stops after out[126] and the zero goes
// to out[127].
void copyTitle(const char16_t* text, sv::String128 out) noexcept {
  size_t n = 0;
  for (; text[n] != 0 && n < kString128Units - 1; ++n) out[n] = text[n];
  out[n] = 0;
}

// Units without a case get an empty label, so the host shows the bare number.
const char* unitLabel(AudioUnitParameterUnit unit) noexcept {
  switch (unit) {
    case kAudioUnitParameterUnit_Percent: return "%";
    case kAudioUnitParameterUnit_RelativeSemiTones: return "st";
    case kAudioUnitParameterUnit_Decibels: return "dB";
    case kAudioUnitParameterUnit_Milliseconds: return "ms";
    default: return "";
  }
}

}  // namespace

// Never returns 0, even with no preset array. Callers for which "no presets" differs from "one
// preset" must therefore test factoryPresets_ themselves.
int Plug::presetCount() const noexcept {
  return factoryPresets_ != nullptr ? std::max<int>(int(CFArrayGetCount(factoryPresets_)), 1) : 1;
}

// Only a missing array is handled here. The caller must pass an index inside the array, since
// CFArrayGetValueAtIndex has no defined result beyond it. The returned preset still belongs to the
// array and must not be released or kept past it.
const AUPreset* Plug::presetAt(int index) const noexcept {
  if (factoryPresets_ == nullptr) return nullptr;
  return static_cast<const AUPreset*>(CFArrayGetValueAtIndex(factoryPresets_, index));
}

// The text is borrowed from the preset's own string, not copied, so it may be used only while
// factoryPresets_ is held.
const char* Plug::presetName(int index) const noexcept {
  const AUPreset* preset = presetAt(index);
  const char* name = preset != nullptr && preset->presetName != nullptr
                         ? CFStringGetCStringPtr(preset->presetName, kCFStringEncodingUTF8)
                         : nullptr;
  return name != nullptr ? name : "";
}

// ---- parameter list ------------------------------------------------------------------------------

sb::int32 PLUGIN_API Plug::getParameterCount() {
  // The index order is component parameters, then the preset parameter, then the MIDI parameters
  // of an instrument. With 20 component parameters, index 20 is "Preset" and index 21 is the first
  // MIDI parameter. getParameterInfo must split the range the same way.
  return paramCount() + 1 + (isInstrument() ? midiparam::kCount : 0);
}

sb::tresult PLUGIN_API Plug::getParameterInfo(sb::int32 index, sv::ParameterInfo& info) {
  if (index < 0 || index >= getParameterCount()) return sb::kInvalidArgument;
  info = {};
  info.unitId = sv::kRootUnitId;
  const int n = paramCount();
  if (index < n) {
    const Param& p = params_[size_t(index)];
    const ParamShape shape = p.shape();
    // For component parameters the list index, the VST id and the AudioUnit parameter id are one
    // number. getParamNormalized and apply pass the id straight to the component, and params_ is
    // indexed with it, so renumbering here would break all three.
    info.id = sv::ParamID(index);
    // The CFString name is preferred; the fixed character array in the info serves when there is
    // no string or it yields no direct UTF-8 pointer.
    const char* name = p.paramInfo.cfNameString != nullptr
                           ? CFStringGetCStringPtr(p.paramInfo.cfNameString, kCFStringEncodingUTF8)
                           : nullptr;
    copyUtf8ToUtf16(name != nullptr ? name : p.paramInfo.name, info.title, kString128Units);
    copyUtf8ToUtf16(name != nullptr ? name : p.paramInfo.name, info.shortTitle, kString128Units);
    copyUtf8ToUtf16(unitLabel(p.paramInfo.unit), info.units, kString128Units);
    info.stepCount = shape.steps();
    info.defaultNormalizedValue = shape.toNormalized(shape.def);
    info.flags = sv::ParameterInfo::kCanAutomate;
    if (!p.valueNames.empty()) info.flags |= sv::ParameterInfo::kIsList;
  } else if (index == n) {
    info.id = kPresetParamId;
    copyTitle(kPresetTitle, info.title);
    copyTitle(kPresetTitle, info.shortTitle);
    // A step count is one less than the number of positions: five presets give 4 steps, at 0,
    // 0.25, 0.5, 0.75 and 1. Without an array the count is 0.
    info.stepCount = factoryPresets_ != nullptr ? presetCount() - 1 : 0;
    info.defaultNormalizedValue = 0;
    info.flags = sv::ParameterInfo::kIsProgramChange | sv::ParameterInfo::kIsList;
  } else {
    // Offset among the MIDI parameters. It equals the controller number that
    // getMidiControllerAssignment adds to kFirst, so the two must stay in step.
    const int k = index - n - 1;
    info.id = midiparam::kFirst + sv::ParamID(k);
    // The digits start at title[5], right after "MIDI ", and the end passed to to_chars keeps one
    // byte back for the terminator, which to_chars does not write. Offset 7 becomes "MIDI 7".
    char title[16] = "MIDI ";
    *std::to_chars(title + 5, title + sizeof title - 1, k).ptr = 0;
    copyUtf8ToUtf16(title, info.title, kString128Units);
    copyUtf8ToUtf16(title, info.shortTitle, kString128Units);
    // Pitch bend rests at its centre, the others at zero; getParamNormalized reports the same
    // values.
    info.defaultNormalizedValue = info.id == midiparam::kPitchBend ? 0.5 : 0.0;
    info.flags = sv::ParameterInfo::kIsHidden;
  }
  return sb::kResultOk;
}

// ---- conversions ----------------------------------------------------------------------------------------

sv::ParamValue PLUGIN_API Plug::normalizedParamToPlain(sv::ParamID id, sv::ParamValue v) {
  // The plain value of the preset parameter is the preset index.
  if (id == kPresetParamId) return presetIndexFor(v, presetCount());
  if (isComponentParam(id)) return params_[id].shape().toPlain(v);
  return v;
}

sv::ParamValue PLUGIN_API Plug::plainParamToNormalized(sv::ParamID id, sv::ParamValue plain) {
  if (id == kPresetParamId) {
    const int p = factoryPresets_ != nullptr ? int(CFArrayGetCount(factoryPresets_)) : 0;
    // Fewer than two presets leave no range to divide by, so the result is 0. With five presets,
    // index 2 gives 2 / 4 = 0.5.
    return p < 2 ? 0.0 : plain / (p - 1);
  }
  if (isComponentParam(id)) return params_[id].shape().toNormalized(plain);
  return plain;
}

sv::ParamValue PLUGIN_API Plug::getParamNormalized(sv::ParamID id) {
  // Must come before the reads: on the UI thread it first applies a program change left by
  // process, so the values returned below already include it.
  HostCall call(*this);
  if (id == kPresetParamId) {
    const int p = factoryPresets_ != nullptr ? int(CFArrayGetCount(factoryPresets_)) : 0;
    return p < 2 ? 0.0 : double(presetIndex_.load()) / (p - 1);
  }
  if (isComponentParam(id)) {
    AudioUnitParameterValue value = 0;
    // The value is read from the component each time rather than from params_, which holds only
    // the parameter's description. That way preset changes and editor moves show up without any
    // bookkeeping here.
    if (AudioUnitGetParameter(audioUnit_, id, kAudioUnitScope_Global, 0, &value) != noErr) return 0;
    return params_[id].shape().toNormalized(value);
  }
  if (id == midiparam::kPitchBend) return 0.5;
  return 0;
}

sb::tresult PLUGIN_API Plug::setParamNormalized(sv::ParamID id, sv::ParamValue v) {
  HostCall call(*this);
  // MIDI parameters keep no value: a set is accepted and dropped, and getParamNormalized goes on
  // reporting their resting positions.
  if (id >= midiparam::kFirst) return sb::kResultOk;
  return apply(id, v, false) ? sb::kResultOk : sb::kResultFalse;
}

// Shared path for parameter changes. Returns false for a non-finite value, an unknown id or a
// value the component refuses; a preset change counts as handled even when there are no presets.
bool Plug::apply(sv::ParamID id, sv::ParamValue v, bool fromProcess) noexcept {
  if (!std::isfinite(v)) return false;  // a value that is not a number changes nothing
  if (id == kPresetParamId) {
    if (factoryPresets_ == nullptr) return true;
    const int index = presetIndexFor(v, presetCount());
    if (fromProcess) {
      // One slot, not a queue: if several program changes arrive before the UI thread settles, the
      // last one wins.
      wantedPreset_.store(index);
    } else {
      selectPreset(index);
    }
    return true;
  }
  if (!isComponentParam(id)) return false;
  const double plain = params_[id].shape().toPlain(v);
  return AudioUnitSetParameter(audioUnit_, id, kAudioUnitScope_Global, 0,
                               AudioUnitParameterValue(plain), 0) == noErr;
}

void Plug::selectPreset(int index) noexcept {
  // Selecting the current preset again does nothing, so it neither discards edits made since it
  // was loaded nor sends the host another restart.
  if (index == presetIndex_.load()) return;
  const AUPreset* preset = presetAt(index);
  if (preset == nullptr) return;
  presetIndex_.store(index);
  const AUPreset present{preset->presetNumber, preset->presetName};
  AudioUnitSetProperty(audioUnit_, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0,
                       &present, sizeof present);
  // A preset can move many component parameters at once, so the host is asked to reread all values
  // instead of receiving single edits.
  tellHost();
}

// ---- value strings ----------------------------------------------------------------------------------------

sb::tresult PLUGIN_API Plug::getParamStringByValue(sv::ParamID id, sv::ParamValue v,
                                                   sv::String128 out) {
  HostCall call(*this);
  if (out == nullptr) return sb::kInvalidArgument;
  // The text helpers work with strings that may allocate; no exception may cross the plug-in
  // interface into the host, so each becomes a result code.
  try {
    if (id == kPresetParamId) {
      if (factoryPresets_ == nullptr) return sb::kResultFalse;
      copyUtf8ToUtf16(presetName(presetIndexFor(v, presetCount())), out, kString128Units);
      return sb::kResultOk;
    }
    if (!isComponentParam(id)) return sb::kResultFalse;
    const Param& p = params_[id];
    const ParamShape shape = p.shape();
    copyUtf8ToUtf16(valueText(shape, p.valueNames, shape.toPlain(v)), out, kString128Units);
    return sb::kResultOk;
  } catch (...) {
    return sb::kOutOfMemory;
  }
}

sb::tresult PLUGIN_API Plug::getParamValueByString(sv::ParamID id, sv::TChar* text,
                                                   sv::ParamValue& out) {
  HostCall call(*this);
  if (text == nullptr) return sb::kResultFalse;
  try {
    // The names the program change is shown with select their presets.
    if (id == kPresetParamId && factoryPresets_ != nullptr) {
      std::vector<std::string> names;
      for (int i = 0; i < presetCount(); ++i) names.emplace_back(presetName(i));
      // The host's text is read up to 127 units, so a missing terminator does not lead the read
      // past a String128.
      const auto index = findName(names, boundedText(text, kString128Units - 1));
      if (!index) return sb::kResultFalse;
      // A match goes through the same conversion as any plain value: the third of five names is
      // index 2 and yields 0.5. With no match, out stays untouched.
      out = plainParamToNormalized(kPresetParamId, double(*index));
      return sb::kResultOk;
    }
    if (!isComponentParam(id)) return sb::kResultFalse;
    const Param& p = params_[id];
    const auto value =
        parseValueText(p.shape(), p.valueNames, boundedText(text, kString128Units - 1));
    if (!value) return sb::kResultFalse;
    out = *value;
    return sb::kResultOk;
  } catch (...) {
    return sb::kOutOfMemory;
  }
}

// ---- host edits ----------------------------------------------------------------------------------------

sb::tresult PLUGIN_API Plug::setComponentHandler(sv::IComponentHandler* handler) {
  HostCall call(*this);
  // The new handler is retained before the old one is released, so setting the same handler again
  // cannot drop its last reference in between.
  if (handler != nullptr) handler->addRef();
  sv::IComponentHandler* old = nullptr;
  {
    std::lock_guard lock(handlerMutex_);
    old = handler_;
    handler_ = handler;
  }
  // Released outside the lock, because release may run host code, which must not find
  // handlerMutex_ held.
  if (old != nullptr) old->release();
  return sb::kResultOk;
}

// The reference is taken under the lock, so setComponentHandler cannot release the handler between
// the read and the addRef. The caller must release a non-null result.
sv::IComponentHandler* Plug::retainHandler() noexcept {
  std::lock_guard lock(handlerMutex_);
  if (handler_ != nullptr) handler_->addRef();
  return handler_;
}

// Runs on the main queue, for the gestures and value changes of this instance's parameters.
void Plug::onParameterEvent(const AudioUnitEvent& event, AudioUnitParameterValue value) noexcept {
  const sv::ParamID id = event.mArgument.mParameter.mParameterID;
  if (!isComponentParam(id)) return;
  sv::IComponentHandler* handler = retainHandler();
  if (handler == nullptr) return;
  switch (event.mEventType) {
    case kAudioUnitEvent_BeginParameterChangeGesture: handler->beginEdit(id); break;
    case kAudioUnitEvent_EndParameterChangeGesture: handler->endEdit(id); break;
    case kAudioUnitEvent_ParameterValueChange:
      // The event carries the plain value, while performEdit expects the normalized one.
      handler->performEdit(id, params_[id].shape().toNormalized(value));
      break;
    default: break;
  }
  handler->release();
}

void Plug::tellHost() noexcept {
  // The queued block holds only a raw this, so this reference keeps the object alive until the
  // block has run; the block's final release gives it back.
  addRef();
  try {
    dispatch_async(dispatch_get_main_queue(), [this] {
      // The handler is looked up when the block runs, not when it is queued, so one replaced or
      // cleared meanwhile is not called.
      if (sv::IComponentHandler* handler = retainHandler()) {
        handler->restartComponent(sv::kParamValuesChanged);
        handler->release();
      }
      release();
    });
  } catch (...) {
    release();  // the host is simply not told
  }
}

sb::tresult PLUGIN_API Plug::getMidiControllerAssignment(sb::int32 busIndex, sb::int16,
                                                         sv::CtrlNumber controller,
                                                         sv::ParamID& id) {
  // VST 3 numbers the MIDI controllers 0 to 127, then aftertouch as 128 and pitch bend as 129. The
  // channel is ignored, so all channels share one parameter per controller.
  if (busIndex != 0 || controller < 0 || controller > 129) return sb::kResultFalse;
  id = midiparam::kFirst + sv::ParamID(controller);
  return sb::kResultOk;
}

// ---- units and programs ------------------------------------------------------------------------------------

sb::int32 PLUGIN_API Plug::getUnitCount() { return 1; }

sb::tresult PLUGIN_API Plug::getUnitInfo(sb::int32 unitIndex, sv::UnitInfo& info) {
  if (unitIndex != 0) return sb::kResultFalse;
  info = {};
  info.id = sv::kRootUnitId;
  info.parentUnitId = sv::kNoParentUnitId;
  copyUtf8ToUtf16(config_.title, info.name, kString128Units);
  // Ties the program list to the root unit. The preset parameter sits in that same unit and is
  // flagged as a program change, which is how a host connects the two.
  info.programListId = kProgramListId;
  return sb::kResultOk;
}

sb::int32 PLUGIN_API Plug::getProgramListCount() { return 1; }

sb::tresult PLUGIN_API Plug::getProgramListInfo(sb::int32 listIndex, sv::ProgramListInfo& info) {
  if (listIndex != 0) return sb::kResultFalse;
  info = {};
  info.id = kProgramListId;
  copyUtf8ToUtf16(kProgramListName, info.name, kString128Units);
  // Without a preset array this still reports one program, for which getProgramName then returns
  // kResultFalse.
  info.programCount = presetCount();
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Plug::getProgramName(sv::ProgramListID listId, sb::int32 programIndex,
                                            sv::String128 name) {
  if (listId != kProgramListId || programIndex < 0 || programIndex >= presetCount() ||
      factoryPresets_ == nullptr || name == nullptr) {
    return sb::kResultFalse;
  }
  copyUtf8ToUtf16(presetName(programIndex), name, kString128Units);
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Plug::getProgramInfo(sv::ProgramListID, sb::int32, sv::CString,
                                            sv::String128) {
  return sb::kResultFalse;
}
sb::tresult PLUGIN_API Plug::hasProgramPitchNames(sv::ProgramListID, sb::int32) {
  return sb::kResultFalse;
}
sb::tresult PLUGIN_API Plug::getProgramPitchName(sv::ProgramListID, sb::int32, sb::int16,
                                                 sv::String128) {
  return sb::kResultFalse;
}
sv::UnitID PLUGIN_API Plug::getSelectedUnit() { return sv::kRootUnitId; }
sb::tresult PLUGIN_API Plug::selectUnit(sv::UnitID unitId) {
  return unitId == sv::kRootUnitId ? sb::kResultOk : sb::kResultFalse;
}
sb::tresult PLUGIN_API Plug::getUnitByBus(sv::MediaType, sv::BusDirection, sb::int32, sb::int32,
                                          sv::UnitID& unitId) {
  // With a single unit, every bus and channel belongs to the root.
  unitId = sv::kRootUnitId;
  return sb::kResultOk;
}
sb::tresult PLUGIN_API Plug::setUnitProgramData(sb::int32, sb::int32, sb::IBStream*) {
  return sb::kResultFalse;
}

}  // namespace vorlano::vst3
