// Audio files for the recording import, written by libsndfile when a test runs: a decaying noise
// burst (a clap) after a given silence, in any rate, channel count and container, plus the folder
// that holds them for the length of a test.
#pragma once

#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cf.h"

namespace fixtures {

// A clap: seeded noise under an exponential decay (time constant `decay` seconds) from frame
// `onset` for `seconds`, zero elsewhere, in a file of `total` seconds. Channel c has its own
// seed; channels from 2 on are louder noise everywhere, so they show if they leak into the import.
struct Clap {
  int rate = 48000;
  int channels = 2;
  double onsetSeconds = 0.05;
  double seconds = 0.4;
  double decay = 0.06;
  double total = 1.0;
  float gain = 0.5f;
};

inline std::vector<float> interleaved(const Clap& c) {
  const size_t frames = size_t(c.total * c.rate);
  const size_t onset = size_t(c.onsetSeconds * c.rate);
  const size_t end = std::min(frames, onset + size_t(c.seconds * c.rate));
  std::vector<float> out(frames * size_t(c.channels), 0.0f);
  for (int ch = 0; ch < c.channels; ++ch) {
    uint32_t x = 12345u + 977u * uint32_t(ch);
    for (size_t i = 0; i < frames; ++i) {
      x = 1664525u * x + 1013904223u;
      const float noise = float(x >> 8) / 8388608.0f - 1.0f;
      float v = 0.0f;
      if (ch >= 2) {
        v = 0.9f * noise;
      } else if (i >= onset && i < end) {
        v = c.gain * noise * float(std::exp(-double(i - onset) / (c.decay * c.rate)));
      }
      out[i * size_t(c.channels) + size_t(ch)] = v;
    }
  }
  return out;
}

// A folder under the system's temporary directory, removed with everything in it at the end.
struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "umbravel-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }

  // Writes `samples` (interleaved) as a file of `format`; false when libsndfile refuses.
  bool write(const std::string& name, int format, int rate, int channels,
             const std::vector<float>& samples) const {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open((path / name).c_str(), SFM_WRITE, &info);
    if (f == nullptr) return false;
    const sf_count_t frames = sf_count_t(samples.size() / size_t(channels));
    const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    sf_close(f);
    return ok;
  }
  bool write(const std::string& name, const Clap& c, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) const {
    return write(name, format, c.rate, c.channels, interleaved(c));
  }

  // A file URL for a file of this folder; the caller releases it.
  CFURLRef url(const std::string& name) const {
    const std::string p = (path / name).string();
    return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(p.data()),
                                                   CFIndex(p.size()), false);
  }
};

// Samples of a stored recording, decoded from its 16-bit little-endian form.
inline std::vector<int16_t> samplesOf(CFDataRef data) {
  std::vector<int16_t> out(size_t(CFDataGetLength(data)) / 2);
  const UInt8* b = CFDataGetBytePtr(data);
  for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(uint16_t(b[2 * i] | b[2 * i + 1] << 8));
  return out;
}

}  // namespace fixtures
