/*
 * Turns a plug-in factory into a running object and drives it through its life. create() makes the
 * object and queries its other interfaces, start() takes it to processing, stop() takes it back,
 * and the destructor stops it before releasing the references. The flags initialized_ and active_
 * record how far start() got, so stop() undoes just that much. Parameter and state calls go
 * straight to the interfaces that create() stored. Block gathers buffers, changes, events and
 * context into one process call, with Transport filling in the context.
 */
#include "tools/host/libvst3host/Instance.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "framework/vst3/ValueText.h"

namespace vorlano::host {

namespace {

// A successful queryInterface adds a reference, which the caller then owns; Instance gives it back
// through releaseRef. An interface the object does not offer comes back as null.
template <class I>
I* query(sb::FUnknown* object) {
  void* obj = nullptr;
  if (object->queryInterface(I::iid, &obj) != sb::kResultOk) return nullptr;
  return static_cast<I*>(obj);
}

template <class I>
void releaseRef(I*& ref) {
  if (ref != nullptr) ref->release();
  ref = nullptr;
}

// The bytes go through unsigned char because std::tolower is undefined for negative values, which
// UTF-8 bytes above 127 are where char is signed.
bool sameTextIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::unique_ptr<Instance> Instance::createStarted(sb::IPluginFactory& factory, sb::FUnknown* context,
                                                  sv::IComponentHandler* handler, std::string& error) {
  // If create() fails, the null pointer skips start() and the message create() wrote stays. If
  // start() fails, leaving the function destroys the object, which undoes the steps already taken.
  auto in = create(factory, error);
  if (in && in->start(context, handler, 48000, 512, sv::kRealtime) != sb::kResultOk) {
    error = "the plug-in did not start";
    return nullptr;
  }
  return in;
}

std::unique_ptr<Instance> Instance::create(sb::IPluginFactory& factory, std::string& error) {
  sb::PClassInfo info;
  if (factory.getClassInfo(0, &info) != sb::kResultOk) {
    error = "the factory describes no class";
    return nullptr;
  }
  // Made before the plug-in object so that each later failure return runs the destructor, which
  // releases whatever has been obtained by then.
  std::unique_ptr<Instance> in(new Instance());
  void* obj = nullptr;
  if (factory.createInstance(info.cid, sv::IComponent::iid, &obj) != sb::kResultOk || obj == nullptr) {
    error = "createInstance failed";
    return nullptr;
  }
  in->component_ = static_cast<sv::IComponent*>(obj);
  in->processor_ = query<sv::IAudioProcessor>(in->component_);
  in->controller_ = query<sv::IEditController>(in->component_);
  in->units_ = query<sv::IUnitInfo>(in->component_);
  in->midi_ = query<sv::IMidiMapping>(in->component_);
  // A plug-in whose edit controller is a separate object is refused here. Units and MIDI mapping
  // are optional, so users of units() and midiMapping() must check for null.
  if (in->processor_ == nullptr || in->controller_ == nullptr) {
    error = "the object is not both processor and edit controller";
    return nullptr;
  }
  in->instrument_ = in->component_->getBusCount(sv::kEvent, sv::kInput) > 0;
  return in;
}

Instance::~Instance() {
  // An instance that create() rejected was never initialized, so stop() touches neither the
  // processor nor the controller, which may be null in that case.
  if (component_ != nullptr) stop();
  releaseRef(midi_);
  releaseRef(units_);
  releaseRef(controller_);
  releaseRef(processor_);
  releaseRef(component_);
}

sb::tresult Instance::start(sb::FUnknown* context, sv::IComponentHandler* handler, double rate,
                            int maxBlock, sb::int32 processMode) {
  // The flag is set as soon as initialize succeeds. If setupProcessing or setActive then fails,
  // stop() still terminates the component, and another start() does not initialize it twice.
  if (!initialized_) {
    if (sb::tresult r = component_->initialize(context); r != sb::kResultOk) return r;
    initialized_ = true;
  }
  if (handler != nullptr) controller_->setComponentHandler(handler);
  sv::SpeakerArrangement in = sv::SpeakerArr::kStereo;
  sv::SpeakerArrangement out = sv::SpeakerArr::kStereo;
  // An instrument is offered no audio input, only the stereo output; an effect gets one stereo bus
  // each way. A refusal does not end the start.
  processor_->setBusArrangements(instrument_ ? nullptr : &in, instrument_ ? 0 : 1, &out, 1);
  sv::ProcessSetup setup{processMode, sv::kSample32, maxBlock, rate};
  if (sb::tresult r = processor_->setupProcessing(setup); r != sb::kResultOk) return r;
  if (sb::tresult r = component_->setActive(true); r != sb::kResultOk) return r;
  active_ = true;
  processor_->setProcessing(true);
  return sb::kResultOk;
}

// Undoes start() in reverse order. Both flags are cleared on the way, so a second call, such as
// the destructor's after an explicit stop(), does nothing.
sb::tresult Instance::stop() {
  if (active_) {
    processor_->setProcessing(false);
    component_->setActive(false);
    active_ = false;
  }
  if (initialized_) {
    controller_->setComponentHandler(nullptr);
    component_->terminate();
    initialized_ = false;
  }
  return sb::kResultOk;
}

std::vector<sv::ParameterInfo> Instance::parameters() const {
  std::vector<sv::ParameterInfo> all;
  const sb::int32 count = controller_->getParameterCount();
  for (sb::int32 i = 0; i < count; ++i) {
    sv::ParameterInfo info{};
    // Entries the controller will not describe are left out, so a position in the result can
    // differ from the controller's parameter index. Use the id to address a parameter.
    if (controller_->getParameterInfo(i, info) == sb::kResultOk) all.push_back(info);
  }
  return all;
}

std::optional<sv::ParamID> Instance::programChangeParameter() const {
  for (const sv::ParameterInfo& p : parameters())
    if ((p.flags & sv::ParameterInfo::kIsProgramChange) != 0) return p.id;
  return std::nullopt;
}

std::optional<sv::ParamID> Instance::findParameter(const std::string& idOrTitle) const {
  const std::vector<sv::ParameterInfo> all = parameters();
  sv::ParamID id = 0;
  const char* end = idOrTitle.data() + idOrTitle.size();
  // Text counts as an ID only if the number uses up the whole string: "12" is looked up as ID 12
  // and never as a title, while "12 dB" is compared with the titles.
  if (const auto r = std::from_chars(idOrTitle.data(), end, id); r.ec == std::errc() && r.ptr == end) {
    for (const sv::ParameterInfo& p : all)
      if (p.id == id) return id;
    return std::nullopt;
  }
  for (const sv::ParameterInfo& p : all)
    if (sameTextIgnoringCase(utf8(p.title), idOrTitle)) return p.id;
  return std::nullopt;
}

std::optional<double> Instance::parseValue(sv::ParamID id, const std::string& text) const {
  sv::String128 wide{};
  vorlano::vst3::copyUtf8ToUtf16(text, wide, 128);
  sv::ParamValue value = 0;
  if (controller_->getParamValueByString(id, wide, value) != sb::kResultOk) return std::nullopt;
  return value;
}

std::string Instance::valueText(sv::ParamID id, double normalized) const {
  sv::String128 text{};
  if (controller_->getParamStringByValue(id, normalized, text) != sb::kResultOk) return {};
  return utf8(text);
}

bool Instance::saveState(std::vector<uint8_t>& out) const {
  MemoryStream stream;
  if (component_->getState(&stream) != sb::kResultOk) return false;
  out = stream.bytes();
  return true;
}

sb::tresult Instance::loadState(const std::vector<uint8_t>& bytes) const {
  MemoryStream stream(bytes);
  const sb::tresult r = component_->setState(&stream);
  if (r == sb::kResultOk) {
    // setState has moved the read position, so the stream goes back to its start before the
    // controller reads the same bytes. A state the component refuses never reaches the controller.
    stream.rewind();
    controller_->setComponentState(&stream);
  }
  return r;
}

// ---- processing ------------------------------------------------------------------------------------

void Transport::fill(sv::ProcessContext& context) const noexcept {
  using C = sv::ProcessContext;
  context = {};
  context.state = C::kTempoValid | C::kProjectTimeMusicValid | C::kTimeSigValid |
                  (playing ? sb::uint32(C::kPlaying) : 0u);
  context.sampleRate = sampleRate;
  context.projectTimeSamples = position;
  // At position 48000 with 120 BPM, 48000 Hz and startBeat 0 this gives 48000 * 120 / 60 / 48000 =
  // 2 beats.
  context.projectTimeMusic = beat();
  context.tempo = tempo;
  context.timeSigNumerator = 4;
  context.timeSigDenominator = 4;
}

// The pointer arrays refer to the vectors' storage, so the vectors must keep their size from here
// on. All eight output buffers exist whatever outputChannels says, which lets it change between
// calls.
Block::Block(int maxFrames, bool withInput) : maxFrames_(maxFrames), withInput_(withInput) {
  for (int c = 0; c < 2; ++c) {
    in_[c].assign(size_t(maxFrames), 0.0f);
    inPtrs_[c] = in_[c].data();
  }
  for (int c = 0; c < 8; ++c) {
    out_[c].assign(size_t(maxFrames), 0.0f);
    outPtrs_[c] = out_[c].data();
  }
}

sb::tresult Block::run(sv::IAudioProcessor& processor, int frames) {
  sv::AudioBusBuffers inBus;
  inBus.numChannels = 2;
  inBus.channelBuffers32 = inPtrs_;
  sv::AudioBusBuffers outBus;
  // Clamped to the buffers that exist: 12 becomes 8, and a negative count becomes 0.
  outBus.numChannels = std::clamp(outputChannels, 0, 8);
  outBus.channelBuffers32 = outPtrs_;
  sv::ProcessData data;
  data.processMode = processMode;
  data.symbolicSampleSize = sv::kSample32;
  data.numSamples = std::min(frames, maxFrames_);
  data.numInputs = withInput_ ? 1 : 0;
  data.inputs = withInput_ ? &inBus : nullptr;
  data.numOutputs = 1;
  data.outputs = &outBus;
  data.inputParameterChanges = &changes;
  data.inputEvents = &events;
  data.processContext = withContext ? &context : nullptr;
  const sb::tresult r = processor.process(data);
  // Cleared whatever process returned, so changes and events of a failed call are not repeated in
  // the next one.
  changes.clear();
  events.clear();
  return r;
}

}  // namespace vorlano::host
