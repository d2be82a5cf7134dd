// HotVorlanoViewFactory_vst3: the class the bridge looks up by name to open the amplifier's
// editor; it makes one panel for the component instance.
//
// Stateless; main thread only.
#pragma once

#include <memory>
#include <string>

#include "framework/editor/ViewFactory.h"
#include "plugins/hotvorlano/HotVorlanoProduct.h"
#include "plugins/hotvorlano/editor/HotVorlanoPanel.h"

namespace hotvorlano::editor {

inline constexpr const char* kViewFactoryClass = hotvorlano::kProduct.viewFactoryClass;

class HotVorlanoViewFactory_vst3 final : public vorlano::editor::ViewFactory {
 public:
  std::string description() const override { return "HotVorlano"; }
  std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size) override {
    return std::make_shared<HotVorlanoPanel_vst3>(unit);
  }
};

}  // namespace hotvorlano::editor
