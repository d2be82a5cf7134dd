// Import of the user's recording into the room reverb: an audio file decoded by libsndfile (every
// container and encoding the installed library reads: WAV, WAVE64, RF64, AIFF/AIFC, CAF, FLAC,
// Ogg Vorbis and Opus, MPEG layers I to III, AU and the rest of its list), converted to at most
// 48 kHz by libsoxr, tidied by `arruma` and kept as 16-bit little-endian PCM, the form
// that travels in the saved state. `abreDados` rebuilds a playable recording from that form and
// stores it with `guardaMeu`.
//
// Everything here runs on the caller's thread (the editor's main thread for a file, a host thread
// for a state load) and may take long; it takes the recording lock only inside `guardaMeu`, so
// neither the audio thread nor the worker waits for a decode. Every size derived from a file is
// bounded: channels by the decoder, the frames read by 60 s at the decoding rate, the scratch by
// a fixed number of samples per read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio_types.h"
#include "plugins/umbravel/Oficina.h"

namespace umbravel {

// The reader's statuses, returned unchanged by the import property.
constexpr OSStatus kFileNotFound = -43;
constexpr OSStatus kFileTypeUnsupported = 0x7479703F;    // 'typ?': no reader knows the file
constexpr OSStatus kFileDataUnsupported = 0x666D743F;    // 'fmt?': known file, unknown encoding
constexpr OSStatus kFileInvalid = 0x6474613F;            // 'dta?': malformed or unreadable data
constexpr OSStatus kFileUnspecified = 0x7768743F;        // 'wht?': any other reader failure

// Limits of what a file or a stored recording may bring in.
constexpr int kFileRateMin = 8000;
constexpr int kFileRateMax = 768000;
constexpr int kDecodeRateMax = 48000;
constexpr int kReadSeconds = 60;
constexpr int kStoredFramesMin = 32;
constexpr int kStoredSecondsMax = 9;

// The decoding rate of a file: its rate rounded (halves away from zero), at most 48 kHz.
int clientRate(double fileRate) noexcept;

// Imports the file a CFURL names: 0 when it was stored, −10851 when `url` is null or not a URL,
// a reader status above when it cannot be opened or read, −10871 when it is unusable.
OSStatus abreArquivo(Oficina& o, CFTypeRef url) noexcept;

// The same for a file held in memory, stored under `name` (may be null).
OSStatus abreMemoria(Oficina& o, const void* bytes, size_t size, CFStringRef name) noexcept;

// Rebuilds the recording from its stored form and stores it; false (nothing changed) when the
// channel count is not 1 or 2, the rate not within 8000 to 48000 Hz or the frame count not within
// 32 to 9 s.
bool abreDados(Oficina& o, CFDataRef data, CFStringRef name, int rate, int channels) noexcept;

// The stored form of a recording: `channels` samples a frame, each clamped to ±1, scaled by 32767,
// rounded, little-endian.
std::vector<uint8_t> pcm16(const Amostra& recording, int channels);

// The file name without its extension ("palma forte.wav" → "palma forte"); null for a URL without
// a last path component.
CFStringRef copyNameWithoutExtension(CFURLRef url);

}  // namespace umbravel
