// RitmelloViewFactory_vst3: the class the VST 3 view finds by the name "RitmelloViewFactory_vst3"
// in the module's class registry and asks for the Ritmello editor: a new RitmelloPanel_vst3 for
// the component instance, whatever size is asked for. Its description is the display title.
//
// No state; main thread only. RitmelloViewFactory.cpp registers it when the bundle loads.
#pragma once

#include <memory>
#include <string>

#include "framework/editor/ViewFactory.h"
#include "plugins/ritmello/RitmelloProduct.h"
#include "plugins/ritmello/editor/RitmelloPanel.h"

namespace ritmello::editor {

inline constexpr const char* kViewFactoryClass = ritmello::kProduct.viewFactoryClass;

class RitmelloViewFactory_vst3 final : public vorlano::editor::ViewFactory {
 public:
  std::string description() const override { return "Ritmello"; }
  std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size) override {
    return std::make_shared<RitmelloPanel_vst3>(unit);
  }
};

}  // namespace ritmello::editor
