/*
 * Renders audio block by block through a plug-in instance. renderEffect() and renderInstrument()
 * work out the total length and pass a callback to renderFrames(), which calls it before each
 * process call of the render proper to load input samples or note events. The callbacks rely on
 * being called with rising, gapless positions. On a failed process call the output keeps its full
 * length, with silence from the failing block on.
 */
#include "tools/host/Render.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vorlano::host {

namespace {

// Calls `prepare(block, position, frames)` before each process call and collects the output.
bool renderFrames(Instance& instance, size_t total, const RenderOptions& options,
                  const std::function<void(Block&, size_t, int)>& prepare, StereoAudio& output,
                  std::string& error) {
  Block block(options.block, !instance.isInstrument());
  block.processMode = options.processMode;
  Transport transport{options.sampleRate, options.tempo, options.playing, 0, 0.0};
  output.sampleRate = options.sampleRate;
  for (auto& c : output.channel) c.assign(total, 0.0f);
  // An idle engine in front of the render, as a host that runs its plug-ins while the transport
  // stands: silence in, nothing kept, the transport stopped where the render will start.
  transport.playing = false;
  transport.position = sb::int64(options.position);
  transport.fill(block.context);
  // A negative preroll counts as none. Half a second at 48 kHz is 24000 frames: 46 blocks of 512
  // and a last one of 448.
  const size_t idle = size_t(std::llround(std::max(options.preroll, 0.0) * options.sampleRate));
  for (size_t pos = 0; pos < idle;) {
    const int n = int(std::min<size_t>(size_t(options.block), idle - pos));
    for (int c = 0; c < 2; ++c) std::fill_n(block.in(c), n, 0.0f);
    if (block.run(instance.processor(), n) != sb::kResultOk) {
      error = "process failed in the idle time before the render";
      return false;
    }
    pos += size_t(n);
  }
  transport.playing = options.playing;
  for (size_t pos = 0; pos < total;) {
    const int n = int(std::min<size_t>(size_t(options.block), total - pos));
    // The context is filled anew for each block, so the plug-in sees the position of that block's
    // first frame.
    transport.position = sb::int64(options.position) + sb::int64(pos);
    transport.fill(block.context);
    prepare(block, pos, n);
    if (block.run(instance.processor(), n) != sb::kResultOk) {
      error = "process failed at sample " + std::to_string(pos);
      return false;
    }
    for (int c = 0; c < 2; ++c) std::copy_n(block.out(c), n, output.channel[c].data() + pos);
    pos += size_t(n);
  }
  return true;
}

}  // namespace

bool renderEffect(Instance& instance, const StereoAudio& input, const RenderOptions& options,
                  StereoAudio& output, std::string& error) {
  const size_t frames = input.frames();
  // One second of input at 48 kHz with a tail of 2 gives 48000 + 96000 = 144000 frames.
  const size_t total = frames + size_t(std::llround(std::max(options.tail, 0.0) * options.sampleRate));
  return renderFrames(
      instance, total, options,
      [&](Block& block, size_t pos, int n) {
        for (int c = 0; c < 2; ++c) {
          float* in = block.in(c);
          // The input may end inside a block: with 1000 input frames, a full block at 512 takes
          // 488 samples and then 24 zeros. Samples go in one for one, without rate conversion.
          for (int i = 0; i < n; ++i) in[i] = pos + size_t(i) < frames ? input.channel[c][pos + size_t(i)] : 0.0f;
        }
      },
      output, error);
}

bool renderInstrument(Instance& instance, const std::vector<Note>& notes,
                      const RenderOptions& options, StereoAudio& output, std::string& error) {
  const std::vector<NoteEvent> events = noteEvents(notes, options.sampleRate);
  double seconds = options.seconds;
  // The latest end counts, not the last note in the list: notes ending at 2.0 s and 1.5 s give 2.5
  // s. With no notes the result is half a second long.
  if (seconds <= 0) {
    double last = 0;
    for (const Note& n : notes) last = std::max(last, n.start + n.length);
    seconds = last + 0.5;
  }
  const size_t total = size_t(std::llround(seconds * options.sampleRate));
  size_t next = 0;
  return renderFrames(
      instance, total, options,
      [&](Block& block, size_t pos, int n) {
        // next lives outside the callback and carries on from block to block, which works because
        // the events are sorted. Events at or after the total length are not sent.
        while (next < events.size() && events[next].sample < (long long)(pos) + n) {
          const NoteEvent& e = events[next++];
          // Offsets count from the block's start: sample 700 in the block at 512 gets 188. An
          // event before the first frame is moved to offset 0.
          const sb::int32 offset = sb::int32(std::max<long long>(e.sample - (long long)(pos), 0));
          if (e.on) {
            block.events.noteOn(offset, e.channel, e.pitch, float(e.velocity) / 127.0f);
          } else {
            block.events.noteOff(offset, e.channel, e.pitch);
          }
        }
      },
      output, error);
}

}  // namespace vorlano::host
