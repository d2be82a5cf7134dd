// Plug: the one VST 3 object of a bundle, component, audio processor and edit controller at once.
//
// It adds no processing of its own: `initialize` registers the bundle's own in-process component
// with the platform, creates one instance and reads its parameters and presets; every later call
// drives that instance only through the public AudioUnit and MusicDevice calls. Created by the
// module's Factory with one reference; the host owns it through that reference. It owns the
// component instance, the factory-preset array, the parameter copies, the parameter-event listener
// and a reference to the host's component handler.
//
// Threads, as VST 3 hosts call them:
//   - the host's UI thread (the one that called initialize): initialize, terminate,
//     setupProcessing, setActive, bus calls, state, createView, setComponentHandler, parameter
//     information and strings, programs and units, and the view's calls;
//   - audio thread: process (and the component's callbacks beatAndTempo, transport and input,
//     which it calls from inside the render on that same thread);
//   - any thread: getParamNormalized, setParamNormalized, reference counting.
// The host is called (restartComponent, begin/perform/endEdit) only from main-queue items, and the
// main queue runs only on the host's UI thread (MainQueuePump.h): on its run loop when it offers
// one, else inside the UI-thread calls it makes, each bracketed by a HostCall. A program change
// that arrives in process is only noted there (wantedPreset_) and applied on the UI thread by
// settle. The object takes no lock on the audio path; the handler it hands to the main-queue items
// is guarded by a small mutex of its own, since the last release may come from another thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/vst3/BundleConfig.h"
#include "framework/vst3/ParamMath.h"
#include "framework/vst3/Sdk.h"
#include "platform/audio_toolbox.h"
#include "platform/cf.h"

namespace vorlano::vst3 {

constexpr sv::ParamID kPresetParamId = 1000;
constexpr sv::ProgramListID kProgramListId = 1;
constexpr int kMaxComponentParams = 128;
// Larger host blocks are rendered in slices of at most this many frames, which bounds the slice
// buffers whatever maximum block a host announces.
constexpr int kMaxSliceFrames = 16384;

class Plug final : public sv::IComponent,
                   public sv::IAudioProcessor,
                   public sv::IProcessContextRequirements,
                   public sv::IEditController,
                   public sv::IMidiMapping,
                   public sv::IUnitInfo {
 public:
  // The bridge's copy of one component parameter.
  struct Param {
    AudioUnitParameterInfo paramInfo{};
    bool stepped = false;
    std::vector<std::string> valueNames;
    ParamShape shape() const noexcept { return ParamShape::of(paramInfo); }
  };

  explicit Plug(const BundleConfig& config) noexcept;

  // Brackets a call the host makes into the object (or its view). On the host's UI thread it is a
  // turn of the main queue: it begins by settling (a program change left by process is applied)
  // and, when the host offers no run loop, ends by delivering what is due to the host. On any
  // other thread it does nothing.
  class HostCall {
   public:
    explicit HostCall(const Plug& plug) noexcept;
    ~HostCall();
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

   private:
    bool uiThread_;
  };

  // FUnknown
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override;
  sb::uint32 PLUGIN_API addRef() override;
  sb::uint32 PLUGIN_API release() override;

  // IPluginBase (shared by the component and the controller)
  sb::tresult PLUGIN_API initialize(sb::FUnknown* context) override;
  sb::tresult PLUGIN_API terminate() override;

  // IComponent
  sb::tresult PLUGIN_API getControllerClassId(sb::TUID classId) override;
  sb::tresult PLUGIN_API setIoMode(sv::IoMode mode) override;
  sb::int32 PLUGIN_API getBusCount(sv::MediaType type, sv::BusDirection dir) override;
  sb::tresult PLUGIN_API getBusInfo(sv::MediaType type, sv::BusDirection dir, sb::int32 index,
                                    sv::BusInfo& bus) override;
  sb::tresult PLUGIN_API getRoutingInfo(sv::RoutingInfo& inInfo, sv::RoutingInfo& outInfo) override;
  sb::tresult PLUGIN_API activateBus(sv::MediaType type, sv::BusDirection dir, sb::int32 index,
                                     sb::TBool state) override;
  sb::tresult PLUGIN_API setActive(sb::TBool state) override;
  sb::tresult PLUGIN_API setState(sb::IBStream* state) override;
  sb::tresult PLUGIN_API getState(sb::IBStream* state) override;

  // IAudioProcessor
  sb::tresult PLUGIN_API setBusArrangements(sv::SpeakerArrangement* inputs, sb::int32 numIns,
                                            sv::SpeakerArrangement* outputs,
                                            sb::int32 numOuts) override;
  sb::tresult PLUGIN_API getBusArrangement(sv::BusDirection dir, sb::int32 index,
                                           sv::SpeakerArrangement& arr) override;
  sb::tresult PLUGIN_API canProcessSampleSize(sb::int32 symbolicSampleSize) override;
  sb::uint32 PLUGIN_API getLatencySamples() override;
  sb::tresult PLUGIN_API setupProcessing(sv::ProcessSetup& setup) override;
  sb::tresult PLUGIN_API setProcessing(sb::TBool state) override;
  sb::uint32 PLUGIN_API getTailSamples() override;
  sb::uint32 PLUGIN_API getProcessContextRequirements() override;
  sb::tresult PLUGIN_API process(sv::ProcessData& data) override;

  // IEditController
  sb::tresult PLUGIN_API setComponentState(sb::IBStream* state) override;
  sb::int32 PLUGIN_API getParameterCount() override;
  sb::tresult PLUGIN_API getParameterInfo(sb::int32 paramIndex, sv::ParameterInfo& info) override;
  sb::tresult PLUGIN_API getParamStringByValue(sv::ParamID id, sv::ParamValue valueNormalized,
                                               sv::String128 string) override;
  sb::tresult PLUGIN_API getParamValueByString(sv::ParamID id, sv::TChar* string,
                                               sv::ParamValue& valueNormalized) override;
  sv::ParamValue PLUGIN_API normalizedParamToPlain(sv::ParamID id,
                                                   sv::ParamValue valueNormalized) override;
  sv::ParamValue PLUGIN_API plainParamToNormalized(sv::ParamID id, sv::ParamValue plainValue) override;
  sv::ParamValue PLUGIN_API getParamNormalized(sv::ParamID id) override;
  sb::tresult PLUGIN_API setParamNormalized(sv::ParamID id, sv::ParamValue value) override;
  sb::tresult PLUGIN_API setComponentHandler(sv::IComponentHandler* handler) override;
  sb::IPlugView* PLUGIN_API createView(sb::FIDString name) override;

  // IMidiMapping (handed out by instruments only)
  sb::tresult PLUGIN_API getMidiControllerAssignment(sb::int32 busIndex, sb::int16 channel,
                                                     sv::CtrlNumber midiControllerNumber,
                                                     sv::ParamID& id) override;

  // IUnitInfo
  sb::int32 PLUGIN_API getUnitCount() override;
  sb::tresult PLUGIN_API getUnitInfo(sb::int32 unitIndex, sv::UnitInfo& info) override;
  sb::int32 PLUGIN_API getProgramListCount() override;
  sb::tresult PLUGIN_API getProgramListInfo(sb::int32 listIndex, sv::ProgramListInfo& info) override;
  sb::tresult PLUGIN_API getProgramName(sv::ProgramListID listId, sb::int32 programIndex,
                                        sv::String128 name) override;
  sb::tresult PLUGIN_API getProgramInfo(sv::ProgramListID listId, sb::int32 programIndex,
                                        sv::CString attributeId, sv::String128 attributeValue) override;
  sb::tresult PLUGIN_API hasProgramPitchNames(sv::ProgramListID listId,
                                              sb::int32 programIndex) override;
  sb::tresult PLUGIN_API getProgramPitchName(sv::ProgramListID listId, sb::int32 programIndex,
                                             sb::int16 midiPitch, sv::String128 name) override;
  sv::UnitID PLUGIN_API getSelectedUnit() override;
  sb::tresult PLUGIN_API selectUnit(sv::UnitID unitId) override;
  sb::tresult PLUGIN_API getUnitByBus(sv::MediaType type, sv::BusDirection dir, sb::int32 busIndex,
                                      sb::int32 channel, sv::UnitID& unitId) override;
  sb::tresult PLUGIN_API setUnitProgramData(sb::int32 listOrUnitId, sb::int32 programIndex,
                                            sb::IBStream* data) override;

  // The component instance, for the view; null until initialize succeeds.
  AudioUnit audioUnit() const noexcept { return audioUnit_; }
  const BundleConfig& config() const noexcept { return config_; }

  // Callbacks the component calls from inside AudioUnitRender (audio thread).
  static OSStatus beatAndTempo(void* userData, Float64* outBeat, Float64* outTempo);
  static OSStatus transport(void* userData, Boolean* outIsPlaying, Boolean* outTransportStateChanged,
                            Float64* outCurrentSampleInTimeLine, Boolean* outIsCycling,
                            Float64* outCycleStartBeat, Float64* outCycleEndBeat);
  static OSStatus input(void* userData, AudioUnitRenderActionFlags* flags,
                        const AudioTimeStamp* timeStamp, UInt32 bus, UInt32 frames,
                        AudioBufferList* ioData);

 private:
  ~Plug();
  bool isInstrument() const noexcept { return config_.mode == Mode::Instrument; }
  int paramCount() const noexcept { return int(params_.size()); }
  bool isComponentParam(sv::ParamID id) const noexcept { return id < params_.size(); }
  int presetCount() const noexcept;  // P: at least 1
  const AUPreset* presetAt(int index) const noexcept;
  const char* presetName(int index) const noexcept;  // UTF-8; "" for none

  sb::tresult initializeComponent() noexcept;
  void readParameters() noexcept;
  void startListener() noexcept;
  void close() noexcept;
  // `fromProcess`: on the audio thread, where a program change is only noted for settle.
  bool apply(sv::ParamID id, sv::ParamValue value, bool fromProcess) noexcept;
  void selectPreset(int index) noexcept;
  static void settle(void* self) noexcept;
  void tellHost() noexcept;
  void onParameterEvent(const AudioUnitEvent& event, AudioUnitParameterValue value) noexcept;
  sv::IComponentHandler* retainHandler() noexcept;

  void applyParameterChanges(sv::IParameterChanges& changes) noexcept;
  void sendMidiParameter(sv::ParamID id, sv::IParamValueQueue& queue) noexcept;
  void sendNoteEvents(sv::IEventList& events, sb::int32 numSamples) noexcept;
  void takeContext(const sv::ProcessContext& context) noexcept;
  bool renderSlices(sv::ProcessData& data) noexcept;

  const BundleConfig& config_;
  AudioUnit audioUnit_ = nullptr;
  std::atomic<sb::int32> refCount_{1};
  std::vector<Param> params_;
  CFArrayRef factoryPresets_ = nullptr;
  AUEventListenerRef listener_ = nullptr;
  std::mutex handlerMutex_;
  sv::IComponentHandler* handler_ = nullptr;
  std::vector<float> inL_, inR_;
  double sampleRate_ = 44100.0;
  double tempo_ = 120.0;
  double beat_ = 0.0;
  double samplePos_ = 0.0;
  sb::int32 maxBlock_ = 1024;
  std::atomic<sb::int32> presetIndex_{0};
  std::atomic<sb::int32> wantedPreset_{-1};  // left by process for the UI thread; -1 none
  std::atomic<std::thread::id> uiThread_{};  // the thread that called initialize
  bool playing_ = false;
  bool active_ = false;
  bool pumpClient_ = false;
};

}  // namespace vorlano::vst3
