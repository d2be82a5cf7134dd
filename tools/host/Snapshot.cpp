/*
 * Implements the snapshot and window commands, which draw a plug-in's editor to a PNG or show it
 * in an X11 window. snapshotMain() parses the command line, then snapshot() loads the bundle,
 * starts an instance and applies the settings. From there it either renders one headless frame or
 * hands over to showWindow(), which pumps the run loop. Errors travel up as false with a text, and
 * snapshotMain() prints them. The exit status is 0 for success, 1 for a failed run and 2 for bad
 * usage.
 */
#include "tools/host/Snapshot.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/vst3/ValueText.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/X11EditorWindow.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace vorlano::host {

namespace {

struct SnapshotOptions {
  bool windowed = false;
  std::string bundle, out;
  double scale = 1;
  double seconds = 0;
  std::vector<std::pair<std::string, std::string>> settings;
};

int usage(const std::string& why) {
  std::cerr << "vorlano-host: " << why << "\n"
            << "usage: vorlano-host snapshot BUNDLE --out OUT.png [--scale S] [--set PARAM=TEXT ...]\n"
            << "       vorlano-host window BUNDLE [--out OUT.png] [--seconds S] [--scale S] [--set PARAM=TEXT ...]\n";
  return 2;
}

// An exit status when the command line is unusable, else -1.
int parse(int argc, char** argv, SnapshotOptions& o) {
  if (argc < 3) return usage(std::string(argv[1]) + " needs a bundle");
  o.windowed = std::string(argv[1]) == "window";
  o.bundle = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    // Each option takes a value, so a trailing option is refused here before its name is even
    // checked.
    if (i + 1 >= argc) return usage(a + " needs a value");
    const std::string v = argv[++i];
    if (a == "--out") {
      o.out = v;
    } else if (a == "--scale") {
      const auto s = vst3::scanDecimal(v);
      // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
      if (!s || !(*s >= 0.25 && *s <= 8)) return usage("--scale must be 0.25..8");
      // Under the snapshot command --seconds doesn't match the next branch and ends up as an
      // unknown option.
      o.scale = *s;
    } else if (a == "--seconds" && o.windowed) {
      const auto s = vst3::scanDecimal(v);
      if (!s || !(*s >= 0 && *s <= 86400)) return usage("--seconds must be 0..86400");
      o.seconds = *s;
    } else if (a == "--set") {
      const size_t eq = v.find('=');
      // The first equals sign splits the pair, so the text may contain more of them or be empty,
      // but the name may not be empty.
      if (eq == std::string::npos || eq == 0) return usage("--set needs PARAM=TEXT");
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else {
      return usage("unknown option " + a);
    }
  }
  if (o.out.empty() && !o.windowed) return usage("snapshot needs --out");
  return -1;
}

// The editor in a top-level X11 window: its first frame, then the run loop for the given time;
// the window's pixels at the end go to --out.
bool showWindow(const SnapshotOptions& o, sv::IEditController& controller, RunLoop& loop, std::string& error) {
  auto window = X11EditorWindow::open(controller, &loop, error, o.scale);
  if (!window) return false;
  if (!window->waitForFirstFrame(loop)) {
    error = "the editor drew nothing";
    return false;
  }
  // With the default of 0 seconds the loop below ends at once, and --out gets the window as it
  // stands after its first frame.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(o.seconds);
  while (std::chrono::steady_clock::now() < end) {
    loop.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!o.out.empty() && !window->grab().writePNG(o.out)) {
    error = "cannot write " + o.out;
    return false;
  }
  std::printf("window of %d x %d pixels at scale %g%s%s\n", window->width(), window->height(), o.scale,
              o.out.empty() ? "" : " into ", o.out.c_str());
  return true;
}

bool snapshot(const SnapshotOptions& o, std::string& error) {
  // The order of the locals matters: they are destroyed in reverse, so the editor goes first, then
  // the instance, then the handler, context and loop it was given, and the module last.
  auto module = Module::open(o.bundle, error);
  if (!module) return false;
  // The editor's main-queue work waits for this loop, which is never pumped: the picture is the
  // editor's first frame.
  RunLoop loop;
  HostApplication context(&loop);
  HandlerRecorder handler;
  auto instance = Instance::createStarted(*module->factory(), &context, &handler, error);
  if (!instance) return false;
  // Settings are applied before an editor opens, so its first frame can already show them. They
  // run in command-line order, so a repeated parameter ends with its last value.
  for (const auto& [param, text] : o.settings) {
    const auto id = instance->findParameter(param);
    const auto value = id ? instance->parseValue(*id, text) : std::nullopt;
    // An unknown parameter leaves value empty, and the short circuit then keeps *id from being
    // read.
    if (!value || instance->controller().setParamNormalized(*id, *value) != sb::kResultOk) {
      error = "cannot set " + param + " to \"" + text + "\"";
      return false;
    }
  }
  if (o.windowed) return showWindow(o, instance->controller(), loop, error);
  auto editor = EditorWindow::open(instance->controller(), &loop, error, o.scale);
  if (!editor) return false;
  if (!editor->render().writePNG(o.out)) {
    error = "cannot write " + o.out;
    return false;
  }
  std::printf("snapshot of %.0f x %.0f points at scale %g into %s\n", editor->size().width, editor->size().height,
              o.scale, o.out.c_str());
  return true;
}

}  // namespace

int snapshotMain(int argc, char** argv) {
  SnapshotOptions o;
  // parse() returns -1 to go on, so a status of 0 or more ends the program here.
  if (const int bad = parse(argc, argv, o); bad >= 0) return bad;
  std::string error;
  try {
    // By the time an error is printed, snapshot() has returned or unwound, and its editor,
    // instance and module are already gone.
    if (snapshot(o, error)) return 0;
  } catch (const std::exception& e) {
    error = e.what();
  }
  std::cerr << "vorlano-host: " << error << "\n";
  return 1;
}

}  // namespace vorlano::host
