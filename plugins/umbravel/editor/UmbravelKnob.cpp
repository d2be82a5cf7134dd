/*
 * Looks up scale and text by the knob's parameter ID, so one class covers linear and logarithmic
 * knobs alike.
 */
#include "plugins/umbravel/editor/UmbravelKnob.h"

#include "plugins/umbravel/editor/UmbravelKnobMath.h"

namespace umbravel::editor {

bool UmbravelKnob_vst3::isLogarithmic() const { return isLogarithmicKnob(param_); }

std::string UmbravelKnob_vst3::valueText() const { return knobText(param_, shown()); }

double UmbravelKnob_vst3::wobble(double p) const { return param_ == kEnjoo ? p : 0; }

}  // namespace umbravel::editor
