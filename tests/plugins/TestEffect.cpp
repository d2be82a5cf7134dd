// A small effect used to exercise the component core and the VST 3 layer: a gain with a mode
// switch. Its engine counts what it processed and how often it was cleared, and reports both
// through its custom property, so tests can see when the framing runs or freezes it.
#include <cmath>
#include <span>
#include <vector>

#include "framework/component/Component.h"
#include "tests/plugins/TestObservations.h"

namespace {

using vorlano::Mode;
using vorlano::ParamDef;
using vorlano::Plugin;
using vorlano::PresetDef;

// The two counters differ in lifetime: processedFrames restarts with each clear, while clears
// keeps growing, so a test can tell a cleared engine from one that was never run.
struct GainEngine {
  double sampleRate = 0;
  int channels = 0;
  std::vector<float> scratch;
  double processedFrames = 0;
  double clears = 0;

  // Leaves both counters alone. The scratch holds a hundredth of a second, 480 floats at 48000 Hz,
  // and process does not use it.
  void prepare(double rate, int channelCount) {
    sampleRate = rate;
    channels = channelCount;
    scratch.assign(size_t(rate / 100), 0.0f);  // allocates, as a real engine's prepare would
  }
  void clear() {
    clears += 1;
    processedFrames = 0;
  }
};

using testplugins::Counters;

struct TestEffect {
  static constexpr Mode kMode = Mode::Effect;
  static constexpr vorlano::HookList kHooks{"valueNames", "customShape", "customGet"};
  static constexpr int N = 3;
  using Engine = GainEngine;
  struct Own {};
  static constexpr vorlano::ProductNames kProduct{"TestEffect"};
  static constexpr bool kRowFlags = true;

  // A row's position is its parameter ID: 0 gain, 1 mode, 2 mix. The presets and the code below
  // rely on this order.
  static inline const ParamDef kParams[N] = {
      {CFSTR("Ganho"), kAudioUnitParameterUnit_Decibels, -24, 24, 0, kAudioUnitParameterFlag_DisplayLogarithmic},
      {CFSTR("Modo"),  kAudioUnitParameterUnit_Indexed,    0,  2, 0, 0},
      {CFSTR("Mix"),   kAudioUnitParameterUnit_Percent,    0, 100, 100, 0},
  };
  // Values follow the rows of kParams: the second preset is +12 dB, mode 1, mix 50.
  static inline const PresetDef<N> kPresets[] = {
      {{0, CFSTR("Padrão")},   {0, 0, 100}},
      {{1, CFSTR("Alto")},     {12, 1, 50}},
      {{2, CFSTR("Silêncio")}, {-24, 2, 100}},
  };
  static inline const CFStringRef kModeNames[] = {CFSTR("Limpo"), CFSTR("Sujo"), CFSTR("Mudo")};

  static bool highResolution(AudioUnitParameterID id) { return id != 1; }
  static std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
    if (id == 1) return kModeNames;
    return {};
  }
  // The tail follows the mix, so a parameter change alters it: mix 100 gives 1 second, 50 gives
  // 0.5.
  static double tailSeconds(Plugin<TestEffect>& p) { return p.params[2].load() / 100.0; }

  static void process(Plugin<TestEffect>& p, const float* const* in, float* const* out, int frames) {
    // Parameters are stored as floats, so the mode is rounded before it is compared.
    const int mode = int(std::lroundf(p.params[1].load()));
    // Mode 2 silences only the processed share; the dry share still passes when the mix is below
    // 100. At +12 dB the gain is about 3.98, and with mix 50 the output is about 2.49 times the
    // input.
    const double gain = mode == 2 ? 0.0 : std::pow(10.0, p.params[0].load() / 20.0);
    const double mix = p.params[2].load() / 100.0;
    for (int c = 0; c < p.dsp.channels; ++c) {
      for (int i = 0; i < frames; ++i) {
        // Read before the output is written, so a channel may be processed in place.
        const double x = in[c][i];
        out[c][i] = float(x * (1.0 - mix) + x * gain * mix);
      }
    }
    // Outside the channel loop, so it counts frames and not samples per channel.
    p.dsp.processedFrames += frames;
  }

  static constexpr AudioUnitPropertyID kPropCounters = 64000;
  static OSStatus customShape(Plugin<TestEffect>&, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, vorlano::PropertyShape& shape) {
    if (id != kPropCounters) return vorlano::kNotCustom;
    return vorlano::globalShape(scope, element, sizeof(Counters), false, shape);
  }
  static OSStatus customGet(Plugin<TestEffect>& p, AudioUnitPropertyID id, AudioUnitScope,
                            AudioUnitElement, void* out) {
    if (id != kPropCounters) return vorlano::kNotCustom;
    const Counters c{p.dsp.processedFrames, p.dsp.clears, p.fx.tempo.load(), p.dsp.sampleRate};
    // Writes exactly the size that customShape announced, so the caller's buffer must hold a whole
    // Counters.
    std::memcpy(out, &c, sizeof c);
    return noErr;
  }
};

}  // namespace

VORLANO_EXPORT_COMPONENT_FACTORY(TestEffectFactory, TestEffect)
