// Thread-sanitizer defaults for the test programs, compiled into each one in the thread-sanitizer
// build.
//
// The unfair lock hands a contended lock over inside the kernel (the priority-inheriting futex),
// where the sanitizer cannot see the acquire and release: the contention test, which forces that
// hand-over thousands of times, would be reported as racing on the counter the lock guards.
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
  return "race:UnfairLock_ExcludesUnderContention_Test\n";
}
