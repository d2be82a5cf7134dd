// The groove grid's arithmetic: where a point falls (row, field), where a cell lies, what a
// vertical drag makes of a value box, and the 50-groove undo list. Plain functions and a plain
// value type, called by the grid view and by tests directly. Any thread; no state of its own.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/ui/geometry.h"
#include "plugins/ritmello/Groove.h"

namespace ritmello::editor {

inline constexpr double kGradeWidth = 960;
inline constexpr double kGradeHeight = 272;
inline constexpr double kRowHeight = 34;
inline constexpr double kCellsLeft = 246;
inline constexpr double kCellWidth = 41;
inline constexpr double kCellsRight = kCellsLeft + kMaxSteps * kCellWidth;  // 902

// Field codes of a point's x.
enum Campo : int {
  kCampoMudo = 0,
  kCampoAntes = 1,
  kCampoNome = 2,
  kCampoDepois = 3,
  kCampoTom = 4,
  kCampoVolume = 5,
  kCampoPassos = 6,
  kCampoCelula = 100,  // + step
};

inline constexpr size_t kUndoDepth = 50;

int campoEm(double x) noexcept;
// The row of a y coordinate, clamped to 0–7.
int linhaEm(double y) noexcept;
ui::Rect celula(int row, int step) noexcept;
// The step under x while painting (toward zero, so up to a cell's width left of step 0 is 0).
int passoEm(double x) noexcept;

// A value box after a drag of d points upward from v0 (rounded half away from zero, clamped).
int arrastaVolume(double v0, double d) noexcept;
int arrastaTom(double v0, double d) noexcept;
int arrastaPassos(double v0, double d) noexcept;

// The playhead's step on a track of `passos` steps for the sequencer's counter; −1 for none.
// A track length of 0 (the grid before its first read) shows no playhead.
int cabeca(int counter, int passos) noexcept;

bool mesmo(const Groove& a, const Groove& b) noexcept;

// The undo list: the oldest groove is dropped once 50 are held.
class Antes {
 public:
  void lembra(const Groove& g);
  // The newest held groove that differs from `now`, removing it and every equal newer one;
  // false when none is left.
  bool desfaz(const Groove& now, Groove& out);
  size_t size() const noexcept { return list_.size(); }

 private:
  std::deque<Groove> list_;
};

}  // namespace ritmello::editor
