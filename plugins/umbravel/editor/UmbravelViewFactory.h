// UmbravelViewFactory_vst3: the class the VST 3 view finds by the name "UmbravelViewFactory_vst3"
// in the module's class registry and asks for the Umbravel editor: a new UmbravelPanel_vst3 for
// the component instance, whatever size is asked for. Its description is the display title.
//
// No state; main thread only. UmbravelViewFactory.cpp registers it when the bundle loads.
#pragma once

#include <memory>
#include <string>

#include "framework/editor/ViewFactory.h"
#include "plugins/umbravel/UmbravelProduct.h"
#include "plugins/umbravel/editor/UmbravelPanel.h"

namespace umbravel::editor {

inline constexpr const char* kViewFactoryClass = umbravel::kProduct.viewFactoryClass;

class UmbravelViewFactory_vst3 final : public vorlano::editor::ViewFactory {
 public:
  std::string description() const override { return "Umbravel"; }
  std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size) override {
    return std::make_shared<UmbravelPanel_vst3>(unit);
  }
};

}  // namespace umbravel::editor
