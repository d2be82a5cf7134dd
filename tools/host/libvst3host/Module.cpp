/*
 * Finds a module's shared object, loads it and runs its entry function before asking for the
 * factory. A bundle folder is resolved to the file for this machine's architecture; another path
 * is handed to dlopen as it is. Each failure in open() returns null, and the half-built Module's
 * destructor closes what was loaded.
 */
#include "tools/host/libvst3host/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/utsname.h>

namespace vorlano::host {

namespace {

bool isDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string machine() {
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) : std::string("x86_64");
}

}  // namespace

// On x86_64, "/x/Foo.vst3/" becomes "/x/Foo.vst3/Contents/x86_64-linux/Foo.so". Without a slash,
// find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the name.
std::string moduleFileOf(const std::string& bundle) {
  std::string dir = bundle;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string name = dir.substr(dir.find_last_of('/') + 1);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".vst3") == 0) name.resize(name.size() - 5);
  return dir + "/Contents/" + machine() + "-linux/" + name + ".so";
}

std::unique_ptr<Module> Module::open(const std::string& path, std::string& error, bool global) {
  std::unique_ptr<Module> m(new Module());
  m->file_ = isDirectory(path) ? moduleFileOf(path) : path;
  m->handle_ = dlopen(m->file_.c_str(), RTLD_NOW | RTLD_NODELETE | (global ? RTLD_GLOBAL : RTLD_LOCAL));
  if (m->handle_ == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "cannot load " + m->file_;
    return nullptr;
  }
  using Entry = bool (*)(void*);
  using GetFactory = Steinberg::IPluginFactory* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(m->handle_, "ModuleEntry"));
  auto getFactory = reinterpret_cast<GetFactory>(dlsym(m->handle_, "GetPluginFactory"));
  if (entry == nullptr || getFactory == nullptr || dlsym(m->handle_, "ModuleExit") == nullptr) {
    error = m->file_ + ": missing ModuleEntry, ModuleExit or GetPluginFactory";
    return nullptr;
  }
  if (!entry(m->handle_)) {
    error = m->file_ + ": ModuleEntry failed";
    return nullptr;
  }
  m->factory_ = getFactory();
  if (m->factory_ == nullptr) {
    error = m->file_ + ": no factory";
    return nullptr;
  }
  return m;
}

Module::~Module() {
  if (handle_ == nullptr) return;
  // The factory is set only after ModuleEntry succeeded, so ModuleExit is not called when the
  // entry function failed or never ran.
  if (factory_ != nullptr) {
    using Exit = bool (*)();
    if (auto exit = reinterpret_cast<Exit>(dlsym(handle_, "ModuleExit"))) exit();
  }
  dlclose(handle_);
}

}  // namespace vorlano::host
