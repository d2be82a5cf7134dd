// The test program's own "__amostras" section, made the way the instrument bundles make theirs.
#include "tests/platform_audio/section_in_test.h"

asm(".pushsection __amostras,\"a\"\n"
    ".incbin \"" TEST_SECTION_FILE "\"\n"
    ".popsection\n");

const void* addressInTestProgram() { return reinterpret_cast<const void*>(&addressInTestProgram); }
