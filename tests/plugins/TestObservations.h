// What the two test plug-ins report through their property 64000, shared by the plug-ins and the
// tests that read it.
#pragma once

namespace testplugins {

// The test effect's engine counters.
struct Counters {
  double processedFrames;
  double clears;
  double tempo;
  double sampleRate;
};

// What the test instrument last saw.
struct Observed {
  double bend;
  double tempo;
  double playing;
  double lastController;
  double lastControllerValue;
  double internalCommands;
  double firstSample;
  double resets;
};

}  // namespace testplugins
