// Finding data embedded in a module's own image: the instruments' recordings, which the build puts
// into an allocated section ("__amostras") of the bundle's shared object.
//
// platformSectionData(address, segment, section, &size) finds the module (shared object or the
// program itself) that contains `address`, reads that module's ELF section headers from its file and
// returns the loaded address of the named allocated section and its size, or null (size 0) when the
// module, its file or the section cannot be found or the file does not describe the loaded image
// consistently. The file is treated as outside input: every read is bounded and checked, and the
// section must lie inside one loadable segment of the module. `segment` names the segment on systems
// that group sections by segment ("__DATA"); it is ignored here.
//
// It opens and reads a file, so it belongs in initialize, never on a render path. Any thread.
//
// Tests can stand in for a section: after platformOverrideSection(section, data, size) every lookup
// of that section name returns `data` and `size` (null data makes the section missing) until
// platformClearSectionOverride(section) (null clears all overrides).
#pragma once

#include "platform/base_types.h"

const UInt8* platformSectionData(const void* addressInModule, const char* segment,
                                 const char* section, unsigned long* outSize);

void platformOverrideSection(const char* section, const UInt8* data, unsigned long size);
void platformClearSectionOverride(const char* section);
