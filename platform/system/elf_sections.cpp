#include "platform/system/elf_sections.h"

#include <elf.h>

#include <cstring>
#include <vector>

namespace vorlano::platform {

namespace {

// Generous bounds for one module: far above what a linker writes, small enough to read at once.
constexpr uint64_t kMaxSections = 1u << 16;
constexpr uint64_t kMaxNameTable = 16u << 20;

bool inFile(const ElfFile& file, uint64_t offset, uint64_t size) {
  return offset <= file.fileSize && size <= file.fileSize - offset;
}

bool readAt(const ElfFile& file, uint64_t offset, void* out, uint64_t size) {
  return inFile(file, offset, size) && file.read(offset, out, size_t(size));
}

bool nativeElf64(const Elf64_Ehdr& h) {
  constexpr unsigned char kNativeData =
      __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;
  return std::memcmp(h.e_ident, ELFMAG, SELFMAG) == 0 && h.e_ident[EI_CLASS] == ELFCLASS64 &&
         h.e_ident[EI_DATA] == kNativeData && h.e_ident[EI_VERSION] == EV_CURRENT;
}

// True when the name table holds `name` at `offset`, terminated inside the table.
bool nameAt(const std::vector<char>& names, uint64_t offset, const char* name) {
  const size_t length = std::strlen(name);
  return offset < names.size() && names.size() - offset > length &&
         std::memcmp(names.data() + offset, name, length) == 0 && names[offset + length] == '\0';
}

}  // namespace

bool elfFindAllocSection(const ElfFile& file, const char* name, ElfAllocSection* out) {
  if (!name || !out || !file.read) return false;
  Elf64_Ehdr header;
  if (!readAt(file, 0, &header, sizeof header) || !nativeElf64(header)) return false;
  if (header.e_shoff == 0 || header.e_shentsize != sizeof(Elf64_Shdr)) return false;

  // Section 0 carries the real count and name-table index when they do not fit the header.
  Elf64_Shdr first;
  if (!readAt(file, header.e_shoff, &first, sizeof first)) return false;
  const uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
  const uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
  if (count == 0 || count > kMaxSections || namesIndex >= count) return false;

  std::vector<Elf64_Shdr> sections(count);
  if (!readAt(file, header.e_shoff, sections.data(), count * sizeof(Elf64_Shdr))) return false;

  const Elf64_Shdr& namesHeader = sections[namesIndex];
  if (namesHeader.sh_type != SHT_STRTAB || namesHeader.sh_size > kMaxNameTable) return false;
  std::vector<char> names(namesHeader.sh_size);
  if (!readAt(file, namesHeader.sh_offset, names.data(), names.size())) return false;

  for (const Elf64_Shdr& s : sections) {
    if (!(s.sh_flags & SHF_ALLOC) || !nameAt(names, s.sh_name, name)) continue;
    if (s.sh_addr > UINT64_MAX - s.sh_size) return false;
    *out = ElfAllocSection{s.sh_addr, s.sh_size};
    return true;
  }
  return false;
}

}  // namespace vorlano::platform
