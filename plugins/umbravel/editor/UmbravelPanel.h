// UmbravelPanel_vst3: the room reverb's editor, a 900 × 680 panel holding, from back to front,
// the stage over the whole panel, the "SURTAR!" randomiser, the recording target, the big
// "Tamanho" knob with "Mix" and "Enjoo" beside it, the two direction pills, the eight room pills
// (the last is the user's own recording), the row of five knobs and the logo (UmbravelLayout.h).
//
// The recording. A click on the target, or on "+ O seu som" while there is no recording, opens a
// file chooser for audio files; a chosen or dropped file is imported by usa(): inside one gesture
// on "Lugar", the component reads the file (property 64001) and, when it takes it, "Lugar" is
// set to "O seu som" so the host records the change of room together with the new recording in
// its project. A refused file changes nothing and shows "Não consegui usar esse arquivo" on the
// target for 4 s, with a beep (so does a click when the desktop has no file chooser to show).
// Drags are accepted only when they carry an audio file; while one
// hovers, the target says "Pode soltar!".
//
// Every 0.04 s while visible, refresh() reads the status snapshot (property 64000) and the ten
// parameters; after any change (or a new recording) it relabels the user's pill and redraws the
// knobs and pills; after a new recording, or once a failure message has had its time, it sets the
// target's text; then it ticks the stage with the animation time and the frame record.
//
// Made with std::make_shared by the view factory; holds the component instance without owning it
// (the host closes the editor before the plug-in). Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/editor/Panel.h"
#include "plugins/umbravel/UmbravelTables.h"
#include "plugins/umbravel/editor/UmbravelStageMath.h"

namespace umbravel::editor {

class UmbravelFreak_vst3;
class UmbravelKnob_vst3;
class UmbravelOpen_vst3;
class UmbravelPill_vst3;
class UmbravelStage_vst3;

class UmbravelPanel_vst3 : public vorlano::editor::Panel {
 public:
  explicit UmbravelPanel_vst3(AudioUnit au);
  ~UmbravelPanel_vst3() override;

  void refresh() override;

  // Imports the file at `path` as the user's recording; true when the component took it.
  bool usa(const std::string& path);
  // Shows the file chooser; a confirmed choice goes to usa(). When the desktop has no chooser the
  // target shows the failure message, as for a refused file.
  void escolhe();
  // The first audio file the drag carries, or empty.
  static std::string arquivoDe(const ui::DraggingInfo& info);

  ui::DragOperation draggingEntered(ui::DraggingInfo& info) override;
  void draggingExited(ui::DraggingInfo&) override { soltou(); }
  void draggingEnded(ui::DraggingInfo&) override { soltou(); }
  bool performDragOperation(ui::DraggingInfo& info) override;

  // ---- for tests and the benchmark ----
  const std::array<double, kParamCount>& seen() const { return seen_; }
  uint32_t versao() const { return versao_; }
  double aviso() const { return aviso_; }
  const EstadoLugar& estado() const { return estado_; }
  // The frame record of the last tick (its envelope points into estado()).
  const Quadro& quadro() const { return quadro_; }
  UmbravelStage_vst3& stage() const { return *stage_; }
  UmbravelOpen_vst3& target() const { return *open_; }
  UmbravelPill_vst3& meu() const { return *meu_; }
  UmbravelFreak_vst3& freak() const { return *freak_; }
  const std::vector<std::shared_ptr<UmbravelKnob_vst3>>& knobs() const { return knobs_; }
  const std::vector<std::shared_ptr<UmbravelPill_vst3>>& pills() const { return pills_; }

 private:
  void soltou();
  EstadoLugar readEstado() const;
  std::string recordingName() const;
  void showFailure();

  std::array<double, kParamCount> seen_{-1};
  double aviso_ = 0;
  uint32_t versao_ = UINT32_MAX;
  EstadoLugar estado_;
  Quadro quadro_;
  std::shared_ptr<UmbravelStage_vst3> stage_;
  std::shared_ptr<UmbravelOpen_vst3> open_;
  std::shared_ptr<UmbravelPill_vst3> meu_;
  std::shared_ptr<UmbravelFreak_vst3> freak_;
  std::vector<std::shared_ptr<UmbravelKnob_vst3>> knobs_;
  std::vector<std::shared_ptr<UmbravelPill_vst3>> pills_;
};

}  // namespace umbravel::editor
