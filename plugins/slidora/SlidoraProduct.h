// Slidora's product name, from which its bundle identifier and editor class name derive.
#pragma once

#include "framework/component/ProductNames.h"

namespace slidora {

inline constexpr vorlano::ProductNames kProduct{"Slidora"};

}  // namespace slidora
