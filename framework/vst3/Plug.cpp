// Plug: creation, interfaces, initialize and terminate, buses, processing setup and activation.
// The render path is in PlugProcess.cpp, the controller side in PlugController.cpp, state and
// view in PlugState.cpp.
#include "framework/vst3/Plug.h"

#include <cmath>
#include <cstring>
#include <string>

#include "framework/component/StreamRates.h"
#include "framework/vst3/MainQueuePump.h"
#include "framework/vst3/ValueText.h"

namespace vorlano::vst3 {

namespace {

constexpr OSType kManufacturer = fourCC("ToV3");
constexpr char kComponentNamePrefix[] = "VORLANO VST3: ";
constexpr char16_t kInputBusName[] = u"Entrada";
constexpr char16_t kOutputBusName[] = u"Sa\u00edda";
constexpr char16_t kEventBusName[] = u"MIDI";

// The bundle's component, registered with this module's platform layer once per process; null when
// the registration failed, which every initialize then reports.
AudioComponent registeredComponent(const BundleConfig& config) noexcept {
  // The static is initialised once, under the language's lock, so two objects starting together
  // cannot register twice. The config of the first call decides the result, and a null result is
  // kept too.
  static const AudioComponent component = [&config]() noexcept -> AudioComponent {
    const AudioComponentDescription desc{
        config.mode == Mode::Effect ? kAudioUnitType_Effect : kAudioUnitType_MusicDevice,
        config.subtype, kManufacturer, kAudioComponentFlag_Unsearchable, 0};
    AudioComponent c = nullptr;
    try {
      // Building the string can throw, and the lambda is noexcept: without the catch an allocation
      // failure would end the host process.
      const std::string name = std::string(kComponentNamePrefix) + config.title;
      CFStringRef cfName =
          CFStringCreateWithCString(kCFAllocatorDefault, name.c_str(), kCFStringEncodingUTF8);
      if (cfName == nullptr) return nullptr;
      c = AudioComponentRegister(&desc, cfName, 0x10000, config.componentFactory);
      CFRelease(cfName);
    } catch (...) {
      return nullptr;
    }
    return c;
  }();
  return component;
}

// V must be exactly the type the property is defined with, because its size is what the component
// is told it may fill.
template <class V>
OSStatus getProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, V& out) noexcept {
  UInt32 size = sizeof(V);
  return AudioUnitGetProperty(unit, id, scope, element, &out, &size);
}

template <class V>
OSStatus setProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, const V& value) noexcept {
  return AudioUnitSetProperty(unit, id, scope, element, &value, sizeof(V));
}

void fillBus(sv::BusInfo& bus, sv::MediaType type, sv::BusDirection dir, sb::int32 channels,
             const char16_t* name) noexcept {
  bus = {};
  bus.mediaType = type;
  bus.direction = dir;
  bus.channelCount = channels;
  size_t n = 0;
  // The copy stops after 127 units, which leaves room for the closing zero in a 128-unit name
  // field.
  for (; name[n] != 0 && n < 127; ++n) bus.name[n] = name[n];
  bus.name[n] = 0;
  bus.busType = sv::kMain;
  bus.flags = sv::BusInfo::kDefaultActive;
}

// A count in samples of a duration the component reports, or 0 when it is not usable.
sb::uint32 samplesOf(double seconds, double rate, bool round) noexcept {
  const double samples = seconds * rate;
  // NaN, infinite, zero and negative products all give 0, so a component reporting an endless
  // duration is shown as having none.
  if (!std::isfinite(samples) || samples <= 0.0) return 0;
  if (samples >= 4294967294.0) return 4294967294u;  // below the "infinite tail" marker
  // With 441.6 samples, rounding gives 442 and truncation 441. The bound above keeps the value
  // within 32 bits, since converting a larger double would be undefined.
  return sb::uint32(round ? std::lround(samples) : std::trunc(samples));
}

}  // namespace

Plug::Plug(const BundleConfig& config) noexcept : config_(config) {}

// Covers an object released without terminate. After a terminate it finds the handles null and the
// flags cleared, so running close() twice does no harm.
Plug::~Plug() { close(); }

// ---- FUnknown ------------------------------------------------------------------------------------

sb::tresult PLUGIN_API Plug::queryInterface(const sb::TUID iid, void** obj) {
  if (obj == nullptr) return sb::kInvalidArgument;
  void* found = nullptr;
  // Each base interface has its own address inside the object, so each identifier needs its own
  // cast. FUnknown is always answered through IComponent, because hosts compare that pointer to
  // tell whether two interfaces belong to one object.
  if (sameIid(iid, sb::FUnknown::iid) || sameIid(iid, sb::IPluginBase::iid) ||
      sameIid(iid, sv::IComponent::iid)) {
    found = static_cast<sv::IComponent*>(this);
  } else if (sameIid(iid, sv::IAudioProcessor::iid)) {
    found = static_cast<sv::IAudioProcessor*>(this);
  } else if (sameIid(iid, sv::IProcessContextRequirements::iid)) {
    found = static_cast<sv::IProcessContextRequirements*>(this);
  } else if (sameIid(iid, sv::IEditController::iid)) {
    found = static_cast<sv::IEditController*>(this);
  } else if (sameIid(iid, sv::IUnitInfo::iid)) {
    found = static_cast<sv::IUnitInfo*>(this);
  } else if (isInstrument() && sameIid(iid, sv::IMidiMapping::iid)) {
    found = static_cast<sv::IMidiMapping*>(this);
  }
  *obj = found;
  if (found == nullptr) return sb::kNoInterface;
  addRef();
  return sb::kResultOk;
}

sb::uint32 PLUGIN_API Plug::addRef() { return sb::uint32(refCount_.fetch_add(1) + 1); }

sb::uint32 PLUGIN_API Plug::release() {
  // fetch_sub returns the count before the decrement, so exactly one caller sees 0 and deletes.
  // After that only the local copy may be read, as the member is gone.
  const sb::int32 left = refCount_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return sb::uint32(left);
}

// ---- initialize and terminate ----------------------------------------------------------------------

sb::tresult PLUGIN_API Plug::initialize(sb::FUnknown* context) {
  if (audioUnit_ != nullptr) return sb::kResultOk;  // hosts may call it twice on one object
  const sb::tresult result = initializeComponent();
  if (result != sb::kResultOk) return result;
  // The thread that initialises counts as the UI thread from here on. Joining the pump comes after
  // the component is complete, because settle() may then be called at any UI-thread call or timer
  // tick and can select a preset on it.
  uiThread_.store(std::this_thread::get_id());
  // The context only tells the pump whether the host offers its run loop here.
  mainqueue::addClient(this, &Plug::settle, mainqueue::runLoopOf(context));
  pumpClient_ = true;
  return sb::kResultOk;
}

// Read on every thread a host calls from, the audio thread included.
static_assert(std::atomic<std::thread::id>::is_always_lock_free);

// The thread test is made once and its answer kept, so the destructor matches the constructor even
// if the plug's thread id changes during the call. Before initialize and after close the stored id
// is that of no thread, and the bracket does nothing.
Plug::HostCall::HostCall(const Plug& plug) noexcept
    : uiThread_(plug.uiThread_.load() == std::this_thread::get_id()) {
  if (uiThread_) mainqueue::hostCallBegins();
}

Plug::HostCall::~HostCall() {
  if (uiThread_) mainqueue::hostCallEnds();
}

void Plug::settle(void* self) noexcept {
  auto* plug = static_cast<Plug*>(self);
  // The exchange takes the request and clears it in one step, so a preset is selected once, and
  // one stored in the meantime is not lost. -1 means nothing is waiting; if several requests
  // arrive between two settles, the last one wins.
  const sb::int32 wanted = plug->wantedPreset_.exchange(-1);
  if (wanted >= 0) plug->selectPreset(wanted);
}

sb::tresult Plug::initializeComponent() noexcept {
  AudioComponent component = registeredComponent(config_);
  if (component == nullptr) return sb::kResultFalse;
  if (AudioComponentInstanceNew(component, &audioUnit_) != noErr || audioUnit_ == nullptr) {
    // A null handle marks the object as not initialised, so a later initialize can try again.
    audioUnit_ = nullptr;
    return sb::kResultFalse;
  }
  readParameters();
  CFArrayRef presets = nullptr;
  if (getProperty(audioUnit_, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0,
                  presets) == noErr) {
    // The array is kept for the life of the component and released in close().
    factoryPresets_ = presets;
  }
  // The component keeps `this` as user data for the callbacks, so close() must dispose of the
  // component before the object goes. The two null slots are the musical time location and the
  // second form of the transport callback, which are not offered.
  const HostCallbackInfo callbacks{this, &Plug::beatAndTempo, nullptr, &Plug::transport, nullptr};
  setProperty(audioUnit_, kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, callbacks);
  if (!isInstrument()) {
    // Effects pull their audio through input(); an instrument has no audio input, so it gets no
    // callback.
    const AURenderCallbackStruct pull{&Plug::input, this};
    setProperty(audioUnit_, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, pull);
  }
  startListener();
  return sb::kResultOk;
}

void Plug::readParameters() noexcept {
  AudioUnitParameterID ids[kMaxComponentParams] = {};
  // The size goes in as the capacity in bytes and comes back as the bytes written: 40 bytes of
  // 4-byte identifiers make 10 parameters.
  UInt32 size = sizeof ids;
  if (AudioUnitGetProperty(audioUnit_, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0,
                           ids, &size) != noErr) {
    return;
  }
  try {
    const UInt32 count = size / sizeof(AudioUnitParameterID);
    params_.reserve(count);
    for (UInt32 i = 0; i < count; ++i) {
      Param p;
      getProperty(audioUnit_, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, ids[i],
                  p.paramInfo);
      p.stepped = isSteppedUnit(p.paramInfo.unit);
      CFArrayRef names = nullptr;
      if (getProperty(audioUnit_, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global,
                      ids[i], names) == noErr &&
          names != nullptr) {
        for (CFIndex k = 0; k < CFArrayGetCount(names); ++k) {
          auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(names, k));
          // A text that cannot be had directly becomes an empty entry rather than being skipped,
          // so entry k still names the k-th value.
          const char* text = name != nullptr ? CFStringGetCStringPtr(name, kCFStringEncodingUTF8)
                                             : nullptr;
          p.valueNames.emplace_back(text != nullptr ? text : "");
        }
        // The property handed the array over with a reference; its texts have been copied by now.
        CFRelease(names);
      }
      params_.push_back(std::move(p));
    }
  } catch (...) {
    // Out of memory: the parameters read so far stay; the rest are not offered to the host.
  }
}

void Plug::startListener() noexcept {
  try {
    // The block captures `this` and runs on the main queue, which MainQueuePump drains. The
    // intervals are in seconds: events are delivered, and value changes told apart, at a grain of
    // 10 ms.
    AUEventListenerCreateWithDispatchQueue(
        &listener_, 0.01f, 0.01f, dispatch_get_main_queue(),
        [this](void*, const AudioUnitEvent* event, UInt64, AudioUnitParameterValue value) {
          if (event != nullptr) onParameterEvent(*event, value);
        });
  } catch (...) {
    listener_ = nullptr;
  }
  // Initialisation still succeeds without a listener; the component then works, but its parameter
  // events do not reach onParameterEvent.
  if (listener_ == nullptr) return;
  // The gesture's begin and end are registered along with the value, so an edit arrives bracketed:
  // begin, values, end.
  constexpr AudioUnitEventType kTypes[] = {kAudioUnitEvent_BeginParameterChangeGesture,
                                           kAudioUnitEvent_ParameterValueChange,
                                           kAudioUnitEvent_EndParameterChangeGesture};
  for (int i = 0; i < paramCount(); ++i) {
    for (AudioUnitEventType type : kTypes) {
      AudioUnitEvent event{};
      event.mEventType = type;
      event.mArgument.mParameter = {audioUnit_, AudioUnitParameterID(i), kAudioUnitScope_Global, 0};
      AUEventListenerAddEventType(listener_, this, &event);
    }
  }
}

sb::tresult PLUGIN_API Plug::terminate() {
  { HostCall call(*this); }  // what is waiting reaches the host while the object is whole
  // Leaves the object as it was before initialize, which may then be called again.
  close();
  return sb::kResultOk;
}

void Plug::close() noexcept {
  // The handler goes first: what is left on the main queue may run during removeClient, on
  // whatever thread lets the object go, and must not call the host from there. Leaving the pump
  // before the component goes also waits for a settle running on the UI thread.
  sv::IComponentHandler* old = nullptr;
  {
    std::lock_guard lock(handlerMutex_);
    old = handler_;
    handler_ = nullptr;
  }
  // Released outside the lock: this runs host code, which could call back into the plug and wait
  // for the same mutex.
  if (old != nullptr) old->release();
  if (pumpClient_) mainqueue::removeClient(this);
  pumpClient_ = false;
  // An empty id equals no running thread, so a HostCall made from now on does nothing.
  uiThread_.store(std::thread::id());
  wantedPreset_.store(-1);
  // The listener goes before the component its registrations refer to, and before the object its
  // block captured.
  if (listener_ != nullptr) AUListenerDispose(listener_);
  listener_ = nullptr;
  if (audioUnit_ != nullptr) {
    AudioUnitUninitialize(audioUnit_);
    AudioComponentInstanceDispose(audioUnit_);
  }
  audioUnit_ = nullptr;
  // CFRelease must not be given null, and the array may never have been fetched.
  if (factoryPresets_ != nullptr) CFRelease(factoryPresets_);
  factoryPresets_ = nullptr;
  params_.clear();
  active_ = false;
}

// ---- component ---------------------------------------------------------------------------------------

sb::tresult PLUGIN_API Plug::getControllerClassId(sb::TUID) { return sb::kNotImplemented; }
sb::tresult PLUGIN_API Plug::setIoMode(sv::IoMode) { return sb::kNotImplemented; }
sb::tresult PLUGIN_API Plug::getRoutingInfo(sv::RoutingInfo&, sv::RoutingInfo&) {
  return sb::kNotImplemented;
}

sb::int32 PLUGIN_API Plug::getBusCount(sv::MediaType type, sv::BusDirection dir) {
  if (isInstrument()) {
    // An instrument has one audio output and one event input; an effect has one audio bus each way
    // and no event bus.
    return (type == sv::kAudio && dir == sv::kOutput) || (type == sv::kEvent && dir == sv::kInput)
               ? 1
               : 0;
  }
  return type == sv::kAudio && (dir == sv::kInput || dir == sv::kOutput) ? 1 : 0;
}

sb::tresult PLUGIN_API Plug::getBusInfo(sv::MediaType type, sv::BusDirection dir, sb::int32 index,
                                        sv::BusInfo& bus) {
  // getBusCount decides which buses exist, so the two answers cannot disagree; above it, index 0
  // is the only valid one.
  if (index != 0 || getBusCount(type, dir) == 0) return sb::kInvalidArgument;
  if (type == sv::kEvent) {
    fillBus(bus, type, dir, 16, kEventBusName);
  } else {
    fillBus(bus, type, dir, 2, dir == sv::kInput ? kInputBusName : kOutputBusName);
  }
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Plug::activateBus(sv::MediaType type, sv::BusDirection dir, sb::int32 index,
                                         sb::TBool) {
  // Checks only that the bus exists. The requested state is not stored, so switching a bus off
  // changes nothing in the processing.
  return index == 0 && getBusCount(type, dir) == 1 ? sb::kResultOk : sb::kInvalidArgument;
}

sb::tresult PLUGIN_API Plug::setActive(sb::TBool state) {
  HostCall call(*this);
  if (audioUnit_ == nullptr) return sb::kNotInitialized;
  if (!state) {
    // Done even when already inactive. The slice buffers keep their size until the next
    // activation.
    AudioUnitUninitialize(audioUnit_);
    active_ = false;
    return sb::kResultOk;
  }
  // A repeated activation leaves the running component alone, so a rate or block size from
  // setupProcessing takes effect only after a deactivation.
  if (active_) return sb::kResultOk;
  // An initialised audio unit refuses changes to its stream format and slice size, so it must be
  // uninitialised before the properties below are set. If a later step fails, active_ stays false
  // and the host can try again.
  AudioUnitUninitialize(audioUnit_);
  const AudioStreamBasicDescription format{sampleRate_, kAudioFormatLinearPCM, 0x29, 4, 1, 4, 2, 32, 0};
  if (!isInstrument()) {
    setProperty(audioUnit_, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format);
  }
  if (setProperty(audioUnit_, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, format) !=
      noErr) {
    return sb::kResultFalse;
  }
  setProperty(audioUnit_, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0,
              UInt32(maxBlock_));
  try {
    // Allocated here and not during rendering. The size equals the slice size just given to the
    // component, which is the most input() agrees to deliver.
    inL_.assign(size_t(maxBlock_), 0.0f);
    inR_.assign(size_t(maxBlock_), 0.0f);
  } catch (...) {
    return sb::kOutOfMemory;
  }
  if (AudioUnitInitialize(audioUnit_) != noErr) return sb::kResultFalse;
  // Processing starts without sound left over from an earlier activation.
  AudioUnitReset(audioUnit_, kAudioUnitScope_Global, 0);
  active_ = true;
  return sb::kResultOk;
}

// ---- audio processor ----------------------------------------------------------------------------------

sb::tresult PLUGIN_API Plug::setBusArrangements(sv::SpeakerArrangement* inputs, sb::int32 numIns,
                                                sv::SpeakerArrangement* outputs, sb::int32 numOuts) {
  // A yes or no answer only: nothing is stored, as stereo is the one layout on either side. The
  // pointer is tested before the first element is read.
  const bool stereoOut = numOuts == 1 && outputs != nullptr && outputs[0] == sv::SpeakerArr::kStereo;
  if (isInstrument()) return numIns == 0 && stereoOut ? sb::kResultOk : sb::kResultFalse;
  const bool stereoIn = numIns == 1 && inputs != nullptr && inputs[0] == sv::SpeakerArr::kStereo;
  return stereoIn && stereoOut ? sb::kResultOk : sb::kResultFalse;
}

sb::tresult PLUGIN_API Plug::getBusArrangement(sv::BusDirection dir, sb::int32 index,
                                               sv::SpeakerArrangement& arr) {
  if (index != 0 || (isInstrument() && dir != sv::kOutput)) return sb::kInvalidArgument;
  arr = sv::SpeakerArr::kStereo;
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Plug::canProcessSampleSize(sb::int32 symbolicSampleSize) {
  return symbolicSampleSize == sv::kSample32 ? sb::kResultOk : sb::kResultFalse;
}

sb::uint32 PLUGIN_API Plug::getLatencySamples() {
  if (!config_.asksLatency || audioUnit_ == nullptr) return 0;
  Float64 seconds = 0;
  Float64 rate = 0;
  // Both values come from the component, so the seconds are converted at the rate it actually runs
  // at: 0.005 s at 48000 Hz gives 240 samples. The result is rounded, as such a product can land
  // just below the whole number.
  if (getProperty(audioUnit_, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, seconds) !=
          noErr ||
      getProperty(audioUnit_, kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, rate) !=
          noErr) {
    return 0;
  }
  return samplesOf(seconds, rate, true);
}

sb::uint32 PLUGIN_API Plug::getTailSamples() {
  if (audioUnit_ == nullptr) return 0;
  Float64 seconds = 0;
  if (getProperty(audioUnit_, kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, seconds) !=
      noErr) {
    return 0;
  }
  // Uses the rate from setupProcessing and drops the fraction: 2.5 s at 48000 Hz gives 120000
  // samples.
  return samplesOf(seconds, sampleRate_, false);
}

sb::tresult PLUGIN_API Plug::setupProcessing(sv::ProcessSetup& setup) {
  HostCall call(*this);
  // A rate the component's stream formats would refuse is refused here, where the host can still
  // choose another, rather than at setActive.
  if (setup.symbolicSampleSize != sv::kSample32 || setup.maxSamplesPerBlock <= 0 ||
      !streamRateSupported(setup.sampleRate)) {
    return sb::kResultFalse;
  }
  // Only remembered here; setActive passes rate and block size on to the component.
  sampleRate_ = setup.sampleRate;
  maxBlock_ = std::min(setup.maxSamplesPerBlock, sb::int32(kMaxSliceFrames));
  // Before initialize there is no component to tell, and the offline mode is not kept for later;
  // rate and block size are.
  if (config_.passesOfflineFlag && audioUnit_ != nullptr) {
    const UInt32 offline = setup.processMode == sv::kOffline ? 1 : 0;
    setProperty(audioUnit_, kAudioUnitProperty_OfflineRender, kAudioUnitScope_Global, 0, offline);
  }
  return sb::kResultOk;
}

sb::tresult PLUGIN_API Plug::setProcessing(sb::TBool) { return sb::kResultOk; }

sb::uint32 PLUGIN_API Plug::getProcessContextRequirements() {
  using R = sv::IProcessContextRequirements;
  // Names the three things the callbacks below pass on: musical position, tempo and whether the
  // transport plays.
  return R::kNeedProjectTimeMusic | R::kNeedTempo | R::kNeedTransportState;
}

// ---- callbacks from inside the component's render -------------------------------------------------------

OSStatus Plug::beatAndTempo(void* userData, Float64* outBeat, Float64* outTempo) {
  // Answers from values already stored in the object, with no call to the host. The component may
  // pass null for a result it does not want.
  const auto* self = static_cast<const Plug*>(userData);
  if (outBeat != nullptr) *outBeat = self->beat_;
  if (outTempo != nullptr) *outTempo = self->tempo_;
  return noErr;
}

OSStatus Plug::transport(void* userData, Boolean* outIsPlaying, Boolean* outTransportStateChanged,
                         Float64* outCurrentSampleInTimeLine, Boolean* outIsCycling,
                         Float64* outCycleStartBeat, Float64* outCycleEndBeat) {
  const auto* self = static_cast<const Plug*>(userData);
  if (outIsPlaying != nullptr) *outIsPlaying = self->playing_;
  // A change of state is not reported here, nor is a loop below: the component sees only playing
  // or stopped and the sample position.
  if (outTransportStateChanged != nullptr) *outTransportStateChanged = false;
  if (outCurrentSampleInTimeLine != nullptr) *outCurrentSampleInTimeLine = self->samplePos_;
  if (outIsCycling != nullptr) *outIsCycling = false;
  if (outCycleStartBeat != nullptr) *outCycleStartBeat = 0;
  if (outCycleEndBeat != nullptr) *outCycleEndBeat = 0;
  return noErr;
}

OSStatus Plug::input(void* userData, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
                     UInt32 frames, AudioBufferList* ioData) {
  auto* self = static_cast<Plug*>(userData);
  if (ioData == nullptr) return kAudio_ParamError;
  // Never more than the slice buffers hold, whatever the component asks for.
  if (frames > self->inL_.size()) return kAudio_ParamError;
  for (UInt32 i = 0; i < ioData->mNumberBuffers; ++i) {
    // Buffer 0 gets the left channel and any further buffer the right.
    float* source = i == 0 ? self->inL_.data() : self->inR_.data();
    AudioBuffer& b = ioData->mBuffers[i];
    if (b.mData != nullptr) {
      std::memcpy(b.mData, source, size_t(frames) * sizeof(float));
    } else {
      // With no memory supplied, the component is lent the slice buffer itself instead of a copy.
      // The pointer holds until setActive resizes the buffers.
      b.mData = source;
    }
  }
  return noErr;
}

}  // namespace vorlano::vst3
