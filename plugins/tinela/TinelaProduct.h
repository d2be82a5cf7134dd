// Tinela's product name, from which its bundle identifier and editor class name derive.
#pragma once

#include "framework/component/ProductNames.h"

namespace tinela {

inline constexpr vorlano::ProductNames kProduct{"Tinela"};

}  // namespace tinela
