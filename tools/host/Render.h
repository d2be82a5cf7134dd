// Rendering audio through a started plug-in instance in host-sized blocks, with a steady
// transport: an effect's input file, or an instrument's timed notes. The caller's thread acts as
// the host's audio thread.
#pragma once

#include <string>
#include <vector>

#include "tools/host/Notes.h"
#include "tools/host/Wav.h"
#include "tools/host/libvst3host/Instance.h"

namespace vorlano::host {

struct RenderOptions {
  double sampleRate = 48000.0;
  int block = 512;
  double tempo = 120.0;
  bool playing = true;
  long long position = 0;  // the transport's sample (and musical position) at the first frame
  sb::int32 processMode = sv::kOffline;
  double seconds = 0;  // instruments: output length; 0 = half a second after the last note
  double tail = 0;     // effects: seconds rendered after the input ends
  double preroll = 0;  // seconds of silence processed, transport stopped, before the render
};

bool renderEffect(Instance& instance, const StereoAudio& input, const RenderOptions& options,
                  StereoAudio& output, std::string& error);
bool renderInstrument(Instance& instance, const std::vector<Note>& notes,
                      const RenderOptions& options, StereoAudio& output, std::string& error);

}  // namespace vorlano::host
