// A small shared object that carries an "__amostras" section and its own copy of the platform,
// as an instrument bundle does; the tests load it with dlopen.
#include "platform/image_section.h"

asm(".pushsection __amostras,\"a\"\n"
    ".incbin \"" PROBE_SECTION_FILE "\"\n"
    ".popsection\n");

extern "C" __attribute__((visibility("default"))) const UInt8* probeSection(const char* name,
                                                                             unsigned long* size) {
  return platformSectionData(reinterpret_cast<const void*>(&probeSection), "__DATA", name, size);
}
