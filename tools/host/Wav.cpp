/*
 * Moves audio between files and StereoAudio through libsndfile. The library works on interleaved
 * frames while StereoAudio keeps one vector per channel, so both directions convert through a
 * temporary buffer. A failure returns false with a message that starts with the path.
 */
#include "tools/host/Wav.h"

#include <sndfile.h>

namespace vorlano::host {

bool readAudioFile(const std::string& path, StereoAudio& out, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    // A failed open leaves no handle, so the null argument asks libsndfile for the error of that
    // last open.
    error = path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.channels < 1 || info.channels > 2) {
    sf_close(file);
    error = path + ": only mono or stereo input";
    return false;
  }
  std::vector<float> interleaved(size_t(info.frames) * size_t(info.channels));
  const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  out.sampleRate = info.samplerate;
  // Sized by the frames really read, which can be fewer than the header announced.
  for (int c = 0; c < 2; ++c) out.channel[c].assign(size_t(got), 0.0f);
  for (sf_count_t i = 0; i < got; ++i) {
    for (int c = 0; c < 2; ++c) {
      // The modulo copies mono to both sides: with one channel, c = 1 reads 1 % 1 = 0; with two it
      // reads 1.
      out.channel[c][size_t(i)] = interleaved[size_t(i) * size_t(info.channels) + size_t(c % info.channels)];
    }
  }
  return true;
}

bool writeFloatWav(const std::string& path, const StereoAudio& audio, std::string& error) {
  SF_INFO info{};
  info.samplerate = int(audio.sampleRate);
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = path + ": " + sf_strerror(nullptr);
    return false;
  }
  std::vector<float> interleaved(audio.frames() * 2);
  for (size_t i = 0; i < audio.frames(); ++i) {
    interleaved[2 * i] = audio.channel[0][i];
    interleaved[2 * i + 1] = audio.channel[1][i];
  }
  const sf_count_t written = sf_writef_float(file, interleaved.data(), sf_count_t(audio.frames()));
  sf_close(file);
  if (written != sf_count_t(audio.frames())) {
    error = path + ": short write";
    return false;
  }
  return true;
}

}  // namespace vorlano::host
