// TinelaViewFactory_vst3: the class the VST 3 view finds by the name "TinelaViewFactory_vst3" in
// the module's class registry and asks for the kalimba's editor: a new TinelaPanel_vst3 for the
// component instance, whatever size is asked for. Its description is the display title.
//
// No state; main thread only. TinelaViewFactory.cpp registers it when the bundle loads.
#pragma once

#include <memory>
#include <string>

#include "framework/editor/ViewFactory.h"
#include "plugins/tinela/TinelaProduct.h"
#include "plugins/tinela/editor/TinelaPanel.h"

namespace tinela::editor {

inline constexpr const char* kViewFactoryClass = tinela::kProduct.viewFactoryClass;

class TinelaViewFactory_vst3 final : public vorlano::editor::ViewFactory {
 public:
  std::string description() const override { return "Tinela"; }
  std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size) override {
    return std::make_shared<TinelaPanel_vst3>(unit);
  }
};

}  // namespace tinela::editor
