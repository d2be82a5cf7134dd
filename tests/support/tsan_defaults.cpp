// Thread-sanitizer defaults for the test programs, compiled into each one in the thread-sanitizer
// build. Nothing is suppressed: the unfair lock tells the sanitizer of its hand-overs inside the
// kernel itself (platform/system/unfair_lock.cpp).
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
  return "";
}
