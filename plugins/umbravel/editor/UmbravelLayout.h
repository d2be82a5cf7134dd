// The Umbravel panel's layout and texts as literal data, one row per control, in the order the
// panel builds them, and the small rules by which the panel's texts follow the recording.
//
// Frames are x, y, width, height in the panel's top-left points; tints are written 0xRRGGBB.
// Constant data and pure functions; any thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/ui/geometry.h"
#include "plugins/umbravel/UmbravelTables.h"
#include "plugins/umbravel/editor/UmbravelStageMath.h"

namespace umbravel::editor {

inline constexpr ui::Size kPanelSize{900, 680};

inline constexpr ui::Rect kStageFrame{0, 0, 900, 680};
inline constexpr ui::Rect kFreakFrame{660, 28, 136, 46};
inline constexpr ui::Rect kTargetFrame{104, 378, 360, 42};
inline constexpr ui::Rect kLogoFrame{812, 18, 66, 66};

struct KnobRow {
  AudioUnitParameterID param;
  const char* label;
  uint32_t tint;
  double radius;
  ui::Rect frame;
};

// The big "Tamanho" knob and the two beside it, in the upper box.
inline constexpr KnobRow kUpperKnobs[3] = {
    {kTamanho, "Tamanho", 0xFFD000, 50, {572, 116, 180, 226}},
    {kMix,     "Mix",     0xFF1E8C, 27, {756, 114, 106, 112}},
    {kEnjoo,   "Enjoo",   0xB4F03C, 27, {756, 232, 106, 112}},
};

// The row of five along the bottom of the lower box.
inline constexpr KnobRow kLowerKnobs[5] = {
    {kCauda,      "Cauda",       0x16C7B0, 25, {44,    544, 162.4, 104}},
    {kEspera,     "Espera",      0x35B0FF, 25, {206.4, 544, 162.4, 104}},
    {kLargura,    "Largura",     0xB48CFF, 25, {368.8, 544, 162.4, 104}},
    {kCortaGrave, "Corta grave", 0xFF7A3D, 25, {531.2, 544, 162.4, 104}},
    {kTom,        "Tom",         0xFFD000, 25, {693.6, 544, 162.4, 104}},
};

struct PillRow {
  AudioUnitParameterID param;
  int index;
  const char* label;
  uint32_t tint;
  ui::Rect frame;
};

// "Contrário": the direction of the response.
inline constexpr PillRow kSentidoPills[2] = {
    {kContrario, 0, "Normal",       0x16C7B0, {582, 366, 133, 36}},
    {kContrario, 1, "Ao contrário", 0x16C7B0, {721, 366, 133, 36}},
};

// The eight rooms, the same texts as the component's value names; index = room.
inline constexpr const char* kRoomNames[8] = {
    "O seu som", "Quartinho", "Escadaria", "Cano", "Caixa d'água", "Panela", "Mola", "Barriga da baleia",
};

// Rooms 1 … 4 on the first row, 5 … 7 and the user's own recording on the second; each pill is
// tinted with its room's own palette colour.
inline constexpr ui::Rect kRoomFrames[8] = {
    {656, 498, 198, 34},
    {44, 458, 198, 34}, {248, 458, 198, 34}, {452, 458, 198, 34}, {656, 458, 198, 34},
    {44, 498, 198, 34}, {248, 498, 198, 34}, {452, 498, 198, 34},
};
constexpr uint32_t roomTint(int room) noexcept { return kPaletas[room][4]; }

// ---- texts ----
inline constexpr char kMeuLabel[] = "O seu som";
inline constexpr char kMeuLabelEmpty[] = "+ O seu som";
inline constexpr char kTargetEmpty[] = "Arraste aqui a sua gravação";
inline constexpr char kTargetFailed[] = "Não consegui usar esse arquivo";
inline constexpr char kTargetDrop[] = "Pode soltar!";
inline constexpr char kTargetHint[] =
    "Arraste um arquivo de áudio para cá ou clique para escolher. A gravação vai junto no projeto.";
inline constexpr char kChooserMessage[] =
    "Escolha a gravação de um lugar: um balão estourando, uma palma… ou qualquer som.";
inline constexpr char kChooserPrompt[] = "Usar";

// How long the failure message stays on the target.
inline constexpr double kFailureSeconds = 4;

// The label of the user's own room: an invitation while there is no recording.
inline std::string_view meuLabel(bool hasRecording) { return hasRecording ? kMeuLabel : kMeuLabelEmpty; }

// The target's text: "♪ " and the recording's name, or the invitation when there is no recording
// or it has no name.
inline std::string targetText(bool hasRecording, std::string_view name) {
  if (!hasRecording || name.empty()) return kTargetEmpty;
  return "♪ " + std::string(name);
}

// The room whose colours the stage shows: the nearest whole room, except that the user's room
// without a recording shows the small room ("Quartinho").
inline int32_t shownRoom(double lugar, bool hasRecording) noexcept {
  const int32_t room = std::isfinite(lugar) ? int32_t(std::lround(std::clamp(lugar, -1.0, 8.0))) : 1;
  return room == 0 && !hasRecording ? 1 : room;
}

}  // namespace umbravel::editor
