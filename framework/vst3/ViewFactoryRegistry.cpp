/*
 * Keeps a process-wide list that maps a class name to the function that makes its editor view.
 * Registration and lookup both scan it linearly under one mutex, so they may run on different
 * threads.
 */
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "framework/vst3/EditorView.h"

namespace vorlano::vst3 {

namespace {

struct Registered {
  std::string name;
  ViewFactoryFunction make;
};

struct Registry {
  std::mutex mutex;
  std::vector<Registered> classes;
};

// Built on first use, so registrations made during static initialization work in whatever order
// they run.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void registerViewFactory(const char* className, ViewFactoryFunction make) noexcept {
  if (className == nullptr) return;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (auto it = r.classes.begin(); it != r.classes.end(); ++it) {
    if (it->name == className) {
      if (make == nullptr) {
        // Erasing invalidates the iterator, so the loop must not go on; names are unique, so
        // nothing is left to find.
        r.classes.erase(it);
      } else {
        it->make = make;
      }
      return;
    }
  }
  if (make == nullptr) return;
  try {
    r.classes.push_back({className, make});
  } catch (...) {
    // Out of memory: the class stays unknown, and views of it have no editor.
  }
}

// The lock ends with the return, so the caller runs the function outside it.
ViewFactoryFunction findViewFactory(const char* className) noexcept {
  if (className == nullptr) return nullptr;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  for (const Registered& c : r.classes)
    if (c.name == className) return c.make;
  return nullptr;
}

}  // namespace vorlano::vst3
