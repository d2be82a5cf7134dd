// MurkettViewFactory_vst3: the class the VST 3 view finds by the name "MurkettViewFactory_vst3"
// in the module's class registry and asks for the Murkett editor: a new MurkettPanel_vst3 for
// the component instance, whatever size is asked for. Its description is the display title.
//
// No state; main thread only. MurkettViewFactory.cpp registers it when the bundle loads.
#pragma once

#include <memory>
#include <string>

#include "framework/editor/ViewFactory.h"
#include "plugins/murkett/MurkettProduct.h"
#include "plugins/murkett/editor/MurkettPanel.h"

namespace murkett::editor {

inline constexpr const char* kViewFactoryClass = murkett::kProduct.viewFactoryClass;

class MurkettViewFactory_vst3 final : public vorlano::editor::ViewFactory {
 public:
  std::string description() const override { return "Delay Distort Tov"; }
  std::shared_ptr<ui::View> uiViewForAudioUnit(AudioUnit unit, ui::Size) override {
    return std::make_shared<MurkettPanel_vst3>(unit);
  }
};

}  // namespace murkett::editor
