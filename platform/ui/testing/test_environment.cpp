// Linked into test programs that use the user-interface layer outside a bundle (object library
// vorlano_platform_ui_testing): they find the fonts staged in the build tree as a bundle finds its
// own, and the leak checker ignores the few bytes fontconfig itself loses while parsing its
// configuration (a library fault; releasing it would need FcFini, which a plug-in must not call in
// a host's process).
#include "platform/ui/resources.h"

namespace {

const bool kResourceDirSet = [] {
  ui::setResourceDir(VORLANO_UI_STAGED_RESOURCE_DIR);
  return true;
}();

}  // namespace

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
