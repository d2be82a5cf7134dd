// The recording import over in-memory files: whatever the bytes, the decoder, the rate conversion,
// the tidying and the rebuild from the stored form must stay within their bounds. The first byte
// also picks a channel count and rate for reading the bytes as a stored recording (a state load).
// fuzz-libs: umbravel_import
#include <cstddef>
#include <cstdint>

#include "plugins/umbravel/Importa.h"

// Debian 12's libsndfile leaks its Vorbis decoder state when it refuses a malformed Ogg stream
// inside sf_open (nothing is returned that could be closed); those leaks are not this code's.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  umbravel::Oficina o;
  umbravel::abreMemoria(o, data, size, CFSTR("fuzz"));
  if (size > 0) {
    static const int kRates[4] = {8000, 22050, 44100, 48000};
    CFDataRef stored = CFDataCreate(kCFAllocatorDefault, data + 1, CFIndex(size - 1));
    umbravel::abreDados(o, stored, nullptr, kRates[data[0] & 3], 1 + ((data[0] >> 2) & 1));
    CFRelease(stored);
  }
  return 0;
}
