// Reading the section table of an ELF file that the platform did not write (a module's file on
// disk): finding an allocated section by name. Every read goes through a bounded reader and every
// offset, count and size from the file is checked before it is used. Plain function; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorlano::platform {

// Reads `size` bytes at `offset` of the file into `out`; false when that cannot be done in full.
// `fileSize` bounds every offset the parser asks for.
struct ElfFile {
  uint64_t fileSize;
  std::function<bool(uint64_t offset, void* out, size_t size)> read;
};

struct ElfAllocSection {
  uint64_t address;  // the section's link-time virtual address (sh_addr)
  uint64_t size;
};

// Finds the first section called `name` that is allocated in memory (SHF_ALLOC). Accepts only
// 64-bit files in the machine's byte order; false on any malformed table or when there is no such
// section.
bool elfFindAllocSection(const ElfFile& file, const char* name, ElfAllocSection* out);

}  // namespace vorlano::platform
