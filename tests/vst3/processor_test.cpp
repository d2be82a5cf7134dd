// The processor side through the bundles: lifecycle, buses, processing setup, and the road of an
// audio block (slicing, transport, parameter changes, notes and the hidden MIDI parameters).
// The test instrument's probe controller (14) makes its output show what the framing saw.
#include <cmath>

#include "tests/vst3/TestBundles.h"

namespace vorlano::test {
namespace {

// Hidden MIDI parameters are numbered by controller, so kMidiFirst + 14 is controller 14, just as
// kMidiFirst + 7 is controller 7 in the mapping test below.
constexpr sv::ParamID kProbeParam = kMidiFirst + 14;
enum Probe { kTiming = 1, kTempo = 2, kMidi = 3, kPlaying = 4 };

// The parameter takes a normalised value while a controller counts from 0 to 127. kMidi therefore
// goes in as 3/127, about 0.0236, and comes out as 3 again.
double probeValue(Probe p) { return double(p) / 127.0; }

// A playing host at 48 kHz. Tempo and beat are flagged valid even when a test passes NaN or
// infinity, so such a value has to be refused for what it is, not for a missing flag.
sv::ProcessContext context(double tempo, double beat, sb::uint32 extra = 0) {
  using C = sv::ProcessContext;
  sv::ProcessContext c{};
  c.state = C::kTempoValid | C::kProjectTimeMusicValid | C::kPlaying | extra;
  c.sampleRate = 48000;
  c.tempo = tempo;
  c.projectTimeMusic = beat;
  return c;
}

TEST(Lifecycle, BeforeInitializeNothingRuns) {
  StartedBundle s(effectModule(), {.start = false});
  Block block(64, true);
  EXPECT_EQ(block.run(s.processor(), 64), sb::kNotInitialized);
  EXPECT_EQ(s.component().setActive(true), sb::kNotInitialized);
  EXPECT_EQ(s.controller().createView("editor"), nullptr);
  MemoryStream stream;
  // Saving state reports kResultFalse here, unlike process() and setActive(), which answer
  // kNotInitialized.
  EXPECT_EQ(s.component().getState(&stream), sb::kResultFalse);
  EXPECT_EQ(s.processor().getTailSamples(), 0u);
}

// Some hosts call both twice on an object that is component and controller at once.
TEST(Lifecycle, InitializeAndTerminateAreIdempotent) {
  StartedBundle s(effectModule(), {.start = false});
  EXPECT_EQ(s.component().initialize(&s.context), sb::kResultOk);
  EXPECT_EQ(s.controller().initialize(&s.context), sb::kResultOk);
  // Three of these parameters depend on the initialised component: the count falls from 4 to 1
  // after terminate and is 4 again after the next initialize.
  EXPECT_EQ(s.controller().getParameterCount(), 4);
  EXPECT_EQ(s.component().terminate(), sb::kResultOk);
  EXPECT_EQ(s.controller().terminate(), sb::kResultOk);
  EXPECT_EQ(s.controller().getParameterCount(), 1);  // only "Preset" without a component
  EXPECT_EQ(s.component().initialize(&s.context), sb::kResultOk);  // and back again
  EXPECT_EQ(s.controller().getParameterCount(), 4);
  EXPECT_EQ(s.component().terminate(), sb::kResultOk);
}

TEST(Lifecycle, InactiveProcessAppliesChangesButRendersNothing) {
  StartedBundle s(effectModule(), {.start = false});
  ASSERT_EQ(s.component().initialize(&s.context), sb::kResultOk);
  Block block(64, true);
  // The value -9 is a marker no rendering would give for this input. Finding it after the call
  // proves that the output was left alone, neither rendered nor cleared.
  std::fill_n(block.out(0), 64, -9.0f);
  block.changes.add(0, 0, 0.75);
  EXPECT_EQ(block.run(s.processor(), 64), sb::kResultOk);
  // Parameter 0 runs from -24 to +24 dB, so 0.75 gives -24 + 0.75 * 48 = 12 dB. The change arrived
  // through process() although the component was not active.
  EXPECT_DOUBLE_EQ(plainValue(s.controller(), 0), 12.0);
  EXPECT_EQ(block.out(0)[10], -9.0f);
}

// Some hosts deactivate and reactivate on their audio thread between blocks (to flush tails).
TEST(Lifecycle, ReactivationBetweenBlocksStartsFromSilenceAndRendersOn) {
  StartedBundle s(effectModule());
  Block block(256, true);
  std::fill_n(block.in(0), 256, 0.5f);
  ASSERT_EQ(block.run(s.processor(), 256), sb::kResultOk);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(s.component().setActive(false), sb::kResultOk);
    ASSERT_EQ(s.component().setActive(true), sb::kResultOk);
    ASSERT_EQ(s.component().setActive(true), sb::kResultOk);  // already active: no change
    std::fill_n(block.out(0), 256, -9.0f);
    ASSERT_EQ(block.run(s.processor(), 256), sb::kResultOk);
    // The gain is at its default of 0 dB, so the 0.5 input should come out unchanged. The last
    // frame is checked, where the marker -9 would still stand if rendering had stopped early.
    EXPECT_EQ(block.out(0)[255], 0.5f);
  }
}

TEST(Buses, EffectHasStereoInAndOut) {
  StartedBundle s(effectModule());
  sv::IComponent& c = s.component();
  EXPECT_EQ(c.getBusCount(sv::kAudio, sv::kInput), 1);
  EXPECT_EQ(c.getBusCount(sv::kAudio, sv::kOutput), 1);
  EXPECT_EQ(c.getBusCount(sv::kEvent, sv::kInput), 0);
  sv::BusInfo bus{};
  ASSERT_EQ(c.getBusInfo(sv::kAudio, sv::kInput, 0, bus), sb::kResultOk);
  EXPECT_EQ(utf8(bus.name), "Entrada");
  EXPECT_EQ(bus.channelCount, 2);
  EXPECT_EQ(bus.busType, sv::kMain);
  EXPECT_EQ(bus.flags, sv::BusInfo::kDefaultActive);
  ASSERT_EQ(c.getBusInfo(sv::kAudio, sv::kOutput, 0, bus), sb::kResultOk);
  EXPECT_EQ(utf8(bus.name), "Saída");
  // An index or bus type that does not exist gives kInvalidArgument. An arrangement the plug-in
  // will not take, further down, gives kResultFalse instead.
  EXPECT_EQ(c.getBusInfo(sv::kAudio, sv::kOutput, 1, bus), sb::kInvalidArgument);
  EXPECT_EQ(c.getBusInfo(sv::kEvent, sv::kInput, 0, bus), sb::kInvalidArgument);
  EXPECT_EQ(c.activateBus(sv::kAudio, sv::kInput, 0, false), sb::kResultOk);
  EXPECT_EQ(c.activateBus(sv::kEvent, sv::kInput, 0, true), sb::kInvalidArgument);

  sv::SpeakerArrangement stereo = sv::SpeakerArr::kStereo, mono = sv::SpeakerArr::kMono;
  sv::IAudioProcessor& p = s.processor();
  EXPECT_EQ(p.setBusArrangements(&stereo, 1, &stereo, 1), sb::kResultOk);
  EXPECT_EQ(p.setBusArrangements(&mono, 1, &stereo, 1), sb::kResultFalse);
  // The effect insists on its one stereo input: leaving the input out is refused just like a mono
  // one. The instrument test expects the opposite, no input accepted and a stereo input refused.
  EXPECT_EQ(p.setBusArrangements(nullptr, 0, &stereo, 1), sb::kResultFalse);
  sv::SpeakerArrangement arr = 0;
  EXPECT_EQ(p.getBusArrangement(sv::kInput, 0, arr), sb::kResultOk);
  EXPECT_EQ(arr, sv::SpeakerArr::kStereo);
  EXPECT_EQ(p.getBusArrangement(sv::kOutput, 1, arr), sb::kInvalidArgument);
}

TEST(Buses, InstrumentHasStereoOutAndMidiIn) {
  StartedBundle s(instrumentModule());
  sv::IComponent& c = s.component();
  EXPECT_EQ(c.getBusCount(sv::kAudio, sv::kInput), 0);
  EXPECT_EQ(c.getBusCount(sv::kAudio, sv::kOutput), 1);
  EXPECT_EQ(c.getBusCount(sv::kEvent, sv::kInput), 1);
  sv::BusInfo bus{};
  ASSERT_EQ(c.getBusInfo(sv::kEvent, sv::kInput, 0, bus), sb::kResultOk);
  EXPECT_EQ(utf8(bus.name), "MIDI");
  // For an event bus the channel count means MIDI channels, not audio channels.
  EXPECT_EQ(bus.channelCount, 16);
  EXPECT_EQ(c.getBusInfo(sv::kAudio, sv::kInput, 0, bus), sb::kInvalidArgument);
  EXPECT_EQ(c.getBusInfo(sv::kEvent, sv::kInput, -1, bus), sb::kInvalidArgument);

  sv::SpeakerArrangement stereo = sv::SpeakerArr::kStereo;
  sv::IAudioProcessor& p = s.processor();
  EXPECT_EQ(p.setBusArrangements(nullptr, 0, &stereo, 1), sb::kResultOk);
  EXPECT_EQ(p.setBusArrangements(&stereo, 1, &stereo, 1), sb::kResultFalse);
  sv::SpeakerArrangement arr = 0;
  EXPECT_EQ(p.getBusArrangement(sv::kInput, 0, arr), sb::kInvalidArgument);
  EXPECT_EQ(p.getBusArrangement(sv::kOutput, 0, arr), sb::kResultOk);
}

TEST(Setup, SampleSizesRequirementsLatencyAndTail) {
  // Initialised but not started, because VST3 hosts call setupProcessing while the component is
  // inactive.
  StartedBundle s(effectModule(), {.start = false});
  ASSERT_EQ(s.component().initialize(&s.context), sb::kResultOk);
  sv::IAudioProcessor& p = s.processor();
  EXPECT_EQ(p.canProcessSampleSize(sv::kSample32), sb::kResultOk);
  EXPECT_EQ(p.canProcessSampleSize(sv::kSample64), sb::kResultFalse);
  void* obj = nullptr;
  ASSERT_EQ(s.component().queryInterface(sv::IProcessContextRequirements::iid, &obj), sb::kResultOk);
  auto* requirements = static_cast<sv::IProcessContextRequirements*>(obj);
  EXPECT_EQ(requirements->getProcessContextRequirements(), 0x444u);
  // queryInterface handed over a reference of its own, which must be given back here or the object
  // would outlive the fixture's release.
  requirements->release();
  sv::ProcessSetup doubles{sv::kRealtime, sv::kSample64, 512, 48000};
  EXPECT_EQ(p.setupProcessing(doubles), sb::kResultFalse);
  // A maximum block of 0 samples is refused. The setup after it differs in its 512 samples and its
  // offline mode, and is accepted.
  sv::ProcessSetup empty{sv::kRealtime, sv::kSample32, 0, 48000};
  EXPECT_EQ(p.setupProcessing(empty), sb::kResultFalse);
  sv::ProcessSetup ok{sv::kOffline, sv::kSample32, 512, 48000};
  EXPECT_EQ(p.setupProcessing(ok), sb::kResultOk);
  EXPECT_EQ(p.getLatencySamples(), 0u);
  EXPECT_EQ(p.getTailSamples(), 48000u);  // the test effect's tail is Mix / 100 seconds
  // Normalised 0.5 puts Mix at 50, so the tail is 0.5 s * 48000 = 24000 samples. The new length
  // shows at once, without another setupProcessing or a block in between.
  s.controller().setParamNormalized(2, 0.5);
  EXPECT_EQ(p.getTailSamples(), 24000u);
}

TEST(EffectProcess, OnlyTheLastPointOfABlockCounts) {
  StartedBundle s(effectModule());
  Block block(512, true);
  std::fill_n(block.in(0), 512, 0.25f);
  std::fill_n(block.in(1), 512, -0.25f);
  block.changes.add(0, 0, 0.0);    // −24 dB
  block.changes.add(0, 100, 1.0);  // +24 dB
  block.changes.add(0, 300, 0.625);  // +6 dB: the block's value from its first sample
  ASSERT_EQ(block.run(s.processor(), 512), sb::kResultOk);
  const float gain = std::pow(10.0f, 6.0f / 20.0f);
  // These frames lie on both sides of the points at 100 and 300. If the points were applied at
  // their offsets, frames 0 and 99 would be at -24 dB, about 0.016, instead of about 0.499.
  for (int i : {0, 99, 100, 299, 511}) {
    EXPECT_NEAR(block.out(0)[i], 0.25f * gain, 1e-6) << i;
    EXPECT_NEAR(block.out(1)[i], -0.25f * gain, 1e-6) << i;
  }
  block.changes.add(0, 0, std::nan(""));  // not a number: changes nothing
  block.changes.add(77, 0, 0.5);          // no such parameter
  ASSERT_EQ(block.run(s.processor(), 512), sb::kResultOk);
  // The 6 dB of the first block still stands: the NaN did not overwrite it, and neither bad change
  // made process() fail.
  EXPECT_DOUBLE_EQ(plainValue(s.controller(), 0), 6.0);
}

TEST(EffectProcess, BusShapesTheHostMayPass) {
  StartedBundle s(effectModule());
  Block block(256, false);  // no input bus: the effect hears silence
  ASSERT_EQ(block.run(s.processor(), 256), sb::kResultOk);
  EXPECT_EQ(block.out(0)[0], 0.0f);

  Block mono(256, true);
  // With one output channel there is no stereo pair to render into. The call still succeeds and
  // the marker stays, so the buffer is not even cleared.
  mono.outputChannels = 1;
  std::fill_n(mono.out(0), 256, -9.0f);
  ASSERT_EQ(mono.run(s.processor(), 256), sb::kResultOk);
  EXPECT_EQ(mono.out(0)[0], -9.0f);  // nothing rendered

  Block wide(256, true);
  wide.outputChannels = 4;
  std::fill_n(wide.in(0), 256, 0.5f);
  // Marking the four channels first shows that the zeros found in channels 2 and 3 were written by
  // process() and were not there before.
  for (int c = 0; c < 4; ++c) std::fill_n(wide.out(c), 256, -9.0f);
  ASSERT_EQ(wide.run(s.processor(), 256), sb::kResultOk);
  EXPECT_EQ(wide.out(0)[5], 0.5f);
  EXPECT_EQ(wide.out(2)[5], 0.0f);  // channels past the stereo pair are cleared
  EXPECT_EQ(wide.out(3)[255], 0.0f);
}

// Instrument blocks, each starting with the probe switched on at offset 0.
struct InstrumentBlocks {
  StartedBundle s{instrumentModule()};
  Block block;
  explicit InstrumentBlocks(int frames) : block(frames, false) {}
  // The probe stays as it was last set, so later blocks may leave it out. Without any probe the
  // output shows the held note, as in the notes test. Keep frames within the size given to the
  // constructor, which sized the buffers.
  sb::tresult run(int frames, std::optional<Probe> probe = std::nullopt) {
    if (probe) block.changes.add(kProbeParam, 0, probeValue(*probe));
    return block.run(s.processor(), frames);
  }
  float left(int i) { return block.out(0)[i]; }
  float right(int i) { return block.out(1)[i]; }
};

TEST(InstrumentProcess, LongBlocksRenderInSlicesOfTheMaximumWithRunningSampleTimes) {
  InstrumentBlocks b(2500);
  // 2500 frames are rendered as slices of 1024, 1024 and 452. Frame 2499 is therefore frame 2499 -
  // 2048 = 451 of the third slice, while the timeline on the right runs on across the slices.
  ASSERT_EQ(b.run(2500, kTiming), sb::kResultOk);
  // Left: frame inside the component's render call; right: the host timeline sample.
  const std::pair<int, float> kFrames[] = {{0, 0}, {1023, 1023}, {1024, 0}, {2047, 1023}, {2048, 0}, {2499, 451}};
  for (auto [i, inCall] : kFrames) {
    EXPECT_EQ(b.left(i), inCall) << i;
    EXPECT_EQ(b.right(i), float(i)) << i;
  }
  ASSERT_EQ(b.run(2500), sb::kResultOk);
  EXPECT_EQ(b.right(0), 2500.0f);  // the sample counter only grows
}

TEST(InstrumentProcess, BeatAdvancesWithTheTempoAndContextsAreTakenOnlyWhenUsable) {
  InstrumentBlocks b(480);
  b.block.context = context(120, 0);
  // With kTempo the left channel shows the beat and the right one the tempo.
  ASSERT_EQ(b.run(480, kTempo), sb::kResultOk);
  EXPECT_EQ(b.left(0), 0.0f);
  EXPECT_EQ(b.right(0), 120.0f);
  b.block.withContext = false;  // no context: the bridge's own count goes on
  ASSERT_EQ(b.run(480), sb::kResultOk);
  // 480 samples are 0.01 s, and 120 bpm is 2 beats per second, so the count has moved on by 0.02
  // beats from the 0 of the previous block.
  EXPECT_NEAR(b.left(0), 0.02f, 1e-6);  // 480 samples at 120 bpm and 48 kHz

  b.block.withContext = true;
  b.block.context = context(90, 8);
  ASSERT_EQ(b.run(480), sb::kResultOk);
  // A usable context wins over the bridge's own count: the beat jumps straight to 8.
  EXPECT_EQ(b.left(0), 8.0f);
  EXPECT_EQ(b.right(0), 90.0f);
  // 20000 is finite and positive yet still refused, so the tempo has an upper limit as well.
  for (double unusable : {std::nan(""), 0.0, -5.0, 20000.0, HUGE_VAL}) {
    b.block.context = context(unusable, std::nan(""));
    ASSERT_EQ(b.run(480), sb::kResultOk);
    EXPECT_EQ(b.right(0), 90.0f) << unusable;  // the previous tempo stays
    EXPECT_TRUE(std::isfinite(b.left(0)));
  }
  // Cleared flags and bad values are treated differently. An unusable tempo marked valid kept the
  // earlier 90, while a tempo not marked valid falls back to 120 and the beat to 0.
  b.block.context.state = 0;  // valid flags off: the defaults
  ASSERT_EQ(b.run(480), sb::kResultOk);
  EXPECT_EQ(b.left(0), 0.0f);
  EXPECT_EQ(b.right(0), 120.0f);
}

TEST(InstrumentProcess, PlayingNeedsAMusicalPositionWithinAnySong) {
  InstrumentBlocks b(64);
  b.block.context = context(120, 0);
  ASSERT_EQ(b.run(64, kPlaying), sb::kResultOk);
  EXPECT_EQ(b.left(0), 1.0f);
  // kPlaying stays set, so the 0 below comes from the missing musical position alone.
  b.block.context.state &= ~sb::uint32(sv::ProcessContext::kProjectTimeMusicValid);
  ASSERT_EQ(b.run(64), sb::kResultOk);
  EXPECT_EQ(b.left(0), 0.0f);
  // A beat that is not a number or lies beyond any song (2^40 beats and more) is no position.
  const double largest = std::nextafter(0x1p40, 0.0);
  for (double beat : {1e19, -1e19, 0x1p40, -0x1p40, std::nan(""), HUGE_VAL, largest, -largest}) {
    // The limit itself is excluded: 2^40 is refused, and the next smaller double, 2^40 - 2^-13, is
    // still taken, with either sign.
    const bool usable = std::fabs(beat) == largest;
    b.block.context = context(120, beat);
    ASSERT_EQ(b.run(64, kPlaying), sb::kResultOk);
    EXPECT_EQ(b.left(0), usable ? 1.0f : 0.0f) << beat;
    ASSERT_EQ(b.run(64, kTempo), sb::kResultOk);
    // This is the second block with the same context, and the beat is read from it afresh. A
    // refused beat shows as 0; the bridge does not carry on from its own count as it does when
    // there is no context.
    EXPECT_EQ(b.left(0), usable ? float(beat) : 0.0f) << beat;
  }
}

TEST(InstrumentProcess, NotesGoInAtTheirOffsets) {
  InstrumentBlocks b(512);
  // With no probe set, the left channel shows the held key divided by 128: key 64 gives 0.5.
  b.block.events.noteOn(0, 0, 64, 0.8f);
  // 0.002 * 127 is 0.254, which rounds to 0, and MIDI reads a note-on with velocity 0 as a
  // note-off.
  b.block.events.noteOn(100, 0, 64, 0.002f);  // rounds to velocity 0: a note-off
  ASSERT_EQ(b.run(512), sb::kResultOk);
  EXPECT_EQ(b.left(99), 0.5f);
  EXPECT_EQ(b.left(100), 0.0f);

  b.block.events.noteOn(5000, 3, 60, 1.0f);  // past the block: its last frame
  ASSERT_EQ(b.run(512), sb::kResultOk);
  EXPECT_EQ(b.left(510), 0.0f);
  EXPECT_EQ(b.left(511), 60.0f / 128.0f);
  // Key 60 is still held from the previous block, so frame 0 would show 60/128 if this event were
  // dropped or came later than the first frame.
  b.block.events.noteOff(-20, 3, 60);  // before the block: its first frame
  ASSERT_EQ(b.run(512), sb::kResultOk);
  EXPECT_EQ(b.left(0), 0.0f);
}

TEST(InstrumentProcess, HiddenMidiParametersBecomeControllersAndBends) {
  InstrumentBlocks b(512);
  // With kMidi the left channel shows the bend in semitones and the right one the last controller
  // as number * 128 + value.
  ASSERT_EQ(b.run(512, kMidi), sb::kResultOk);
  b.block.changes.add(kPitchBendId, 0, 0.0);    // every point counts here, at its offset
  b.block.changes.add(kPitchBendId, 100, 1.0);  // 16383: just under +6 semitones
  b.block.changes.add(kMidiFirst + 7, 0, 100.0 / 127.0);
  b.block.changes.add(kMidiFirst + 128, 0, 1.0);  // the aftertouch slot sends nothing
  ASSERT_EQ(b.run(512), sb::kResultOk);
  EXPECT_EQ(b.left(50), -6.0f);
  EXPECT_NEAR(b.left(200), (16383.0 - 8192.0) / 8192.0 * 6.0, 1e-5);
  // Controller 7 at 100 gives 7 * 128 + 100 = 996. Had the aftertouch slot been sent on as a
  // controller of its own, it could have replaced this value.
  EXPECT_EQ(b.right(200), 7.0f * 128 + 100);
  // 0.5 * 16383 is 8191.5, which has to round up to 8192. Rounding down would leave a bend of
  // about -0.0007 semitones, and the exact comparison with 0 would fail.
  b.block.changes.add(kPitchBendId, 0, 0.5);  // centre: 8192
  ASSERT_EQ(b.run(512), sb::kResultOk);
  EXPECT_EQ(b.left(0), 0.0f);

  sv::IMidiMapping* mapping = b.s.instance->midiMapping();
  ASSERT_NE(mapping, nullptr);
  sv::ParamID id = 0;
  // Channel 5 gets the same ID that controller 7 has in the changes above, so the mapping does not
  // keep separate parameters for it.
  EXPECT_EQ(mapping->getMidiControllerAssignment(0, 5, 7, id), sb::kResultOk);
  EXPECT_EQ(id, kMidiFirst + 7);
  // In VST3 numbering 128 is aftertouch and 129 pitch bend, both past the 128 real controllers.
  // 130 is the first number refused.
  EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 129, id), sb::kResultOk);
  EXPECT_EQ(id, kPitchBendId);
  EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 130, id), sb::kResultFalse);
  EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, -1, id), sb::kResultFalse);
  EXPECT_EQ(mapping->getMidiControllerAssignment(1, 0, 7, id), sb::kResultFalse);
}

}  // namespace
}  // namespace vorlano::test
