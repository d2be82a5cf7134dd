// Bundle resources: where the pictures and fonts that travel with a bundle are found.
//
// A bundle's module lies at <Name>.vst3/Contents/<arch>/<Name>.so and its resources in
// <Name>.vst3/Contents/Resources (fonts in its fonts/ folder). The folder is found from the
// module that holds this code, through the dynamic linker's record of the address of a function
// here, so every bundle finds its own folder. Programs outside a bundle (tests, tools) name the
// folder with setResourceDir.
//
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// Overrides the folder for this module; an empty path returns to the bundle's own.
void setResourceDir(std::string path);
// The folder set with setResourceDir, else the bundle's Contents/Resources, else "" (no bundle).
std::string resourceDir();
// Contents/Resources of the bundle whose module holds `addressInModule`; "" when that module does
// not sit in a bundle's Contents/<arch>/ folder or the bundle has no Resources folder.
std::string bundleResourceDirFor(const void* addressInModule);
// resourceDir()/<name>.<type> (type may be empty) when that file exists.
std::optional<std::string> pathForResource(std::string_view name, std::string_view type);

}  // namespace ui
