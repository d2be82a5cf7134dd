// Murkett's product name, from which its bundle identifier and editor class name derive.
#pragma once

#include "framework/component/ProductNames.h"

namespace murkett {

inline constexpr vorlano::ProductNames kProduct{"Murkett"};

}  // namespace murkett
