// Leak-checker defaults for the programs that load bundles with dlopen (the host tool, the
// bridge's tests and the fuzz targets that drive bundles), compiled into each such program.
//
// The checker of this toolchain misreads the per-thread storage table once a loaded module has
// thread-local data and crashes while scanning it; scanning thread-local storage is therefore off
// (which can only add reports, never hide one). The dynamic loader keeps the array of globally
// loaded modules for the life of the process, which is not a leak of ours; fontconfig, which a
// bundle's editor reaches for fonts it does not carry, loses a few bytes parsing its configuration
// (releasing them would need FcFini, which a plug-in must not call in a host's process).
#if defined(__SANITIZE_ADDRESS__)
#define VORLANO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLANO_LEAK_CHECKED 1  // clang spells it this way
#endif
#endif
#if defined(VORLANO_LEAK_CHECKED)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
  return "use_tls=0";
}
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:add_to_global_resize\nleak:libfontconfig.so\n";
}
#endif
