// SlidoraViewFactory_vst3: the class the VST 3 view finds by the name "SlidoraViewFactory_vst3"
// in the module's class registry and asks for the Slidora editor: a new SlidoraPanel_vst3 for the
// component instance, whatever size is asked for. Its description is the display title.
//
// No state; main thread only. SlidoraViewFactory.cpp registers it when the bundle loads.
#pragma once

#include <memory>
#include <string>

#include "framework/editor/ViewFactory.h"
#include "plugins/slidora/SlidoraProduct.h"
#include "plugins/slidora/editor/SlidoraPanel.h"

namespace slidora::editor {

inline constexpr const char* kViewFactoryClass = slidora::kProduct.viewFactoryClass;

class SlidoraViewFactory_vst3 final : public vorlano::editor::ViewFactory {
 public:
  std::string description() const override { return "Slidora"; }
  std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size) override {
    return std::make_shared<SlidoraPanel_vst3>(unit);
  }
};

}  // namespace slidora::editor
