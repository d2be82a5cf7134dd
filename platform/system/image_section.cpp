// Locating an allocated section of the module that contains a given address. The loader tells
// which module that is, where it is loaded and which memory its loadable segments cover; the
// module's file supplies the section table. The answer is trusted only when the two agree: the
// load bias computed from the file base and the first loadable segment must be the loader's, and
// the section must lie inside one of the module's loaded segments, so a replaced or damaged file can
// make the lookup fail but never point it at memory the module does not map.
#include "platform/image_section.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/elf_sections.h"

using vorlano::platform::ElfAllocSection;
using vorlano::platform::ElfFile;

namespace {

struct Override {
  std::string section;
  const UInt8* data;
  unsigned long size;
};

struct Overrides {
  std::mutex mutex;
  std::vector<Override> list;
};

Overrides& overrides() {
  static Overrides o;
  return o;
}

bool findOverride(const char* section, const UInt8** data, unsigned long* size) {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  for (const Override& entry : o.list) {
    if (entry.section != section) continue;
    *data = entry.data;
    *size = entry.data ? entry.size : 0;
    return true;
  }
  return false;
}

struct Segment {
  uint64_t address;  // link-time virtual address
  uint64_t memorySize;
};

struct ModuleSearch {
  uintptr_t target = 0;
  bool found = false;
  bool isProgram = false;  // the first module the loader lists is the program itself
  uintptr_t bias = 0;
  std::vector<Segment> loads;
  int visited = 0;
};

int visitModule(dl_phdr_info* info, size_t, void* context) {
  auto* search = static_cast<ModuleSearch*>(context);
  const int index = search->visited++;
  bool contains = false;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (search->target >= start && search->target - start < ph.p_memsz) contains = true;
  }
  if (!contains) return 0;
  search->found = true;
  search->isProgram = index == 0;
  search->bias = info->dlpi_addr;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD) search->loads.push_back(Segment{ph.p_vaddr, ph.p_memsz});
  }
  return 1;
}

bool readFully(int fd, uint64_t offset, void* out, size_t size) {
  auto* at = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = pread(fd, at, size, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    offset += uint64_t(n);
    size -= size_t(n);
  }
  return true;
}

bool findInFile(const char* path, const char* section, ElfAllocSection* out) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    const ElfFile file{uint64_t(st.st_size), [fd](uint64_t offset, void* dst, size_t size) {
                         return readFully(fd, offset, dst, size);
                       }};
    ok = vorlano::platform::elfFindAllocSection(file, section, out);
  }
  close(fd);
  return ok;
}

bool insideOneSegment(const std::vector<Segment>& loads, const ElfAllocSection& s) {
  for (const Segment& seg : loads) {
    if (s.address < seg.address) continue;
    const uint64_t into = s.address - seg.address;
    if (into <= seg.memorySize && s.size <= seg.memorySize - into) return true;
  }
  return false;
}

}  // namespace

const UInt8* platformSectionData(const void* addressInModule, const char* /*segment*/,
                                 const char* section, unsigned long* outSize) {
  unsigned long ignored;
  unsigned long& size = outSize ? *outSize : ignored;
  size = 0;
  if (!section) return nullptr;
  const UInt8* data = nullptr;
  if (findOverride(section, &data, &size)) return data;
  if (!addressInModule) return nullptr;

  Dl_info info{};
  if (!dladdr(addressInModule, &info) || !info.dli_fbase) return nullptr;
  ModuleSearch module;
  module.target = reinterpret_cast<uintptr_t>(addressInModule);
  dl_iterate_phdr(visitModule, &module);
  if (!module.found || module.loads.empty()) return nullptr;

  // The file base is where the first loadable segment's page starts.
  const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
  const uint64_t firstPage = module.loads.front().address & ~(page - 1);
  if (reinterpret_cast<uintptr_t>(info.dli_fbase) - firstPage != module.bias) return nullptr;

  // For the program itself the loader only knows the name it was started by.
  const char* path = module.isProgram ? "/proc/self/exe" : info.dli_fname;
  if (!path || !*path) return nullptr;
  ElfAllocSection found{};
  if (!findInFile(path, section, &found) || !insideOneSegment(module.loads, found)) return nullptr;
  size = static_cast<unsigned long>(found.size);
  return reinterpret_cast<const UInt8*>(module.bias + found.address);
}

void platformOverrideSection(const char* section, const UInt8* data, unsigned long size) {
  if (!section) return;
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  for (Override& entry : o.list) {
    if (entry.section == section) {
      entry.data = data;
      entry.size = size;
      return;
    }
  }
  o.list.push_back(Override{section, data, size});
}

void platformClearSectionOverride(const char* section) {
  Overrides& o = overrides();
  std::lock_guard lock(o.mutex);
  if (!section) {
    o.list.clear();
    return;
  }
  std::erase_if(o.list, [section](const Override& entry) { return entry.section == section; });
}
