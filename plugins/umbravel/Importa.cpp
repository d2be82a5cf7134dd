/*
 * Turns a sound file on disk or in memory into a stored stereo recording. abreArquivo() and
 * abreMemoria() open it and hand it to importa(), which decodes it, tidies it with arruma(),
 * encodes it as 16-bit PCM and passes the bytes to abreDados(). abreDados() also accepts such
 * bytes directly, so a fresh import and existing data are checked and rebuilt by the same code.
 * guardaMeu() is reached only after those checks have passed.
 */
#include "plugins/umbravel/Importa.h"

#include <sndfile.h>
#include <soxr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "plugins/umbravel/Arruma.h"
#include "plugins/umbravel/Lugares.h"

namespace umbravel {

namespace {

// Interleaved samples of one read, whatever the file's channel count (1024 at the most).
constexpr size_t kScratchSamples = 65536;
constexpr size_t kChunkFrames = 8192;
constexpr size_t kResampledFrames = 8192;

// A stream resampler from the file's rate to the decoding rate, two split float channels.
class Resampler {
 public:
  // Failure leaves soxr_ null, which the bool conversion reports; test it before calling feed().
  Resampler(double from, double to) {
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_ = soxr_create(from, to, 2, &error, &io, &quality, nullptr);
    if (error != nullptr) soxr_ = nullptr;
    for (auto& b : out_) b.assign(kResampledFrames, 0.0f);
  }
  ~Resampler() { soxr_delete(soxr_); }
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;
  explicit operator bool() const { return soxr_ != nullptr; }

  // Resamples `frames` frames of `in` (null: the end of the input, flushes what is held) and
  // appends the result to left and right.
  bool feed(const float* const* in, size_t frames, std::vector<float>& left, std::vector<float>& right) {
    size_t used = 0;
    for (;;) {
      size_t taken = 0, made = 0;
      // soxr may take only part of the input, so each round starts after the frames already used.
      const void* ins[2] = {in != nullptr ? in[0] + used : nullptr, in != nullptr ? in[1] + used : nullptr};
      void* outs[2] = {out_[0].data(), out_[1].data()};
      if (soxr_process(soxr_, in != nullptr ? ins : nullptr, frames - used, &taken, outs,
                       kResampledFrames, &made) != nullptr) {
        return false;
      }
      left.insert(left.end(), out_[0].begin(), out_[0].begin() + std::ptrdiff_t(made));
      right.insert(right.end(), out_[1].begin(), out_[1].begin() + std::ptrdiff_t(made));
      used += taken;
      if (made == kResampledFrames) continue;  // more may be waiting
      // A flush ends only when a round yields nothing. With input, the loop ends when all is used;
      // stopping when nothing is taken prevents an endless loop.
      if (in == nullptr ? made == 0 : used >= frames || taken == 0) return true;
    }
  }

 private:
  soxr_t soxr_ = nullptr;
  std::vector<float> out_[2];
};

OSStatus openFailure(int error, const char* path) {
  switch (error) {
    case SF_ERR_UNRECOGNISED_FORMAT: return kFileTypeUnsupported;
    case SF_ERR_MALFORMED_FILE: return kFileInvalid;
    case SF_ERR_UNSUPPORTED_ENCODING: return kFileDataUnsupported;
    case SF_ERR_SYSTEM:
      // Only a system error on a real path can mean a missing file; data in memory comes with a
      // null path.
      return path != nullptr && access(path, F_OK) != 0 ? kFileNotFound : kFileUnspecified;
    default: return kFileTypeUnsupported;
  }
}

// Reads at most 60 s (at the decoding rate) of the file's first two channels; a mono file's
// channel goes to both.
OSStatus decode(SNDFILE* file, const SF_INFO& info, Amostra& out, int& channels) {
  if (info.channels < 1 || info.samplerate < kFileRateMin || info.samplerate > kFileRateMax) {
    return kAudioUnitErr_InvalidFile;
  }
  const size_t fileChannels = size_t(info.channels);
  channels = std::min(info.channels, 2);
  const int rate = clientRate(info.samplerate);
  out.rate = rate;
  const size_t cap = size_t(kReadSeconds) * size_t(rate);
  // Bounds the scratch buffer whatever the channel count: stereo gets 8192 frames, 1024 channels
  // get 64.
  const size_t chunk = std::clamp<size_t>(kScratchSamples / fileChannels, 1, kChunkFrames);
  std::vector<float> scratch(chunk * fileChannels);
  std::vector<float> split[2] = {std::vector<float>(chunk), std::vector<float>(chunk)};
  std::optional<Resampler> resampler;
  // clientRate() only ever lowers a whole rate, so this holds just for files above kDecodeRateMax.
  if (info.samplerate != rate) {
    resampler.emplace(info.samplerate, rate);
    if (!*resampler) return kFileUnspecified;
  }
  out.left.clear();
  out.right.clear();
  while (out.left.size() < cap) {
    const sf_count_t got = sf_readf_float(file, scratch.data(), sf_count_t(chunk));
    if (got <= 0) {
      // No frames means either the end or an error, told apart here. At the end, the resampler
      // still holds frames that must be flushed.
      if (sf_error(file) != SF_ERR_NO_ERROR) return kFileInvalid;
      if (resampler && !resampler->feed(nullptr, 0, out.left, out.right)) return kFileInvalid;
      break;
    }
    const size_t frames = size_t(got);
    for (size_t i = 0; i < frames; ++i) {
      split[0][i] = scratch[i * fileChannels];
      // For mono this index is 0, so both sides get the same samples.
      split[1][i] = scratch[i * fileChannels + size_t(channels - 1)];
    }
    if (resampler) {
      const float* ins[2] = {split[0].data(), split[1].data()};
      if (!resampler->feed(ins, frames, out.left, out.right)) return kFileInvalid;
    } else {
      out.left.insert(out.left.end(), split[0].begin(), split[0].begin() + std::ptrdiff_t(frames));
      out.right.insert(out.right.end(), split[1].begin(), split[1].begin() + std::ptrdiff_t(frames));
    }
  }
  return noErr;
}

// Decodes an opened file (and closes it), tidies the recording and stores it under `name`.
OSStatus importa(Oficina& o, SNDFILE* file, const SF_INFO& info, CFStringRef name) {
  Amostra recording;
  int channels = 0;
  OSStatus status = kFileUnspecified;
  // The callers are noexcept, so an exception from an allocation in decode() would otherwise end
  // the process.
  try {
    status = decode(file, info, recording, channels);
  } catch (...) {
    status = kAudioUnitErr_InvalidFile;
  }
  // Closed before the status test, so the returns below need not release the file.
  sf_close(file);
  if (status != noErr) return status;
  // No decorrelation yet: for mono, pcm16() stores the left channel alone, and abreDados() makes
  // the sides differ after reading it back.
  if (!arruma(recording, false)) return kAudioUnitErr_InvalidFile;
  const std::vector<uint8_t> bytes = pcm16(recording, channels);
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
  if (data == nullptr) return kAudioUnitErr_InvalidFile;
  const bool stored = abreDados(o, data, name, int(recording.rate), channels);
  CFRelease(data);
  return stored ? noErr : kAudioUnitErr_InvalidFile;
}

// libsndfile's reader over a block of memory the caller keeps alive.
struct Memory {
  const uint8_t* bytes;
  sf_count_t size;
  // Stays within 0 to size: memorySeek() refuses other positions and memoryRead() stops at the
  // end.
  sf_count_t at;
};

sf_count_t memoryLength(void* user) { return static_cast<Memory*>(user)->size; }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<Memory*>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = m->at;
  if (whence == SEEK_END) base = m->size;
  // Compared before adding, so a huge offset cannot overflow the sum. With size 100 and SEEK_CUR
  // at 40, offsets from -40 to 60 pass.
  if (offset < -base || offset > m->size - base) return -1;
  m->at = base + offset;
  return m->at;
}

sf_count_t memoryRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<Memory*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(m->size - m->at, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) std::memcpy(ptr, m->bytes + m->at, size_t(n));
  m->at += n;
  return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* user) { return static_cast<Memory*>(user)->at; }

}  // namespace

int clientRate(double fileRate) noexcept {
  return int(std::min<long>(std::lround(fileRate), kDecodeRateMax));
}

std::vector<uint8_t> pcm16(const Amostra& recording, int channels) {
  const size_t frames = recording.left.size();
  std::vector<uint8_t> bytes(frames * size_t(channels) * 2);
  size_t at = 0;
  for (size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const float x = std::clamp(c == 0 ? recording.left[i] : recording.right[i], -1.0f, 1.0f);
      // The clamp keeps the product within 16 bits. 0.9 becomes 29490, or 0x7332, written low byte
      // first as 0x32, 0x73 on any machine.
      const auto v = uint16_t(int16_t(std::lroundf(x * 32767.0f)));
      bytes[at++] = uint8_t(v);
      bytes[at++] = uint8_t(v >> 8);
    }
  }
  return bytes;
}

// The caller owns the returned string and must release it; it is null when the URL yields no last
// component or creation fails.
CFStringRef copyNameWithoutExtension(CFURLRef url) {
  CFStringRef last = CFURLCopyLastPathComponent(url);
  if (last == nullptr) return nullptr;
  CFStringRef extension = CFURLCopyPathExtension(url);
  const CFIndex length = CFStringGetLength(last);
  // The extension and its dot: "Sala.wav" has 8 characters, and taking off 4 leaves "Sala".
  const CFIndex cut = extension != nullptr ? CFStringGetLength(extension) + 1 : 0;
  if (extension != nullptr) CFRelease(extension);
  // Without an extension, or when nothing would be left, the whole name is kept.
  if (cut == 0 || cut >= length) return last;
  CFStringRef name = CFStringCreateWithSubstring(kCFAllocatorDefault, last, CFRangeMake(0, length - cut));
  CFRelease(last);
  return name;
}

OSStatus abreArquivo(Oficina& o, CFTypeRef url) noexcept {
  // The null test must come first, since CFGetTypeID needs an object.
  if (url == nullptr || CFGetTypeID(url) != CFURLGetTypeID()) return kAudioUnitErr_InvalidPropertyValue;
  auto fileURL = static_cast<CFURLRef>(url);
  char path[PATH_MAX];
  if (!CFURLGetFileSystemRepresentation(fileURL, true, reinterpret_cast<UInt8*>(path), sizeof path)) {
    return kFileNotFound;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  // No handle exists after a failed open; passing null asks libsndfile for that failure.
  if (file == nullptr) return openFailure(sf_error(nullptr), path);
  CFStringRef name = copyNameWithoutExtension(fileURL);
  const OSStatus status = importa(o, file, info, name);
  if (name != nullptr) CFRelease(name);
  return status;
}

OSStatus abreMemoria(Oficina& o, const void* bytes, size_t size, CFStringRef name) noexcept {
  if (bytes == nullptr && size > 0) return kAudio_ParamError;
  // Lives on this stack frame, which suffices because importa() closes the file before returning.
  Memory memory{static_cast<const uint8_t*>(bytes), sf_count_t(size), 0};
  SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
  SF_INFO info{};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
  if (file == nullptr) return openFailure(sf_error(nullptr), nullptr);
  return importa(o, file, info, name);
}

bool abreDados(Oficina& o, CFDataRef data, CFStringRef name, int rate, int channels) noexcept {
  if (data == nullptr || CFGetTypeID(data) != CFDataGetTypeID()) return false;
  if ((channels != 1 && channels != 2) || rate < kFileRateMin || rate > kDecodeRateMax) return false;
  // Integer division drops an incomplete last frame: 4003 bytes of stereo give 1000 frames.
  const size_t frames = size_t(CFDataGetLength(data)) / 2 / size_t(channels);
  if (frames < size_t(kStoredFramesMin) || frames > size_t(kStoredSecondsMax) * size_t(rate)) return false;
  try {
    const uint8_t* b = CFDataGetBytePtr(data);
    auto recording = std::make_shared<Amostra>();
    recording->rate = rate;
    recording->left.resize(frames);
    recording->right.resize(frames);
    auto sample = [b](size_t index) {
      // The signed cast restores the sign: bytes 0x00, 0x80 form 0x8000, which is -32768 and gives
      // -1.0.
      return float(int16_t(uint16_t(b[2 * index] | b[2 * index + 1] << 8))) / 32768.0f;
    };
    for (size_t i = 0; i < frames; ++i) {
      recording->left[i] = sample(i * size_t(channels));
      recording->right[i] = sample(i * size_t(channels) + size_t(channels - 1));
    }
    // Mono was copied to both sides, so the two are made to differ here; the bytes in data keep
    // the plain samples.
    if (channels == 1) abreLados(*recording);
    guardaMeu(o, std::move(recording), data, name, rate, channels);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace umbravel
