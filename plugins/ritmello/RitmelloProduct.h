// Ritmello's product name, from which its bundle identifier and editor class name derive.
#pragma once

#include "framework/component/ProductNames.h"

namespace ritmello {

inline constexpr vorlano::ProductNames kProduct{"Ritmello"};

}  // namespace ritmello
