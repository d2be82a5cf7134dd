/*
 * Makes two random draws for each row of the table, turns them into a value and sets it as a
 * parameter edit.
 */
#include "plugins/slidora/editor/Surpresa.h"

#include <cmath>

#include "framework/editor/Gesture.h"
#include "platform/ui/workspace.h"
#include "plugins/slidora/SlidoraTables.h"

namespace slidora::editor {

double surpresaValue(const SurpresaRow& row, uint32_t r1, uint32_t r2) noexcept {
  // The row of parameter 2 passes for r2 up to 449; r1 = 5000 then gives 30 + 70 * 0.5 = 65.
  if (!(double(r2) < double(row.probability) * 1000)) return 0;
  double v = row.minimum + double(row.maximum - row.minimum) * r1 / 10000.0;
  if (row.param == slidora::kRitmo || row.param == slidora::kEspiral) v = std::round(v);
  return v;
}

void surprise(AudioUnit au) {
  for (const SurpresaRow& row : kSurpresa) {
    const uint32_t r1 = ui::randomUniform(10001);
    const uint32_t r2 = ui::randomUniform(1000);
    vorlano::editor::editParameter(au, row.param, surpresaValue(row, r1, r2));
  }
}

}  // namespace slidora::editor
