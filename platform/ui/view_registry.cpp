/*
 * Keeps the name-to-factory map inside a function as a static built on first use, so a
 * registration running during another source file's static initialisation finds it ready; it is
 * never destroyed.
 */
#include "platform/ui/view_registry.h"

#include <map>

namespace ui {

namespace {

std::map<std::string, ViewFactory, std::less<>>& classes() {
  static auto* table = new std::map<std::string, ViewFactory, std::less<>>;
  return *table;
}

}  // namespace

bool registerViewClass(std::string name, ViewFactory factory) {
  if (name.empty() || !factory) return false;
  return classes().emplace(std::move(name), std::move(factory)).second;
}

ViewFactory classFromString(std::string_view name) {
  const auto& table = classes();
  const auto it = table.find(name);
  return it == table.end() ? ViewFactory{} : it->second;
}

}  // namespace ui
