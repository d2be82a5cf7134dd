// Finding a module's embedded section: in the test program, in a loaded shared object, through the
// test override, and the ELF reader against damaged files.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/image_section.h"
#include "platform/system/elf_sections.h"
#include "tests/platform_audio/section_in_test.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The explicit size keeps zero bytes inside the section; a null pointer becomes an empty string.
std::string bytes(const UInt8* data, unsigned long size) {
  return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

TEST(ImageSection, FindsTheTestProgramsOwnSection) {
  // Starts at a wrong value, so a lookup that finds the data but leaves the size unset fails the
  // comparison.
  unsigned long size = 99;
  const UInt8* data = platformSectionData(addressInTestProgram(), "__DATA", "__amostras", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(bytes(data, size), readFile(TEST_SECTION_FILE));

  struct Miss {
    const char* what;
    const void* address;
    const char* section;
  };
  // Gives an address that is valid memory but lies in no loaded module.
  const std::unique_ptr<int> heap = std::make_unique<int>(0);
  // Each row spoils one argument. The prefix row demands that the whole name be compared, and
  // `.symtab` is a section that is not loaded, so there is no address to return for it.
  const Miss misses[] = {
      {"no such section", addressInTestProgram(), "__nada"},
      {"a section that is not allocated", addressInTestProgram(), ".symtab"},
      {"a prefix of the name", addressInTestProgram(), "__amostra"},
      {"an address in no module", heap.get(), "__amostras"},
      {"no address", nullptr, "__amostras"},
      {"no name", addressInTestProgram(), nullptr},
  };
  for (const Miss& m : misses) {
    // Reset for each row, so the 0 expected below must have been written by that very call and not
    // left by the one before.
    size = 99;
    EXPECT_EQ(platformSectionData(m.address, "__DATA", m.section, &size), nullptr) << m.what;
    EXPECT_EQ(size, 0u) << m.what;
  }
}

TEST(ImageSection, FindsTheSectionOfALoadedSharedObject) {
  // RTLD_LOCAL keeps the probe's symbols out of the global scope, which is why its function is
  // fetched through the handle.
  void* probe = dlopen(PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(probe, nullptr) << dlerror();
  using Lookup = const UInt8* (*)(const char*, unsigned long*);
  const auto lookup = reinterpret_cast<Lookup>(dlsym(probe, "probeSection"));
  ASSERT_NE(lookup, nullptr);
  unsigned long size = 0;
  const UInt8* data = lookup("__amostras", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(bytes(data, size), readFile(PROBE_SECTION_FILE));
  Dl_info info{};
  // The test program has a section of the same name, so the lookup could return the wrong one;
  // dladdr shows which module the returned address really lies in.
  ASSERT_NE(dladdr(data, &info), 0);
  EXPECT_NE(std::string(info.dli_fname).find("platform_section_probe"), std::string::npos);
  EXPECT_EQ(lookup("__nada", &size), nullptr);
  // `data` points into the probe's image, which may be unmapped here, so every check on it comes
  // earlier.
  dlclose(probe);
}

TEST(ImageSection, OverrideStandsInUntilCleared) {
  // The lookup hands back this very pointer, not a copy, so the array has to last as long as the
  // override does; hence `static`.
  static const UInt8 tooShort[3] = {1, 2, 3};
  unsigned long size = 0;
  platformOverrideSection("__amostras", tooShort, sizeof tooShort);
  EXPECT_EQ(platformSectionData(addressInTestProgram(), "__DATA", "__amostras", &size), tooShort);
  EXPECT_EQ(size, 3u);
  // The size of 100 is ignored when the data is null: the lookup reports null and 0, as for a
  // section that does not exist.
  platformOverrideSection("__amostras", nullptr, 100);  // stands in as missing
  EXPECT_EQ(platformSectionData(addressInTestProgram(), "__DATA", "__amostras", &size), nullptr);
  EXPECT_EQ(size, 0u);
  platformClearSectionOverride("__amostras");
  EXPECT_NE(platformSectionData(addressInTestProgram(), "__DATA", "__amostras", &size), nullptr);
  // The real section is visible again, with its own 1600 bytes in place of the 3 from the
  // override.
  EXPECT_EQ(size, 1600u);
  platformOverrideSection("__outra", tooShort, 1);
  // A null name removes the override of `__outra` without naming it. No real section answers to
  // that name, so the lookup misses again.
  platformClearSectionOverride(nullptr);
  EXPECT_EQ(platformSectionData(addressInTestProgram(), "__DATA", "__outra", &size), nullptr);
}

// The probe library's file in memory, with the places the damage table needs.
class ElfDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    image = readFile(PROBE_LIBRARY);
    ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));
    std::memcpy(&header, image.data(), sizeof header);
    sections.resize(header.e_shnum);
    // The probe is an intact file, so its own offsets are followed here without the range checks
    // the reader needs for damaged ones.
    std::memcpy(sections.data(), image.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    for (size_t i = 0; i < sections.size(); ++i)
      if (std::strcmp(image.data() + names.sh_offset + sections[i].sh_name, "__amostras") == 0)
        target = i;
    // Section 0 is the reserved null entry in ELF, so index 0 can stand for "not found".
    ASSERT_NE(target, 0u);
  }

  static bool find(const std::string& file, vorlano::platform::ElfAllocSection* out) {
    const vorlano::platform::ElfFile elf{file.size(), [&file](uint64_t at, void* dst, size_t n) {
                                           // Comparing `n` with what is left avoids `at + n`,
                                           // which could wrap for a huge offset. In a file of 100
                                           // bytes, a read of 20 at 90 is refused because 20 > 10;
                                           // the first test keeps the subtraction from going below
                                           // zero.
                                           if (at > file.size() || n > file.size() - at) return false;
                                           std::memcpy(dst, file.data() + at, n);
                                           return true;
                                         }};
    return vorlano::platform::elfFindAllocSection(elf, "__amostras", out);
  }

  // Changes a copy and leaves `image` intact, so each damaged file differs from a good one only in
  // what `change` did.
  std::string withHeader(const std::function<void(Elf64_Ehdr&)>& change) const {
    std::string copy = image;
    Elf64_Ehdr h = header;
    change(h);
    std::memcpy(copy.data(), &h, sizeof h);
    return copy;
  }

  std::string withSection(size_t index, const std::function<void(Elf64_Shdr&)>& change) const {
    std::string copy = image;
    Elf64_Shdr s = sections[index];
    change(s);
    // The place comes from the intact header: entries are 64 bytes, so index 3 lies 192 bytes
    // after e_shoff.
    std::memcpy(copy.data() + header.e_shoff + index * sizeof s, &s, sizeof s);
    return copy;
  }

  std::string image;
  Elf64_Ehdr header;
  std::vector<Elf64_Shdr> sections;
  size_t target = 0;
};

TEST_F(ElfDamage, IntactFileAndExtendedNumberingAreRead) {
  vorlano::platform::ElfAllocSection found{};
  ASSERT_TRUE(find(image, &found));
  EXPECT_EQ(found.size, 4096u);
  // The address expected is the one recorded in the file, before any load address is added.
  EXPECT_EQ(found.address, sections[target].sh_addr);

  // Counts kept in section 0, as a file with very many sections writes them.
  std::string extended = withHeader([](Elf64_Ehdr& h) {
    // A count of 0 and SHN_XINDEX send the reader to section 0, where sh_size holds the number of
    // sections and sh_link the index of the name table.
    h.e_shnum = 0;
    h.e_shstrndx = SHN_XINDEX;
  });
  Elf64_Shdr zero = sections[0];
  zero.sh_size = header.e_shnum;
  zero.sh_link = header.e_shstrndx;
  std::memcpy(extended.data() + header.e_shoff, &zero, sizeof zero);
  EXPECT_TRUE(find(extended, &found));
  EXPECT_EQ(found.size, 4096u);
}

TEST_F(ElfDamage, DamagedFilesAreRefusedWithoutReadingOutside) {
  const uint64_t size = image.size();
  const size_t names = header.e_shstrndx;
  struct Case {
    const char* what;
    std::string file;
  };
  // The numbers sit just beyond what is valid. An offset of size - 8 starts inside the file but
  // leaves no room for a 64-byte entry; ~0 - 16 plus the table's length wraps to a small number
  // that a naive end check would accept; e_shstrndx equal to e_shnum is one past the last section;
  // 40 is the entry size of 32-bit files.
  const Case cases[] = {
      {"bad magic", withHeader([](Elf64_Ehdr& h) { h.e_ident[EI_MAG1] = 'X'; })},
      {"32-bit class", withHeader([](Elf64_Ehdr& h) { h.e_ident[EI_CLASS] = ELFCLASS32; })},
      {"foreign byte order", withHeader([](Elf64_Ehdr& h) { h.e_ident[EI_DATA] = ELFDATA2MSB; })},
      {"table past the end", withHeader([size](Elf64_Ehdr& h) { h.e_shoff = size - 8; })},
      {"table offset wraps", withHeader([](Elf64_Ehdr& h) { h.e_shoff = ~uint64_t(0) - 16; })},
      {"too many sections", withHeader([](Elf64_Ehdr& h) { h.e_shnum = 0xFFFE; })},
      {"odd entry size", withHeader([](Elf64_Ehdr& h) { h.e_shentsize = 40; })},
      {"name table index out of range",
       withHeader([](Elf64_Ehdr& h) { h.e_shstrndx = h.e_shnum; })},
      {"name table past the end", withSection(names, [size](Elf64_Shdr& s) { s.sh_offset = size; })},
      {"name table of absurd size", withSection(names, [](Elf64_Shdr& s) { s.sh_size = 1ull << 40; })},
      {"name table not a string table", withSection(names, [](Elf64_Shdr& s) { s.sh_type = SHT_PROGBITS; })},
      {"name offset outside the table",
       withSection(target, [](Elf64_Shdr& s) { s.sh_name = 0xFFFFFFF0u; })},
      {"address wraps", withSection(target, [](Elf64_Shdr& s) { s.sh_addr = ~uint64_t(0) - 4; })},
      {"not allocated", withSection(target, [](Elf64_Shdr& s) { s.sh_flags &= ~uint64_t(SHF_ALLOC); })},
      {"truncated", image.substr(0, size / 2)},
      {"header only", image.substr(0, sizeof(Elf64_Ehdr))},
      {"empty", std::string()},
  };
  for (const Case& c : cases) {
    vorlano::platform::ElfAllocSection found{};
    // A read beyond the string makes the callback in `find` return false, so a refusal can come
    // from the reader's own checks or from a failed read.
    EXPECT_FALSE(find(c.file, &found)) << c.what;
  }
}

}  // namespace
