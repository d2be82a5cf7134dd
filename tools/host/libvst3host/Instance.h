// One plug-in object made from a module's factory, with the interfaces a host uses, and the data
// of one processing call.
//
// Instance owns its interface references; destroying it deactivates, terminates and releases the
// object. Block owns stereo input and output buffers of a fixed size, the parameter changes, the
// event list and the process context of one call; running it builds the ProcessData on the stack,
// so a steady render loop allocates nothing. Both belong to the thread that uses them (a host's
// main thread for Instance, its audio thread for Block::run).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/host/libvst3host/HostObjects.h"

namespace vorlano::host {

class Instance {
 public:
  // Makes an object of the factory's first class.
  static std::unique_ptr<Instance> create(sb::IPluginFactory& factory, std::string& error);
  // create(), then start() at 48 kHz with blocks of 512 in real time, as the editor hosts do.
  static std::unique_ptr<Instance> createStarted(sb::IPluginFactory& factory, sb::FUnknown* context,
                                                 sv::IComponentHandler* handler, std::string& error);
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  sv::IComponent& component() const noexcept { return *component_; }
  sv::IAudioProcessor& processor() const noexcept { return *processor_; }
  sv::IEditController& controller() const noexcept { return *controller_; }
  sv::IUnitInfo* units() const noexcept { return units_; }
  sv::IMidiMapping* midiMapping() const noexcept { return midi_; }
  bool isInstrument() const noexcept { return instrument_; }

  // initialize, handler, setupProcessing and setActive(true), as a host does before rendering.
  sb::tresult start(sb::FUnknown* context, sv::IComponentHandler* handler, double rate, int maxBlock,
                    sb::int32 processMode);
  sb::tresult stop();

  // A parameter by decimal ID or by title (case ignored); empty when there is none.
  std::optional<sv::ParamID> findParameter(const std::string& idOrTitle) const;
  // The normalised value a text gives the parameter (its own parsing of value names and numbers).
  std::optional<double> parseValue(sv::ParamID id, const std::string& text) const;
  std::string valueText(sv::ParamID id, double normalized) const;
  std::vector<sv::ParameterInfo> parameters() const;
  // The parameter flagged as program change, if the plug-in has one.
  std::optional<sv::ParamID> programChangeParameter() const;

  // The component's state through a memory stream.
  bool saveState(std::vector<uint8_t>& out) const;
  sb::tresult loadState(const std::vector<uint8_t>& bytes) const;

 private:
  Instance() = default;
  sv::IComponent* component_ = nullptr;
  sv::IAudioProcessor* processor_ = nullptr;
  sv::IEditController* controller_ = nullptr;
  sv::IUnitInfo* units_ = nullptr;
  sv::IMidiMapping* midi_ = nullptr;
  bool instrument_ = false;
  bool initialized_ = false;
  bool active_ = false;
};

// Where the transport is: advanced by the frames of each call.
struct Transport {
  double sampleRate = 48000.0;
  double tempo = 120.0;
  bool playing = true;
  sb::int64 position = 0;  // samples
  double startBeat = 0.0;

  double beat() const noexcept { return startBeat + double(position) * tempo / 60.0 / sampleRate; }
  void fill(sv::ProcessContext& context) const noexcept;
};

class Block {
 public:
  Block(int maxFrames, bool withInput);

  int maxFrames() const noexcept { return maxFrames_; }
  float* in(int channel) noexcept { return in_[channel].data(); }
  float* out(int channel) noexcept { return out_[channel].data(); }

  ParameterChanges changes;
  EventList events;
  sv::ProcessContext context{};
  bool withContext = true;
  sb::int32 processMode = sv::kOffline;
  int outputChannels = 2;  // what the call tells the plug-in the output bus has

  // One process call over `frames` (at most maxFrames) with the changes, events and context set;
  // clears changes and events afterwards.
  sb::tresult run(sv::IAudioProcessor& processor, int frames);

 private:
  int maxFrames_;
  bool withInput_;
  std::vector<float> in_[2];
  std::vector<float> out_[8];
  float* inPtrs_[2] = {};
  float* outPtrs_[8] = {};
};

}  // namespace vorlano::host
