// Plug::process: the road of one audio block on the host's audio thread. Nothing here allocates
// or locks: the slice buffers are sized by setActive, the buffer list and time stamp live on the
// stack. A program change is only noted here: applying a preset goes through the component's
// property path and a re-read request, which lock and allocate, so the host's UI thread applies it
// (Plug::settle).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/component/HostBeat.h"
#include "framework/vst3/Plug.h"

namespace vorlano::vst3 {

namespace {

constexpr double kDefaultTempo = 120.0;
constexpr double kMaxTempo = 10000.0;

// Channel `channel` of an input bus into `dst`, or zeros when the host gave none.
void copyInput(const sv::AudioBusBuffers* in, int channel, sb::int32 pos, sb::int32 n,
               float* dst) noexcept {
  if (in != nullptr && in->channelBuffers32 != nullptr && in->numChannels > channel &&
      in->channelBuffers32[channel] != nullptr) {
    std::memcpy(dst, in->channelBuffers32[channel] + pos, size_t(n) * sizeof(float));
  } else {
    std::memset(dst, 0, size_t(n) * sizeof(float));
  }
}

UInt32 offsetOf(sb::int32 sampleOffset) noexcept { return UInt32(std::max(sampleOffset, 0)); }

}  // namespace

sb::tresult PLUGIN_API Plug::process(sv::ProcessData& data) {
  if (audioUnit_ == nullptr) return sb::kNotInitialized;
  if (data.processContext != nullptr) takeContext(*data.processContext);
  if (data.inputParameterChanges != nullptr) applyParameterChanges(*data.inputParameterChanges);

  if (data.numSamples <= 0 || !active_ || data.numOutputs <= 0 || data.outputs == nullptr) {
    return sb::kResultOk;
  }
  // Buffers of another sample size than the one this object accepts are never touched.
  if (data.symbolicSampleSize != sv::kSample32) return sb::kResultFalse;
  sv::AudioBusBuffers& out = data.outputs[0];
  if (out.numChannels < 2 || out.channelBuffers32 == nullptr || out.channelBuffers32[0] == nullptr ||
      out.channelBuffers32[1] == nullptr) {
    return sb::kResultOk;
  }
  if (isInstrument() && data.inputEvents != nullptr) sendNoteEvents(*data.inputEvents, data.numSamples);
  if (!renderSlices(data)) return sb::kResultFalse;

  for (sb::int32 c = 2; c < out.numChannels; ++c) {
    if (out.channelBuffers32[c] != nullptr) {
      std::memset(out.channelBuffers32[c], 0, size_t(data.numSamples) * sizeof(float));
    }
  }
  out.silenceFlags = 0;
  return sb::kResultOk;
}

// Tempo and position are taken only when the host marks them valid and they are usable numbers;
// an unusable tempo keeps the value of the previous block.
void Plug::takeContext(const sv::ProcessContext& context) noexcept {
  using C = sv::ProcessContext;
  if ((context.state & C::kTempoValid) != 0) {
    if (std::isfinite(context.tempo) && context.tempo > 0.0 && context.tempo <= kMaxTempo) {
      tempo_ = context.tempo;
    }
  } else {
    tempo_ = kDefaultTempo;
  }
  // A beat that is not a number or lies beyond any song is no position at all.
  const bool musicValid =
      (context.state & C::kProjectTimeMusicValid) != 0 && usableBeat(context.projectTimeMusic);
  beat_ = musicValid ? context.projectTimeMusic : 0.0;
  playing_ = (context.state & C::kPlaying) != 0 && musicValid;
}

void Plug::applyParameterChanges(sv::IParameterChanges& changes) noexcept {
  for (sb::int32 i = 0; i < changes.getParameterCount(); ++i) {
    sv::IParamValueQueue* queue = changes.getParameterData(i);
    if (queue == nullptr) continue;
    const sv::ParamID id = queue->getParameterId();
    if (isInstrument() && midiparam::contains(id)) {
      sendMidiParameter(id, *queue);
      continue;
    }
    const sb::int32 points = queue->getPointCount();
    if (points <= 0) continue;
    sb::int32 offset = 0;
    sv::ParamValue value = 0;
    // Only the last value of the block counts; it takes effect for the whole block.
    if (queue->getPoint(points - 1, offset, value) == sb::kResultOk) apply(id, value, true);
  }
}

void Plug::sendMidiParameter(sv::ParamID id, sv::IParamValueQueue& queue) noexcept {
  if (id == midiparam::kAftertouch) return;
  const sb::int32 points = queue.getPointCount();
  for (sb::int32 k = 0; k < points; ++k) {
    sb::int32 offset = 0;
    sv::ParamValue value = 0;
    if (queue.getPoint(k, offset, value) != sb::kResultOk || !std::isfinite(value)) continue;
    if (id == midiparam::kPitchBend) {
      const int v = midiparam::bendValue(value);
      MusicDeviceMIDIEvent(audioUnit_, 0xE0, UInt32(v & 0x7F), UInt32(v >> 7), offsetOf(offset));
    } else {
      MusicDeviceMIDIEvent(audioUnit_, 0xB0, id - midiparam::kFirst,
                           UInt32(midiparam::controllerValue(value)), offsetOf(offset));
    }
  }
}

void Plug::sendNoteEvents(sv::IEventList& events, sb::int32 numSamples) noexcept {
  const sb::int32 count = events.getEventCount();
  for (sb::int32 i = 0; i < count; ++i) {
    sv::Event e{};
    if (events.getEvent(i, e) != sb::kResultOk) continue;
    const UInt32 offset = UInt32(std::clamp(e.sampleOffset, 0, numSamples - 1));
    if (e.type == sv::Event::kNoteOffEvent) {
      MusicDeviceMIDIEvent(audioUnit_, 0x80u | (UInt32(e.noteOff.channel) & 0x0F),
                           UInt32(e.noteOff.pitch) & 0x7F, 0, offset);
    } else if (e.type == sv::Event::kNoteOnEvent) {
      const float velocity = e.noteOn.velocity;
      const long v = std::isfinite(velocity) ? std::lroundf(velocity * 127.0f) : 0;
      const UInt32 status = (v != 0 ? 0x90u : 0x80u) | (UInt32(e.noteOn.channel) & 0x0F);
      MusicDeviceMIDIEvent(audioUnit_, status, UInt32(e.noteOn.pitch) & 0x7F,
                           UInt32(std::clamp(v, 0L, 127L)), offset);
    }
  }
}

bool Plug::renderSlices(sv::ProcessData& data) noexcept {
  float* const* outs = data.outputs[0].channelBuffers32;
  const sv::AudioBusBuffers* in = data.numInputs > 0 ? data.inputs : nullptr;
  // setActive sized the slice buffers; a later setupProcessing cannot make a slice outgrow them.
  const sb::int32 sliceMax = std::min(maxBlock_, sb::int32(inL_.size()));
  if (sliceMax <= 0) return false;
  for (sb::int32 pos = 0; pos < data.numSamples;) {
    const sb::int32 n = std::min(sliceMax, data.numSamples - pos);
    if (!isInstrument()) {
      copyInput(in, 0, pos, n, inL_.data());
      copyInput(in, 1, pos, n, inR_.data());
    }
    AudioBufferListN<2> list{};
    list.mNumberBuffers = 2;
    for (int c = 0; c < 2; ++c) list.mBuffers[c] = {1, UInt32(n) * 4, outs[c] + pos};
    AudioTimeStamp stamp{};
    stamp.mSampleTime = samplePos_;
    stamp.mFlags = kAudioTimeStampSampleTimeValid;
    AudioUnitRenderActionFlags flags = 0;
    if (AudioUnitRender(audioUnit_, &flags, &stamp, 0, UInt32(n), list.list()) != noErr) return false;
    beat_ += tempo_ * n / 60.0 / sampleRate_;
    samplePos_ += n;
    pos += n;
  }
  return true;
}

}  // namespace vorlano::vst3
