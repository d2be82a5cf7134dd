// The names a plug-in derives from its product name ("Murkett"): the bundle identifier the
// editor-view property looks up ("com.vorlano.murkett") and the class the editor registers and
// the VST 3 view looks up ("MurkettViewFactory_vst3"). Each plug-in keeps one such constant that
// its component, its editor and its VST 3 record all read, so the names cannot drift apart.
//
// Built at compile time; constant data, any thread.
#pragma once

#include <cstddef>

namespace vorlano {

template <std::size_t N>
struct ProductNames {
  char product[N]{};
  char bundleIdentifier[N + 12]{};  // "com.vorlano." + the product in lower case
  char viewFactoryClass[N + 16]{};  // the product + "ViewFactory_vst3"

  consteval ProductNames(const char (&name)[N]) {
    constexpr char kPrefix[] = "com.vorlano.";
    constexpr char kSuffix[] = "ViewFactory_vst3";
    std::size_t b = 0, v = 0;
    for (std::size_t i = 0; i + 1 < sizeof kPrefix; ++i) bundleIdentifier[b++] = kPrefix[i];
    for (std::size_t i = 0; i + 1 < N; ++i) {
      const char c = name[i];
      product[i] = c;
      bundleIdentifier[b++] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
      viewFactoryClass[v++] = c;
    }
    for (std::size_t i = 0; i + 1 < sizeof kSuffix; ++i) viewFactoryClass[v++] = kSuffix[i];
  }
};

}  // namespace vorlano
