// UmbravelPill_vst3: the toolkit pill for the room pills ("Lugar") and the direction pills
// ("Contrário"), in the toolkit's own colours. The pill of the user's own room knows whether a
// recording exists (`temMeu`, set by the panel on every change): while there is none, a click on
// it runs its `abre` action (the panel's file chooser) and changes nothing, so the user is never
// left on a room that has no sound; with a recording it selects room 0 like any other pill.
//
// Created by the panel's pill builder; owned by the panel. Main thread only.
#pragma once

#include <functional>

#include "framework/editor/Pill.h"

namespace umbravel::editor {

class UmbravelPill_vst3 : public vorlano::editor::Pill {
 public:
  using vorlano::editor::Pill::Pill;

  bool temMeu() const { return temMeu_; }
  void setTemMeu(bool has) { temMeu_ = has; }
  void setAbre(std::function<void()> abre) { abre_ = std::move(abre); }
  bool hasAbre() const { return static_cast<bool>(abre_); }

  // The pill of room 0 without a recording opens the chooser; everything else is the toolkit's.
  void choose() override;
  // "Lugar " for the rooms, "Sentido " for the direction.
  std::string accessibilityPrefix() const override;

 private:
  bool temMeu_ = false;
  std::function<void()> abre_;
};

}  // namespace umbravel::editor
