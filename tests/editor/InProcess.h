// The toolkit driven inside this test program: the test effect's component registered and
// instantiated here, the test panel or single controls in a window of this program's own
// user-interface layer, its run loop moved by the tests, and the gesture and value events the
// controls send recorded as the bridge's listener would see them (tests/support/EditRecorder.h).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dispatch.h"
#include "platform/ui/ui.h"
#include "tests/component/TestPlugins.h"
#include "tests/support/EditRecorder.h"

namespace vorlano::test {

// A test effect instance for the length of a test, with the run loop's timers cleared around it.
struct EffectUnit : vorlano::test::Unit {
  EffectUnit() : vorlano::test::Unit(vorlano::test::effectComponent()) { ui::RunLoop::main().removeAllTimers(); }
  ~EffectUnit() { ui::RunLoop::main().removeAllTimers(); }
};

// A window of `size` with `view` as a subview of its content at the top left.
inline std::unique_ptr<ui::Window> windowWith(const std::shared_ptr<ui::View>& view, ui::Size size) {
  auto w = std::make_unique<ui::Window>(size);
  view->setFrameOrigin({0, size.height - view->frame().height()});
  w->contentView()->addSubview(view);
  return w;
}

}  // namespace vorlano::test
