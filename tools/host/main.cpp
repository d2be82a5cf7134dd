// vorlano-host: a minimal VST 3 host for one bundle at a time, used by the tests, the benchmarks
// and the main job.
//
//   vorlano-host info   BUNDLE [SETTINGS]
//   vorlano-host snapshot BUNDLE --out OUT.png [--scale S] [--set PARAM=TEXT ...] (Snapshot.h)
//   vorlano-host window BUNDLE [--out OUT.png] [--seconds S] [--scale S] [--set ...]  (Snapshot.h)
//   vorlano-host render BUNDLE --out OUT.wav (--in IN.wav | --note S:P:V:L ... | --notes FILE)
//                       [--rate HZ] [--block N] [--tempo BPM] [--position SAMPLE] [--stopped]
//                       [--realtime] [--seconds S] [--tail S] [--preroll S] [SETTINGS]
// The transport stands at SAMPLE (default 0) when the render starts, at a steady tempo from sample
// 0 on, so the musical position there is SAMPLE beats * tempo / 60 / rate, as a host's timeline
// with one tempo gives it. --preroll S first processes S seconds of silence with the transport
// stopped there (not written), as a host whose engine runs before it starts the transport.
// SETTINGS, applied in this order before anything is rendered:
//   --load-state FILE          a state saved by --save-state (or any host's state stream)
//   --preset NUMBER|NAME       a factory preset
//   --set PARAM=TEXT           PARAM by ID or title, TEXT parsed by the plug-in ("12,5", "Sujo")
//   --set-normalized PARAM=V   the host's normalised value 0..1
// and --save-state FILE, written after rendering.
//
// Exit status: 0 done, 1 failed, 2 bad usage.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "framework/component/StreamRates.h"
#include "framework/vst3/ValueText.h"
#include "tools/host/Render.h"
#include "tools/host/Snapshot.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;

// The kind decides who reads the value: the plug-in parses Text, while Normalized is read as a
// number by the host and passed on.
struct Setting {
  enum Kind { Text, Normalized } kind;
  std::string param;
  std::string value;
};

// Both kinds of setting share one list, so they are applied in the order of the command line. An
// empty string in a file or preset field means the option was not given.
struct Options {
  std::string command;
  std::string bundle;
  std::string in, out, notesFile, loadState, saveState, preset;
  std::vector<std::string> notes;
  std::vector<Setting> settings;
  RenderOptions render;
};

// Returns the exit status for bad usage, so that parseOptions can report and leave in one
// statement.
int usage(const std::string& why) {
  std::cerr << "vorlano-host: " << why << "\n"
            << "usage: vorlano-host info BUNDLE [settings]\n"
            << "       vorlano-host render BUNDLE --out OUT.wav (--in IN.wav | --note S:P:V:L... | --notes FILE)\n"
            << "              [--rate HZ] [--block N] [--tempo BPM] [--position SAMPLE] [--stopped] [--realtime]\n"
            << "              [--seconds S] [--tail S] [--preroll S] [settings]\n"
            << "settings: --load-state FILE --preset N|NAME --set P=TEXT --set-normalized P=V --save-state FILE\n";
  return 2;
}

// Leaves out unchanged when the text is not a number, so a caller's initial value survives.
bool number(const std::string& text, double& out) {
  const auto x = vorlano::vst3::scanDecimal(text);
  if (!x) return false;
  out = *x;
  return true;
}

// Splits at the first equals sign: "Mode=a=b" sets Mode to "a=b". An empty name, as in "=5", is
// refused, while "Mode=" passes with an empty value.
bool parseSetting(const std::string& text, Setting::Kind kind, Options& o) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  o.settings.push_back({kind, text.substr(0, eq), text.substr(eq + 1)});
  return true;
}

// Returns an exit status when the command line is unusable, else -1.
int parseOptions(int argc, char** argv, Options& o) {
  if (argc < 3) return usage("a command and a bundle are needed");
  o.command = argv[1];
  o.bundle = argv[2];
  // The snapshot and window commands do not come this far, because main() sends them elsewhere
  // first.
  if (o.command != "info" && o.command != "render") return usage("unknown command " + o.command);
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // the value as an option of its own.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    double x = 0;
    if (a == "--in") {
      if (!value(o.in)) return usage("--in needs a file");
    } else if (a == "--out") {
      if (!value(o.out)) return usage("--out needs a file");
    } else if (a == "--notes") {
      if (!value(o.notesFile)) return usage("--notes needs a file");
    } else if (a == "--note") {
      if (!value(v)) return usage("--note needs START:PITCH:VELOCITY:LENGTH");
      o.notes.push_back(v);
    } else if (a == "--load-state") {
      if (!value(o.loadState)) return usage("--load-state needs a file");
    } else if (a == "--save-state") {
      if (!value(o.saveState)) return usage("--save-state needs a file");
    } else if (a == "--preset") {
      if (!value(o.preset)) return usage("--preset needs a number or a name");
    } else if (a == "--set" || a == "--set-normalized") {
      if (!value(v) || !parseSetting(v, a == "--set" ? Setting::Text : Setting::Normalized, o)) {
        return usage(a + " needs PARAM=VALUE");
      }
    } else if (a == "--rate" || a == "--block" || a == "--tempo" || a == "--seconds" || a == "--tail" ||
               a == "--position" || a == "--preroll") {
      if (!value(v) || !number(v, x)) return usage(a + " needs a number");
      if (a == "--rate") o.render.sampleRate = x;
      if (a == "--block") o.render.block = int(x);
      if (a == "--tempo") o.render.tempo = x;
      if (a == "--seconds") o.render.seconds = x;
      if (a == "--tail") o.render.tail = x;
      if (a == "--preroll") {
        // Written as a negated range so that a NaN, for which both comparisons are false, would be
        // refused as well.
        if (!(x >= 0 && x <= 600)) return usage("--preroll must be 0..600 seconds");
        o.render.preroll = x;
      }
      if (a == "--position") {
        // The limit of 1e15 lies below 2^53 (about 9e15), so each whole number allowed here is
        // exact in a double and converts without loss.
        if (x < 0 || x != std::floor(x) || x > 1e15) return usage("--position needs a whole sample number >= 0");
        o.render.position = (long long)(x);
      }
    } else if (a == "--stopped") {
      o.render.playing = false;
    } else if (a == "--realtime") {
      o.render.processMode = sv::kRealtime;
    } else {
      return usage("unknown option " + a);
    }
  }
  // Checked after the loop, so the limits apply to the final values: when an option is repeated,
  // the last one counts. A fractional block size has already been cut, 512.7 to 512.
  if (o.render.block < 1 || o.render.block > 65536) return usage("--block must be 1..65536");
  if (!vorlano::streamRateSupported(o.render.sampleRate)) return usage("--rate must be 8000..768000");
  if (o.command == "render" && o.out.empty()) return usage("render needs --out");
  return -1;
}

// Fails only when the file cannot be opened. An empty file succeeds with an empty vector, and what
// out held before is replaced.
bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

std::string hex(const Steinberg::TUID id) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < 16; ++i) {
    // Without the cast, a byte above 127 would be negative where char is signed, and the shift
    // would index before the table. A byte of 0xAB gives "AB", so the 16 bytes make 32 digits.
    const auto b = static_cast<unsigned char>(id[i]);
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

void printClass(Steinberg::IPluginFactory& factory) {
  Steinberg::PFactoryInfo fi;
  factory.getFactoryInfo(&fi);
  std::printf("factory vendor=\"%s\" flags=%d classes=%d\n", fi.vendor, fi.flags, factory.countClasses());
  void* f2 = nullptr;
  // The second factory interface is optional; without it only the factory line is printed. A
  // successful query adds a reference, which the release() below gives back.
  if (factory.queryInterface(Steinberg::IPluginFactory2::iid, &f2) == Steinberg::kResultOk && f2 != nullptr) {
    auto* factory2 = static_cast<Steinberg::IPluginFactory2*>(f2);
    Steinberg::PClassInfo2 ci;
    if (factory2->getClassInfo2(0, &ci) == Steinberg::kResultOk) {
      std::printf("class cid=%s name=\"%s\" category=\"%s\" subcategories=\"%s\" vendor=\"%s\" version=\"%s\" sdk=\"%s\"\n",
                  hex(ci.cid).c_str(), ci.name, ci.category, ci.subCategories, ci.vendor, ci.version,
                  ci.sdkVersion);
    }
    factory2->release();
  }
}

// Values are read from the controller at the time of the call. run() calls this after
// applySettings, so the listing shows the loaded state, preset and settings, not just the
// defaults.
void printParameters(const Instance& instance) {
  for (const sv::ParameterInfo& p : instance.parameters()) {
    if ((p.flags & sv::ParameterInfo::kIsHidden) != 0) continue;
    const double v = instance.controller().getParamNormalized(p.id);
    std::printf("param id=%u title=\"%s\" units=\"%s\" steps=%d default=%.6g flags=0x%x value=%.6g text=\"%s\"\n",
                p.id, utf8(p.title).c_str(), utf8(p.units).c_str(), p.stepCount,
                p.defaultNormalizedValue, unsigned(p.flags), v, instance.valueText(p.id, v).c_str());
  }
}

// Selects a program of the first program list by zero-based number or by exact name. The choice is
// made by setting the program change parameter, so a plug-in needs both a list and such a
// parameter.
bool applyPreset(Instance& instance, const std::string& preset, std::string& error) {
  sv::IUnitInfo* units = instance.units();
  sv::ProgramListInfo list{};
  if (units == nullptr || units->getProgramListInfo(0, list) != Steinberg::kResultOk || list.programCount < 1) {
    error = "the plug-in has no program list";
    return false;
  }
  int index = -1;
  double x = 0;
  // "3" is taken as index 3. "2.5" is not whole, so index stays -1 and the text is tried as a name
  // below.
  if (number(preset, x) && x == std::floor(x)) index = int(x);
  // Runs only while no index is set, so a number is never looked up as a name and the first
  // matching name wins. Unlike parameter titles, case counts here.
  for (int i = 0; index < 0 && i < list.programCount; ++i) {
    sv::String128 name{};
    if (units->getProgramName(list.id, i, name) == Steinberg::kResultOk && utf8(name) == preset) index = i;
  }
  if (index < 0 || index >= list.programCount) {
    error = "no preset " + preset;
    return false;
  }
  const auto programChange = instance.programChangeParameter();
  // Spreads the indices evenly over 0..1: with 5 programs, index 2 gives 2 / 4 = 0.5 and index 4
  // gives 1. A list of one program would divide by zero, so it uses 0.
  const double normalized = list.programCount < 2 ? 0.0 : double(index) / (list.programCount - 1);
  if (!programChange ||
      instance.controller().setParamNormalized(*programChange, normalized) != Steinberg::kResultOk) {
    error = "the preset was refused";
    return false;
  }
  std::printf("preset %d\n", index);
  return true;
}

// The order matters: a preset overrides the loaded state, and single settings override both. The
// first failure ends it with error set, and what was applied before stays applied, so the caller
// has to give up the instance's result.
bool applySettings(Instance& instance, const Options& o, std::string& error) {
  if (!o.loadState.empty()) {
    std::vector<uint8_t> bytes;
    if (!readFile(o.loadState, bytes)) {
      error = "cannot read " + o.loadState;
      return false;
    }
    if (instance.loadState(bytes) != Steinberg::kResultOk) {
      error = "the plug-in refused the state in " + o.loadState;
      return false;
    }
    std::printf("state loaded from %s (%zu bytes)\n", o.loadState.c_str(), bytes.size());
  }
  if (!o.preset.empty() && !applyPreset(instance, o.preset, error)) return false;
  for (const Setting& s : o.settings) {
    const auto id = instance.findParameter(s.param);
    if (!id) {
      error = "no parameter " + s.param;
      return false;
    }
    double normalized = 0;
    if (s.kind == Setting::Normalized) {
      if (!number(s.value, normalized)) {
        error = "not a number: " + s.value;
        return false;
      }
    } else {
      // The plug-in itself turns the text into a normalised value, so value names and units follow
      // its own rules.
      const auto parsed = instance.parseValue(*id, s.value);
      if (!parsed) {
        error = "the plug-in cannot read \"" + s.value + "\" for " + s.param;
        return false;
      }
      normalized = *parsed;
    }
    if (instance.controller().setParamNormalized(*id, normalized) != Steinberg::kResultOk) {
      error = "the plug-in refused " + s.param;
      return false;
    }
    // The text is the plug-in's rendering of the value just sent, which shows how it understood
    // the setting; the value is not read back from the controller.
    std::printf("set %u = %.9g (%s)\n", *id, normalized, instance.valueText(*id, normalized).c_str());
  }
  return true;
}

// Scopes keep the lifetimes in order: the module is outermost, and the inner block ends before it
// does, so the plug-in object is released while its code is still loaded. The same block places
// the instance after the handler and the context.
int run(const Options& o) {
  std::string error;
  auto module = Module::open(o.bundle, error);
  if (!module) {
    std::cerr << "vorlano-host: " << error << "\n";
    return 1;
  }
  printClass(*module->factory());
  // Starts as failed, so a path that never gets through creation, start and settings reports 1
  // without setting it.
  int status = 1;
  {
    // The plug-in holds the handler and the context until it is released: both outlive it.
    HandlerRecorder handler;
    HostApplication context;
    auto instance = Instance::create(*module->factory(), error);
    // The info command starts the plug-in too, at the rate and block size of the options, so the
    // latency and tail it prints hold for that setup.
    if (instance && instance->start(&context, &handler, o.render.sampleRate, o.render.block,
                                    o.render.processMode) != Steinberg::kResultOk) {
      error = "the plug-in did not start";
      // Dropping the instance here releases the plug-in while the handler and context still exist,
      // and the null pointer then skips all the work below.
      instance.reset();
    }
    if (instance && applySettings(*instance, o, error)) {
      status = 0;
      if (o.command == "info") {
        std::printf("processor latency=%u tail=%u (samples at %.0f Hz)\n",
                    instance->processor().getLatencySamples(), instance->processor().getTailSamples(),
                    o.render.sampleRate);
        printParameters(*instance);
      }
      if (o.command == "render") {
        StereoAudio output;
        bool rendered = false;
        if (instance->isInstrument()) {
          std::vector<Note> notes;
          for (const std::string& text : o.notes) {
            const auto n = parseNote(text);
            // A bad note does not end the loop. The text left in error keeps renderInstrument from
            // being called further down, where error must be empty; it is empty on arrival here,
            // since creation, start and settings succeeded.
            if (!n) error = "bad note " + text;
            if (n) notes.push_back(*n);
          }
          std::vector<uint8_t> bytes;
          if (!o.notesFile.empty()) {
            if (!readFile(o.notesFile, bytes)) error = "cannot read " + o.notesFile;
            const auto more = parseNotes(std::string(bytes.begin(), bytes.end()), error);
            // Notes from the file are added after those given with --note, so both sources can be
            // used in one render.
            if (more) notes.insert(notes.end(), more->begin(), more->end());
          }
          rendered = error.empty() && renderInstrument(*instance, notes, o.render, output, error);
        } else {
          StereoAudio input;
          if (o.in.empty()) {
            error = "an effect needs --in";
          } else if (readAudioFile(o.in, input, error)) {
            // The input is not resampled, so its rate must equal the one the plug-in was started
            // with. A 44100 Hz file in a 48000 Hz render is refused with the advice to pass --rate
            // 44100.
            if (input.sampleRate != o.render.sampleRate) {
              error = "the input is at " + std::to_string(int(input.sampleRate)) +
                      " Hz; render it with --rate " + std::to_string(int(input.sampleRate));
            } else {
              rendered = renderEffect(*instance, input, o.render, output, error);
            }
          }
        }
        // The output file is written only after a complete render. Both a failed render and a
        // failed write end in status 1, with error printed at the end.
        if (rendered && writeFloatWav(o.out, output, error)) {
          std::printf("rendered %zu frames at %.0f Hz, block %d, tempo %.6g, %s, into %s\n",
                      output.frames(), o.render.sampleRate, o.render.block, o.render.tempo,
                      o.render.playing ? "playing" : "stopped", o.out.c_str());
        } else {
          status = 1;
        }
      }
      // Saved after rendering, so the state includes whatever the plug-in changed while
      // processing. It also works with info, but is skipped when the render failed.
      if (status == 0 && !o.saveState.empty()) {
        std::vector<uint8_t> bytes;
        if (!instance->saveState(bytes) || !writeFile(o.saveState, bytes)) {
          error = "cannot save the state to " + o.saveState;
          status = 1;
        } else {
          std::printf("state saved to %s (%zu bytes)\n", o.saveState.c_str(), bytes.size());
        }
      }
    } else if (instance) {
      status = 1;
    }
  }
  if (status != 0) std::cerr << "vorlano-host: " << error << "\n";
  return status;
}

}  // namespace

// The snapshot commands parse their own arguments, so they must branch off before parseOptions,
// which would refuse them as unknown.
int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "snapshot" || std::string(argv[1]) == "window")) {
    return vorlano::host::snapshotMain(argc, argv);
  }
  Options options;
  // Only -1 means the options are usable; usage() returns 2, which becomes the exit status.
  if (const int bad = parseOptions(argc, argv, options); bad >= 0) return bad;
  // An exception from run() ends as status 1 with its message. By the time the handler prints it,
  // unwinding has already destroyed the instance and the module, in that order.
  try {
    return run(options);
  } catch (const std::exception& e) {
    std::cerr << "vorlano-host: " << e.what() << "\n";
    return 1;
  }
}
