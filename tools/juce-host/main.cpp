// vorlano-juce-host: one VST 3 bundle in a host the project did not write. JUCE's own VST 3
// hosting loads it (debug assertions on), an audio thread of ours processes it with host
// automation, a moving transport and, for instruments, random notes, while the message thread
// saves and loads its state and reads parameter texts; its state then goes into a second
// instance, which must show the same values; with --editor the plug-in's editor opens in a JUCE
// window (X11 embedding, JUCE's run loop) while the audio keeps going.
//
//   vorlano-juce-host BUNDLE [--seconds S] [--editor] [--require-embedded] [--strict-threads]
//
// It reports every JUCE assertion by site. An assertion of JUCE's message-thread checks (a call
// that VST 3 wants on the UI thread came from another thread) fails the run with --strict-threads;
// any other assertion always does, and so does an X error while the editor runs.
// --require-embedded fails the run unless the editor embedded itself (a window of another X
// client inside JUCE's window). Exit status: 0 passed, 1 failed, 2 bad usage.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <thread>

#include "Assertions.h"
#include "Juce.h"
#include "X11Tree.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace {

using namespace vorlano::juce_host;

struct Options {
  juce::String bundle;
  double seconds = 3.0;
  bool editor = false, requireEmbedded = false, strictThreads = false;
};

// A steady transport at 120 per minute in 4/4, advanced by the audio thread after each block.
class PlayHead final : public juce::AudioPlayHead {
 public:
  explicit PlayHead(double rate) : rate_(rate) {}
  juce::Optional<PositionInfo> getPosition() const override {
    PositionInfo p;
    const auto sample = sample_.load();
    const double beat = double(sample) * kTempo / 60.0 / rate_;
    p.setTimeInSamples(sample);
    p.setTimeInSeconds(double(sample) / rate_);
    p.setBpm(kTempo);
    p.setTimeSignature(TimeSignature{4, 4});
    p.setPpqPosition(beat);
    p.setPpqPositionOfLastBarStart(std::floor(beat / 4.0) * 4.0);
    p.setIsPlaying(true);
    return p;
  }
  void advance(int frames) { sample_ += frames; }
  void setRate(double rate) { rate_ = rate; }

 private:
  static constexpr double kTempo = 120.0;
  std::atomic<juce::int64> sample_{0};
  double rate_;
};

struct Failures {
  juce::StringArray reasons;
  void add(const juce::String& why) {
    reasons.add(why);
    std::printf("FAIL: %s\n", why.toRawUTF8());
  }
};

// Processes `instance` on a thread of ours until stopped, in blocks of `block` at `rate`.
class AudioThread {
 public:
  AudioThread(juce::AudioPluginInstance& instance, PlayHead& playHead, int block, bool instrument)
      : instance_(instance), playHead_(playHead), block_(block), instrument_(instrument) {}
  ~AudioThread() { stop(); }

  void start() { thread_ = std::thread([this] { run(); }); }
  void stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  long blocks() const { return blocks_; }
  long automation() const { return automation_; }
  long notes() const { return notes_; }
  long nonFinite() const { return nonFinite_; }
  float peak() const { return peak_; }

 private:
  void run() {
    const int channels = std::max(instance_.getTotalNumInputChannels(), instance_.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer(std::max(channels, 2), block_);
    juce::MidiBuffer midi;
    std::mt19937 random(1234);
    auto& params = instance_.getParameters();
    double phase = 0;
    int held = -1;
    while (running_) {
      buffer.clear();
      midi.clear();
      if (!instrument_) {
        for (int i = 0; i < block_; ++i) {
          const float x = 0.4f * float(std::sin(phase));
          phase += 2 * juce::MathConstants<double>::pi * 220.0 / instance_.getSampleRate();
          for (int c = 0; c < buffer.getNumChannels(); ++c) buffer.setSample(c, i, x);
        }
      } else if (random() % 4 == 0) {
        const int at = int(random() % unsigned(block_));
        if (held >= 0) midi.addEvent(juce::MidiMessage::noteOff(1, held), at);
        held = int(36 + random() % 48);
        midi.addEvent(juce::MidiMessage::noteOn(1 + int(random() % 2), held, juce::uint8(30 + random() % 97)), at);
        ++notes_;
      }
      // Host automation, as a sequencer plays it back: a value or two a block.
      for (int k = 0; k < 2 && params.size() > 0; ++k) {
        auto* p = params[int(random() % unsigned(params.size()))];
        p->setValue(float(random() % 1001) / 1000.0f);
        ++automation_;
      }
      instance_.processBlock(buffer, midi);
      for (int c = 0; c < buffer.getNumChannels(); ++c) {
        const float* x = buffer.getReadPointer(c);
        for (int i = 0; i < block_; ++i) {
          if (!std::isfinite(x[i])) {
            ++nonFinite_;
          } else {
            peak_ = std::max(peak_.load(), std::abs(x[i]));
          }
        }
      }
      playHead_.advance(block_);
      ++blocks_;
      // Faster than real time is fine; a little room keeps the message thread busy too.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  juce::AudioPluginInstance& instance_;
  PlayHead& playHead_;
  int block_;
  bool instrument_;
  std::thread thread_;
  std::atomic<bool> running_{true};
  std::atomic<long> blocks_{0}, automation_{0}, notes_{0}, nonFinite_{0};
  std::atomic<float> peak_{0};
};

// The message thread's side while audio runs: state saved and loaded, values and texts read.
void pumpWithStateTraffic(juce::AudioPluginInstance& instance, double seconds, long& saves, long& loads) {
  const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
  int round = 0;
  while (juce::Time::getMillisecondCounterHiRes() < end) {
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    if (++round % 10 != 0) continue;
    juce::MemoryBlock state;
    instance.getStateInformation(state);
    ++saves;
    if (round % 20 == 0) {
      instance.setStateInformation(state.getData(), int(state.getSize()));
      ++loads;
    }
    for (auto* p : instance.getParameters()) (void)p->getText(p->getValue(), 64);
  }
}

// The plug-in's own normalised values, asked through its edit controller (JUCE keeps copies of
// its own that a re-read can leave behind host automation not yet processed). Hidden parameters
// (the instruments' MIDI controllers) are left out; the program change comes back on its own.
struct PluginValues {
  std::vector<std::pair<juce::String, double>> values;  // title, normalised value
  double program = -1;
  bool read = false;
};

PluginValues pluginValues(juce::AudioPluginInstance& instance) {
  struct Visitor final : juce::ExtensionsVisitor {
    void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
    Steinberg::Vst::IComponent* component = nullptr;
  } visitor;
  instance.getExtensions(visitor);
  PluginValues out;
  Steinberg::Vst::IEditController* controller = nullptr;
  if (visitor.component == nullptr ||
      visitor.component->queryInterface(Steinberg::Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) !=
          Steinberg::kResultOk ||
      controller == nullptr) {
    return out;
  }
  for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i) {
    Steinberg::Vst::ParameterInfo info{};
    if (controller->getParameterInfo(i, info) != Steinberg::kResultOk) continue;
    const double v = controller->getParamNormalized(info.id);
    if ((info.flags & Steinberg::Vst::ParameterInfo::kIsProgramChange) != 0) {
      out.program = v;
    } else if ((info.flags & Steinberg::Vst::ParameterInfo::kIsHidden) == 0) {
      out.values.emplace_back(juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(info.title))), v);
    }
  }
  controller->release();
  out.read = true;
  return out;
}

void pump(double seconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(int(seconds * 1000)); }

// Opens the editor in a JUCE window, lets it run with the audio going, and looks for its X window.
void openEditor(juce::AudioPluginInstance& instance, PlayHead& playHead, int block, bool instrument,
                bool requireEmbedded, Failures& failures) {
  if (!instance.hasEditor()) {
    std::printf("editor: the plug-in offers none\n");
    if (requireEmbedded) failures.add("no editor");
    return;
  }
  std::unique_ptr<juce::AudioProcessorEditor> editor(instance.createEditorIfNeeded());
  if (editor == nullptr) {
    std::printf("editor: JUCE made no editor window for the plug-in's view\n");
    if (requireEmbedded) failures.add("no editor window");
    return;
  }
  juce::DocumentWindow window(instance.getName() + " (JUCE host)", juce::Colours::black, 0, true);
  window.setContentNonOwned(editor.get(), true);
  window.setTopLeftPosition(40, 40);
  window.setVisible(true);
  {
    AudioThread audio(instance, playHead, block, instrument);
    audio.start();
    long saves = 0, loads = 0;
    pumpWithStateTraffic(instance, 2.0, saves, loads);
    audio.stop();
    std::printf("editor: ran %ld blocks while open (%ld saves, %ld loads)\n", audio.blocks(), saves, loads);
  }
  std::vector<ForeignWindow> foreign;
  std::string error;
  auto* peer = window.getPeer();
  const auto top = peer != nullptr ? (unsigned long)(juce::pointer_sized_uint)peer->getNativeHandle() : 0ul;
  const int w = editor->getWidth(), h = editor->getHeight();
  if (top == 0 || !foreignWindows(top, foreign, error)) {
    std::printf("editor: cannot look inside the window (%s)\n", top == 0 ? "no native window" : error.c_str());
    if (requireEmbedded) failures.add("the editor window could not be inspected");
  } else {
    const ForeignWindow* shown = nullptr;
    for (const auto& f : foreign) {
      if (f.mapped && shown == nullptr) shown = &f;
    }
    if (shown != nullptr) {
      const int colours = windowColours(shown->id, 256);
      std::printf("editor: embedded: the plug-in's window 0x%lx (%dx%d, %s%d colours) inside JUCE's window 0x%lx "
                  "(editor %dx%d)\n",
                  shown->id, shown->width, shown->height, colours >= 256 ? "at least " : "", colours, top, w, h);
      if (colours <= 1 && requireEmbedded) failures.add("the editor's window is one flat colour: nothing was drawn");
    } else {
      std::printf("editor: not embedded: JUCE's window 0x%lx (editor %dx%d) holds no window of the plug-in's "
                  "(its view did not take the \"X11EmbedWindowID\" parent)\n", top, w, h);
      if (requireEmbedded) failures.add("the editor did not embed itself in JUCE's X11 window");
    }
  }
  window.setVisible(false);
  window.clearContentComponent();
  editor.reset();
  pump(0.3);
}

int run(const Options& o, AssertionLog& log) {
  Failures failures;
  juce::AudioPluginFormatManager formats;
  formats.addFormat(new juce::VST3PluginFormat());
  juce::OwnedArray<juce::PluginDescription> found;
  juce::VST3PluginFormat format;
  format.findAllTypesForFile(found, o.bundle);
  if (found.isEmpty()) {
    std::printf("FAIL: JUCE found no plug-in in %s\n", o.bundle.toRawUTF8());
    return 1;
  }
  const juce::PluginDescription description = *found[0];
  const bool instrument = description.isInstrument;
  std::printf("plug-in: %s by %s, %s, %d in / %d out\n", description.name.toRawUTF8(),
              description.manufacturerName.toRawUTF8(), instrument ? "instrument" : "effect",
              description.numInputChannels, description.numOutputChannels);

  struct Setup {
    double rate;
    int block;
  };
  const Setup setups[] = {{48000, 512}, {44100, 333}, {96000, 64}};
  juce::String error;
  auto instance = formats.createPluginInstance(description, setups[0].rate, setups[0].block, error);
  if (instance == nullptr) {
    std::printf("FAIL: JUCE could not instantiate it: %s\n", error.toRawUTF8());
    return 1;
  }
  PlayHead playHead(setups[0].rate);
  instance->setPlayHead(&playHead);
  instance->enableAllBuses();

  for (const Setup& s : setups) {
    playHead.setRate(s.rate);
    instance->setRateAndBufferSizeDetails(s.rate, s.block);
    instance->prepareToPlay(s.rate, s.block);
    if (&s == &setups[0]) {
      std::printf("latency: %d samples; %d parameters\n", instance->getLatencySamples(), instance->getParameters().size());
    }
    AudioThread audio(*instance, playHead, s.block, instrument);
    audio.start();
    long saves = 0, loads = 0;
    pumpWithStateTraffic(*instance, o.seconds / 3.0, saves, loads);
    audio.stop();
    instance->releaseResources();
    std::printf("process %.0f Hz / %d: %ld blocks, %ld automation points, %ld notes, peak %.3f, %ld non-finite; "
                "%ld saves, %ld loads\n",
                s.rate, s.block, audio.blocks(), audio.automation(), audio.notes(), double(audio.peak()),
                audio.nonFinite(), saves, loads);
    if (audio.nonFinite() > 0) failures.add("non-finite output");
    if (audio.blocks() == 0) failures.add("no block processed");
  }

  // The state round trip: what one instance saves, a fresh one shows. The re-reads the plug-in
  // asked for while it played reach JUCE's parameter copies first.
  pump(0.5);
  juce::MemoryBlock state;
  instance->getStateInformation(state);
  auto second = formats.createPluginInstance(description, setups[0].rate, setups[0].block, error);
  if (second == nullptr) {
    failures.add("a second instance could not be made: " + error);
  } else {
    second->setStateInformation(state.getData(), int(state.getSize()));
    pump(0.5);
    // Compared as the plug-ins themselves report them; the program change is shown on its own.
    const PluginValues a = pluginValues(*instance), b = pluginValues(*second);
    int differ = 0;
    for (size_t i = 0; i < std::min(a.values.size(), b.values.size()); ++i) {
      if (std::abs(a.values[i].second - b.values[i].second) > 1e-6) {
        if (differ++ < 5) {
          std::printf("  %s: %.6f saved, %.6f loaded\n", a.values[i].first.toRawUTF8(), a.values[i].second,
                      b.values[i].second);
        }
      }
    }
    // JUCE's copies of the first instance's values against the plug-in's own: a copy left behind
    // is JUCE's, not the plug-in's, and only noted.
    int stale = 0;
    for (auto* p : instance->getParameters()) {
      for (const auto& [title, value] : a.values) {
        if (p->getName(1024) == title && std::abs(double(p->getValue()) - value) > 1e-6) ++stale;
      }
    }
    juce::MemoryBlock again;
    second->getStateInformation(again);
    std::printf("state: %zu bytes; loaded into a new instance: %d of %zu values differ; saved again %s; "
                "program %.4f saved, %.4f loaded\n",
                state.getSize(), differ, a.values.size(), again == state ? "byte for byte the same" : "with other bytes",
                a.program, b.program);
    if (stale > 0) {
      std::printf("note: %d of JUCE's parameter copies differ from the plug-in's own values after the run "
                  "(JUCE's re-read after a restart can overwrite host automation it has not yet sent)\n", stale);
    }
    if (!a.read || !b.read) failures.add("the plug-in's values could not be read through its controller");
    if (differ > 0 || a.values.size() != b.values.size()) failures.add("the loaded state shows other values");
    second.reset();
    pump(0.2);
  }

  if (o.editor) {
    instance->prepareToPlay(setups[0].rate, setups[0].block);
    playHead.setRate(setups[0].rate);
    openEditor(*instance, playHead, setups[0].block, instrument, o.requireEmbedded, failures);
    instance->releaseResources();
  }
  instance.reset();
  pump(0.3);

  const int threads = log.threadAssertions(), others = log.otherAssertions();
  for (const auto& [where, site] : log.sites()) {
    std::printf("assertion %s: %d times (%d off the message thread)%s: %s\n", where.c_str(), site.count,
                site.offMessageThread, site.threadCheck ? " [thread check]" : "", site.line.c_str());
  }
  std::printf("assertions: %d thread checks, %d others\n", threads, others);
  if (others > 0) failures.add(juce::String(others) + " JUCE assertions");
  if (o.editor && xErrorCount() > 0) failures.add(juce::String(xErrorCount()) + " X errors (written to stderr)");
  if (threads > 0 && o.strictThreads) failures.add(juce::String(threads) + " calls from a thread other than the UI thread");
  if (threads > 0 && !o.strictThreads) {
    std::printf("note: %d calls came from a thread other than the UI thread (a failure with --strict-threads)\n", threads);
  }
  std::printf("%s\n", failures.reasons.isEmpty() ? "result: passed" : ("result: FAILED (" + failures.reasons.joinIntoString("; ") + ")").toRawUTF8());
  return failures.reasons.isEmpty() ? 0 : 1;
}

int usage(const char* why) {
  std::fprintf(stderr, "vorlano-juce-host: %s\nusage: vorlano-juce-host BUNDLE [--seconds S] [--editor] "
                       "[--require-embedded] [--strict-threads]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage("a bundle is needed");
  Options o;
  o.bundle = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]).getFullPathName();
  for (int i = 2; i < argc; ++i) {
    const juce::String a(argv[i]);
    if (a == "--seconds" && i + 1 < argc) {
      o.seconds = juce::String(argv[++i]).getDoubleValue();
      if (!(o.seconds > 0 && o.seconds <= 600)) return usage("--seconds must be 0..600");
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--require-embedded") {
      o.requireEmbedded = true;
    } else if (a == "--strict-threads") {
      o.strictThreads = true;
    } else {
      return usage(("unknown option " + a).toRawUTF8());
    }
  }
  if (o.editor) {
    std::string error;
    if (!createWindowManagerAtoms(error)) return usage(("--editor needs an X display: " + error).c_str());
    keepGoingOnXErrors();
  }
  AssertionLog log(VORLANO_JUCE_MODULES);
  juce::Logger::setCurrentLogger(&log);
  int status = 1;
  {
    juce::ScopedJuceInitialiser_GUI gui;
    status = run(o, log);
  }
  juce::Logger::setCurrentLogger(nullptr);
  return status;
}
