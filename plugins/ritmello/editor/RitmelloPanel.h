// RitmelloPanel_vst3: the percussion instrument's editor, a 1040 × 780 panel holding, from back
// to front, the animated stage, the logo, the play-mode and speed pills, the four action buttons
// ("GROOVE NOVO", "SURTAR!", "Desfazer", "Limpar"), the groove grid, the eight brush buttons,
// fifteen knobs and the delay-rhythm and chop pills.
//
// Every 1/30 s while visible, refresh() reads the status snapshot (property 64001) and the 19
// parameters, redraws the knobs and pills after any change and feeds the grid the sequencer's
// step (the grid reads the groove back itself) and moves the stage on.
//
// The button actions hold the panel weakly (through a token the panel owns): a button kept after
// the panel is gone does nothing. Made with std::make_shared by the view factory; holds the component instance
// without owning it. Main thread only.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <memory>
#include <vector>

#include "framework/editor/Panel.h"
#include "plugins/ritmello/RitmelloTables.h"

namespace ritmello::editor {

class RitmelloBotao_vst3;
class RitmelloGrade_vst3;
class RitmelloStage_vst3;

inline constexpr int kPanelParams = 19;

class RitmelloPanel_vst3 : public vorlano::editor::Panel {
 public:
  explicit RitmelloPanel_vst3(AudioUnit au);
  ~RitmelloPanel_vst3() override;

  void refresh() override;

  void pega(int kind);
  void novo();
  void volta();
  void apaga();
  void surta();

  void drawRect(ui::GraphicsContext& ctx, const ui::Rect& dirty) override;

  // ---- for tests ----
  RitmelloGrade_vst3& grade() const { return *grade_; }
  RitmelloStage_vst3& stage() const { return *stage_; }
  const std::vector<std::shared_ptr<RitmelloBotao_vst3>>& pinceis() const { return pinceis_; }
  const std::vector<std::shared_ptr<RitmelloBotao_vst3>>& botoes() const { return botoes_; }
  const std::array<double, kPanelParams>& seen() const { return seen_; }

 private:
  std::shared_ptr<RitmelloBotao_vst3> botao(std::string caption, uint32_t cor, const ui::Rect& frame,
                                            void (RitmelloPanel_vst3::*action)());
  void texto(std::string text, double x, double y, double w, uint32_t cor);
  void pills(std::initializer_list<const char*> labels, AudioUnitParameterID param, uint32_t tint, double x,
             double y, double w);

  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
  std::array<double, kPanelParams> seen_{-1};
  std::shared_ptr<RitmelloStage_vst3> stage_;
  std::shared_ptr<RitmelloGrade_vst3> grade_;
  std::vector<std::shared_ptr<RitmelloBotao_vst3>> pinceis_;
  std::vector<std::shared_ptr<RitmelloBotao_vst3>> botoes_;
};

}  // namespace ritmello::editor
