// Reading and writing the host tool's audio files with libsndfile: any file libsndfile reads (mono
// or stereo) in, 32-bit float WAV out. Plain functions; the caller's thread.
#pragma once

#include <string>
#include <vector>

namespace vorlano::host {

// Stereo audio in two channel vectors of equal length (a mono file fills both).
struct StereoAudio {
  double sampleRate = 48000.0;
  std::vector<float> channel[2];
  size_t frames() const noexcept { return channel[0].size(); }
};

bool readAudioFile(const std::string& path, StereoAudio& out, std::string& error);
bool writeFloatWav(const std::string& path, const StereoAudio& audio, std::string& error);

}  // namespace vorlano::host
